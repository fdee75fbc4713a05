// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "editor/core/preview_model.h"

#include <QList>
#include <QString>

namespace qm::editor {

/// The options of the editor's save: its progress reads "Saving tags… 1,204 of 3,000", in
/// the user's number format.
qm::common::BatchOptions SaveOptions();

/// What a save of `total` files that did not write every one of them says: how far a stopped
/// save got, then the files that could not be written with their reasons, and what "Start!"
/// does next.
QString SaveReport(const qm::common::BatchReport &report, qsizetype total);

/// Takes the results of a save of `rows` (PreviewModel::PendingRows() as planned, in the same
/// order) into `model`: the stamp each write left, so that our own write is no change by
/// another program when "Start!" is pressed again, and the rows that now hold their values.
void NoteSaveResults(PreviewModel &model, const QList<qm::common::BatchResult> &results,
                     const QList<int> &rows);

/// Forgets the reads of the files that `failures` found changed since they were read, so that
/// their values are worked out again from what they hold now. True when there was one: the
/// preview then needs a refresh of every field.
bool ForgetChangedFiles(PreviewModel &model, const QList<qm::common::BatchResult> &failures);

/// The editor's window title: its name, and with `rows` files how many a save changes and how
/// many of those lose a value.
QString EditTitle(int rows, const PreviewModel::ChangeCount &count);

} // namespace qm::editor
