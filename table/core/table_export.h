// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/tag_text.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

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

/// Names files for a table saved in one folder, so that the table can be moved with them:
/// each relative to that folder (with ".." where needed), taken through the real folders
/// (links resolved) so that an import from the table's folder finds the same file; in full
/// when it is on another file system than the table.
class TableFolderNames
{
public:
    explicit TableFolderNames(const QString &tableDir);
    QString operator()(const QString &path);

private:
    QString Canonical(const QString &folder);
    QString m_tableDir;
    QString m_tableRoot;
    /// Folder as given -> its real path and the root of its file system.
    QHash<QString, std::pair<QString, QString>> m_folders;
};

/// Reads the six tags of every file through `tagCtrl` and names each for a table whose
/// relative names are taken from `baseDir`: TableFolderNames when `tableFolder` (a table
/// saved in `baseDir`), otherwise TableFileName (a table on standard output). Progress: range
/// 0..files, text "Reading tags..." with the file's name, position after each file; a request
/// to stop ends the loop (the files not reached are in neither list). Several files are read
/// at once (ReadAhead); rows, failures and progress still come in list order. Reads only.
ExportRows ReadExportRows(CReelcapctrl &tagCtrl, const QStringList &paths, const QString &baseDir,
                          ProgressSink &progress, bool tableFolder = false);

/// A CSV table of the rows: CsvTableHeader() and one CsvTableRow() per row.
QByteArray CsvTable(const QList<ExportRow> &rows);

} // namespace qm::table
