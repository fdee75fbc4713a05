// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/tag_text.h"
#include "tagstore/info/info_edit.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class CReelcapctrl;
class ProgressSink;
class QDir;

namespace qm::tagstore {
struct ReadResult;
}

namespace qm::table {

/// One file of an export: how the table names it and its six tags.
struct ExportRow
{
    /// The file as TableFileName() names it.
    QString file;
    TagTexts tags;
    /// Every INFO item besides the six, as OtherItems() gives them.
    std::vector<qm::tagstore::ItemText> items = {};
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
/// at once (ReadAhead); rows, failures and progress still come in list order. Each row's
/// items are decoded with the fallback code page of `tagCtrl`. Reads only.
ExportRows ReadExportRows(CReelcapctrl &tagCtrl, const QStringList &paths, const QString &baseDir,
                          ProgressSink &progress, bool tableFolder = false);

/// Every INFO item of `read` besides the six fields, in file order, each decoded as
/// qm::tagstore::ItemTextsOf() decodes it with `fallbackCodePage`.
std::vector<qm::tagstore::ItemText> OtherItems(const qm::tagstore::ReadResult &read,
                                               unsigned fallbackCodePage);

/// The item columns of a table whose files hold items `ids` (in any order, repeats allowed):
/// the named items (qm::tagstore::InfoItemNames()) first, in that order, then the others in
/// the order they first appear.
QList<quint32> ItemColumns(const QList<quint32> &ids);

/// The value a file's `items` give item `id`: its last item with that id, as a read shows the
/// six fields; empty when there is none.
QString ItemValue(const std::vector<qm::tagstore::ItemText> &items, quint32 id);

/// A CSV table of the rows: CsvTableHeader() and one CsvTableRow() per row; with `allItems`,
/// a column for every item any row has (ItemColumns(), headed by InfoItemLabel()), empty
/// where a file has no such item.
QByteArray CsvTable(const QList<ExportRow> &rows, bool allItems = false);

} // namespace qm::table
