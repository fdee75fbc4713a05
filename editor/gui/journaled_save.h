// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/app_services.h"
#include "common/core/batch_core.h"

#include <QList>
#include <QString>

class CProgressWnd;
class ProgressSink;

namespace qm::editor {

/// Writes `items` as one save the main window can undo (`summary` names it in the history),
/// with `progress` showing it through `shown`. When the journal cannot be begun, nothing is
/// written yet and the user is asked whether to save anyway; a journal that fails on the way
/// is told of after the save. False when the user gave up before anything was written.
bool WriteJournaledSave(const AppServices &services, const QString &summary,
                        const QList<qm::common::BatchItem> &items, CProgressWnd &progress,
                        ProgressSink &shown, QList<qm::common::BatchResult> &results);

} // namespace qm::editor
