// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/app_services.h"
#include "common/core/batch_core.h"
#include "undo/core/journal_record.h"

#include <QList>
#include <QString>

class CProgressWnd;
class ProgressSink;

namespace qm::common {
class BatchStep;
}
namespace qm::undo {
class RecordKind;
}

namespace qm::editor {

/// Writes `items` as one save the main window can undo (`summary` names it in the history),
/// with `progress` showing it through `shown`. When the journal cannot be begun, nothing is
/// written yet and the user is asked whether to save anyway; a journal that fails on the way
/// is told of after the save. False when the user gave up before anything was written.
bool WriteJournaledSave(const AppServices &services, const QString &summary,
                        const QList<qm::common::BatchItem> &items, CProgressWnd &progress,
                        ProgressSink &shown, QList<qm::common::BatchResult> &results);

/// WriteJournaledSave() of any per-file step: `step` does each item and `kind` journals it
/// (see qm::undo::ApplyJournaledBatch()), the batch named by `info`. When the journal cannot
/// be begun, `unjournaledQuestion` (translated, "%1" the reason) asks whether to go on
/// without one. Without a journal folder the step runs unjournaled and nothing is asked.
bool WriteJournaledBatch(const AppServices &services, const qm::undo::BatchInfo &info,
                         const QList<qm::common::BatchItem> &items, qm::common::BatchStep &step,
                         const qm::undo::RecordKind &kind, const QString &unjournaledQuestion,
                         CProgressWnd &progress, ProgressSink &shown,
                         QList<qm::common::BatchResult> &results,
                         const qm::common::BatchOptions &options = {});

} // namespace qm::editor
