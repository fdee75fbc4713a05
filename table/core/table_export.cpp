// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "table/core/table_export.h"

#include "common/core/batch_core.h"
#include "common/core/path_text.h"
#include "common/core/progress_sink.h"
#include "common/core/read_ahead.h"
#include "table/core/tag_table.h"
#include "tagstore/avi_reader.h"
#include "tagstore/info/info_list.h"
#include "tagstore/info/info_names.h"
#include "tagstore/reelcap_ctrl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

namespace qm::table {

// Builds the rows of a tag table from files on disk and turns them into CSV text. ReadExportRows()
// reads the files, names each one relative to a base folder or in full, and sorts them into rows
// and failures; CsvTable() then lays out the rows under one shared list of columns. OtherItems()
// and ItemValue() also serve the import, which compares table cells with what a file holds, so a
// change to either alters which items an import writes.
QString TableFileName(const QString &path, const QDir &base)
{
    const QString relative = base.relativeFilePath(path);
    const bool inside =
        !relative.startsWith(QLatin1StringView("..")) && !QDir::isAbsolutePath(relative);
    return QDir::toNativeSeparators(inside ? relative : path);
}

TableFolderNames::TableFolderNames(const QString &tableDir)
{
    const QString absolute = QDir::cleanPath(QDir(tableDir).absolutePath());
    // Canonical() has to run first: it adds the entry for `absolute` to m_folders, from which the
    // next line takes the root.
    m_tableDir = Canonical(absolute);
    m_tableRoot = m_folders.value(absolute).second;
}

QString TableFolderNames::Canonical(const QString &folder)
{
    auto it = m_folders.constFind(folder);
    if (it == m_folders.constEnd()) {
        // Files come a folder at a time: one look at each folder, not at each file.
        const QString real = QDir(folder).canonicalPath();
        // canonicalPath() is empty for a folder that does not exist; such a folder keeps the name
        // it was given.
        const QString canonical = real.isEmpty() ? folder : real;
        it = m_folders.insert(folder, {canonical, QStorageInfo(canonical).rootPath()});
    }
    return it->first;
}

QString TableFolderNames::operator()(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QDir::cleanPath(info.absolutePath());
    // Only the folder is resolved, not the last part: a file that is itself a link keeps its own
    // name. The call also fills the m_folders entry that the root check below looks up.
    const QString real = Canonical(folder) + u'/' + info.fileName();
    if (m_tableRoot.isEmpty() || m_folders.value(folder).second != m_tableRoot) {
        return QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
    }
    // Both paths are free of links, so a ".." in the name leads where it reads.
    return QDir::toNativeSeparators(QDir(m_tableDir).relativeFilePath(real));
}

ExportRows ReadExportRows(CReelcapctrl &tagCtrl, const QStringList &paths, const QString &baseDir,
                          ProgressSink &progress, bool tableFolder)
{
    const QDir base(baseDir);
    TableFolderNames tableNames(baseDir);
    ExportRows exported;
    progress.SetRange(int(paths.size()));
    // Several files are read at once; rows and progress still go in list order.
    QStringList readable;
    // This test must match the one in the loop below: `taken` counts only the files put in
    // `readable`, so a difference would pair a path with another file's tags.
    for (const QString &path : paths) {
        if (!HasRawBytes(path)) {
            readable.append(path);
        }
    }
    qm::common::ReadAhead reads(tagCtrl, readable);
    qsizetype taken = 0;
    for (qsizetype i = 0; i < paths.size() && !progress.CancelRequested(); ++i) {
        const QString &path = paths[i];
        progress.SetText(QCoreApplication::translate("TableExport", "Reading tags...") +
                         QStringLiteral("\r\n") + QFileInfo(path).fileName());
        if (HasRawBytes(path)) {
            // A table is UTF-8 text: it would name another file, and an import write that one.
            exported.failures.append(
                {path, QCoreApplication::translate("TableExport",
                                                   "The file's name is not valid text (UTF-8), so "
                                                   "a table cannot name it; it was left out.")});
        } else {
            const std::optional<qm::common::FileRead> read = reads.Take(taken++, &progress);
            // No result ends the loop before the position moves, so this file lands in neither
            // list.
            if (!read) {
                break;
            }
            if (read->tags) {
                exported.rows.append({tableFolder ? tableNames(path) : TableFileName(path, base),
                                      *read->tags,
                                      OtherItems(*read->result, tagCtrl.FallbackCodePage())});
            } else {
                exported.failures.append({path, read->error});
            }
        }
        progress.SetPosition(int(i) + 1);
    }
    return exported;
}

std::vector<qm::tagstore::ItemText> OtherItems(const qm::tagstore::ReadResult &read,
                                               unsigned fallbackCodePage)
{
    std::vector<qm::tagstore::ItemText> items = qm::tagstore::ItemTextsOf(read, fallbackCodePage);
    // FieldOfId() gives 0 or more for the six fields, which have columns of their own; left in,
    // they would appear twice in the table.
    std::erase_if(items, [](const qm::tagstore::ItemText &item) {
        return qm::tagstore::FieldOfId(item.id) >= 0;
    });
    return items;
}

// Two passes keep the order stable. With ids C, B, A, C, of which only B is a named item, the
// first pass gives B and the second adds C and A, skipping the repeated C.
QList<quint32> ItemColumns(const QList<quint32> &ids)
{
    QList<quint32> columns;
    const QSet<quint32> present(ids.begin(), ids.end());
    QSet<quint32> named;
    for (const qm::tagstore::InfoItemName &entry : qm::tagstore::InfoItemNames()) {
        const quint32 id = *qm::tagstore::InfoIdByName(entry.id);
        named.insert(id);
        if (present.contains(id)) {
            columns.append(id);
        }
    }
    for (const quint32 id : ids) {
        if (!named.contains(id) && !columns.contains(id)) {
            columns.append(id);
        }
    }
    return columns;
}

QString ItemValue(const std::vector<qm::tagstore::ItemText> &items, quint32 id)
{
    // Searches from the end, so of two items with the same id the later one wins. A missing item
    // and an empty one both give an empty text.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->id == id) {
            return QString::fromStdU16String(it->text);
        }
    }
    return {};
}

QByteArray CsvTable(const QList<ExportRow> &rows, bool allItems)
{
    // This one list drives both headings and cells, which keeps each value under its own heading;
    // without `allItems` it stays empty and only the file and the six fields are written.
    QList<quint32> columns;
    if (allItems) {
        QList<quint32> ids;
        for (const ExportRow &row : rows) {
            for (const qm::tagstore::ItemText &item : row.items) {
                ids.append(item.id);
            }
        }
        columns = ItemColumns(ids);
    }
    QStringList headings;
    for (const quint32 id : columns) {
        headings.append(QString::fromStdString(qm::tagstore::InfoItemLabel(id)));
    }
    QByteArray table = CsvTableHeader(headings);
    for (const ExportRow &row : rows) {
        QStringList cells;
        for (const quint32 id : columns) {
            // An item the file lacks still gets an empty cell: ReadCsvTable() refuses a record
            // whose cell count differs from the header's.
            cells.append(ItemValue(row.items, id));
        }
        table += CsvTableRow(row.file, row.tags, cells);
    }
    return table;
}

} // namespace qm::table
