// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/journal_rule.h"

namespace qm::undo {

UndoableBatch ApplyUndoableBatch(SaveJournal *journal, const BatchInfo &info,
                                 const QList<qm::common::BatchItem> &items, CReelcapctrl &tagCtrl,
                                 ProgressSink &progress, const UnjournaledQuestion &ask,
                                 const qm::common::Remake &remake,
                                 const qm::common::BatchOptions &options)
{
    UndoableBatch written;
    if (journal == nullptr) {
        written.batch.results =
            qm::common::ApplyBatch(items, tagCtrl, progress, remake, {}, options);
        return written;
    }
    written.batch = ApplyJournaledBatch(*journal, info, items, tagCtrl, progress, remake, options);
    if (written.batch.refused.isEmpty()) {
        return written;
    }
    // No file was written: a batch that could not be undone is written only on a yes.
    if (!ask || !ask(written.batch.refused)) {
        written.gaveUp = true;
        return written;
    }
    written.batch.results = qm::common::ApplyBatch(items, tagCtrl, progress, remake, {}, options);
    return written;
}

} // namespace qm::undo
