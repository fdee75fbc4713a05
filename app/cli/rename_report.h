// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QDir;

namespace qm::cli {

struct CliOptions;
struct Console;

/// One file of a rename (or of the undo or redo of one) as shown: its name and the one it
/// gets, or why it does not.
struct RenameRow
{
    /// Full path of the file under its name before the rename.
    QString path;
    /// The name it gets (or got), with its extension, in the same folder; empty when none was
    /// worked out.
    QString newName;
    /// Why it is not renamed; empty when it is (or would be).
    QString error;
    /// What the batch did, in the words of FileReport::outcome ("renamed", "unchanged",
    /// "failed", "not-reached"); empty in a preview.
    QString outcome = {};
};

/// The row of a planned rename: `item.path` and the name of `item.renameTo`, with the plan's
/// refusal as its error.
RenameRow RenameRowOf(const qm::common::BatchItem &item);

/// One JSON array with an object per row: "file" (full native path), "new_name" (null when
/// none was worked out), then "outcome" and "error" where the row has them.
QByteArray JsonRenames(const QList<RenameRow> &rows);

/// The rows without an error, one line each: on a terminal "old → new", the old name relative
/// to `base` as DisplayPath() shows it; otherwise a header line "file<TAB>new_name" and
/// tab-separated lines escaped as TsvCell() does. Rows with an error are left out (they are
/// named on stderr).
QString RenameLines(const QList<RenameRow> &rows, const QDir &base, bool terminal);

/// Prints the rows as JSON (--json) or as RenameLines() for `console`'s standard output.
void PrintRenames(const QList<RenameRow> &rows, const CliOptions &options, const Console &console);

} // namespace qm::cli
