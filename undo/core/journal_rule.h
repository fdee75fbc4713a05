// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "undo/core/journaled_batch.h"

#include <functional>

namespace qm::undo {

/// Asked when the journal of a batch cannot be begun, with why ("its journal cannot be written
/// (reason)"), before any file is written. True writes the batch without a journal (it cannot
/// be undone); false writes nothing.
using UnjournaledQuestion = std::function<bool(const QString &refused)>;

/// What ApplyUndoableBatch() did.
struct UndoableBatch
{
    /// The journaled batch, or the write without a journal that followed a yes: `results` are
    /// those of the write that ran, `refused` still says why the journal could not be begun.
    JournaledBatch batch;
    /// The journal could not be begun and the answer was no: no file was written.
    bool gaveUp = false;
};

/// Writes a batch so that it can be undone, as ApplyJournaledBatch() does. When its journal
/// cannot be begun, nothing has been written yet: `ask` decides whether the batch is written
/// without one (an empty `ask` answers no). Without a journal folder (`journal` null) the batch
/// is written without a journal and nothing is asked. The desktop's save and quillmark-cli's
/// set and import write through here.
UndoableBatch ApplyUndoableBatch(SaveJournal *journal, const BatchInfo &info,
                                 const QList<qm::common::BatchItem> &items, CReelcapctrl &tagCtrl,
                                 ProgressSink &progress, const UnjournaledQuestion &ask,
                                 const qm::common::Remake &remake = {},
                                 const qm::common::BatchOptions &options = {});

} // namespace qm::undo
