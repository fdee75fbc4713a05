// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/tag_text.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class CReelcapctrl;
class ProgressSink;
class QDir;

namespace qm::table {

/// One file of an export: how the table names it and its six tags.
struct ExportRow
{
    /// The file as TableFileName() names it.
    QString file;
    TagTexts tags;
};

/// A file left out of an export, and why.
struct ExportFailure
{
    QString path;
    QString reason;
};

struct ExportRows
{
    /// The files whose tags were read, in the order given.
    QList<ExportRow> rows;
    /// The files whose tags could not be read; they are not in `rows`.
    QList<ExportFailure> failures;
};

/// `path` relative to `base` when it lies inside it, otherwise in full; native separators.
QString TableFileName(const QString &path, const QDir &base);

/// Reads the six tags of every file through `tagCtrl` and names each for a table whose
/// relative names are taken from `baseDir`. Progress: range 0..files, text "Reading tags..."
/// with the file's name, position after each file; a request to stop ends the loop (the
/// files not reached are in neither list). Reads only.
ExportRows ReadExportRows(CReelcapctrl &tagCtrl, const QStringList &paths, const QString &baseDir,
                          ProgressSink &progress);

/// A CSV table of the rows: CsvTableHeader() and one CsvTableRow() per row.
QByteArray CsvTable(const QList<ExportRow> &rows);

} // namespace qm::table
