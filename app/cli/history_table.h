// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "undo/core/undo_plan.h"

#include <QList>
#include <QString>

namespace qm::cli {

/// The history as a table for a terminal: a line of translated headings, then one line per
/// batch (number, start, files written of the batch's files, state, what it wrote, cut to a
/// line). Each column is as wide as its widest cell or heading, whatever the counts.
QString HistoryTable(const QList<qm::undo::HistoryEntry> &entries);

/// The history as tab-separated lines after a header line, in fixed English words for
/// scripts: batch, started, written, files, state (as --json names it) and what, whole, with
/// backslash, tab and line breaks escaped as TsvReport() escapes them.
QString HistoryTsv(const QList<qm::undo::HistoryEntry> &entries);

} // namespace qm::cli
