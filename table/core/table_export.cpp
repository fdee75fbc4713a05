// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "table/core/table_export.h"

#include "common/core/batch_core.h"
#include "common/core/path_text.h"
#include "common/core/progress_sink.h"
#include "common/core/read_ahead.h"
#include "table/core/tag_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace qm::table {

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
    m_tableDir = Canonical(absolute);
    m_tableRoot = m_folders.value(absolute).second;
}

QString TableFolderNames::Canonical(const QString &folder)
{
    auto it = m_folders.constFind(folder);
    if (it == m_folders.constEnd()) {
        // Files come a folder at a time: one look at each folder, not at each file.
        const QString real = QDir(folder).canonicalPath();
        const QString canonical = real.isEmpty() ? folder : real;
        it = m_folders.insert(folder, {canonical, QStorageInfo(canonical).rootPath()});
    }
    return it->first;
}

QString TableFolderNames::operator()(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QDir::cleanPath(info.absolutePath());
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
            if (!read) {
                break;
            }
            if (read->tags) {
                exported.rows.append(
                    {tableFolder ? tableNames(path) : TableFileName(path, base), *read->tags});
            } else {
                exported.failures.append({path, read->error});
            }
        }
        progress.SetPosition(int(i) + 1);
    }
    return exported;
}

QByteArray CsvTable(const QList<ExportRow> &rows)
{
    QByteArray table = CsvTableHeader();
    for (const ExportRow &row : rows) {
        table += CsvTableRow(row.file, row.tags);
    }
    return table;
}

} // namespace qm::table
