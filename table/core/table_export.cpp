// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "table/core/table_export.h"

#include "common/core/batch_core.h"
#include "common/core/path_text.h"
#include "common/core/progress_sink.h"
#include "table/core/tag_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qm::table {

QString TableFileName(const QString &path, const QDir &base)
{
    const QString relative = base.relativeFilePath(path);
    const bool inside =
        !relative.startsWith(QLatin1StringView("..")) && !QDir::isAbsolutePath(relative);
    return QDir::toNativeSeparators(inside ? relative : path);
}

ExportRows ReadExportRows(CReelcapctrl &tagCtrl, const QStringList &paths, const QString &baseDir,
                          ProgressSink &progress)
{
    const QDir base(baseDir);
    ExportRows exported;
    progress.SetRange(int(paths.size()));
    for (qsizetype i = 0; i < paths.size() && !progress.CancelRequested(); ++i) {
        const QString &path = paths[i];
        progress.SetText(QCoreApplication::translate("TableExport", "Reading tags...") +
                         QStringLiteral("\r\n") + QFileInfo(path).fileName());
        QString error;
        if (HasRawBytes(path)) {
            // A table is UTF-8 text: it would name another file, and an import write that one.
            exported.failures.append(
                {path, QCoreApplication::translate("TableExport",
                                                   "The file's name is not valid text (UTF-8), so "
                                                   "a table cannot name it; it was left out.")});
        } else if (const std::optional<TagTexts> tags =
                       qm::common::ReadTagTexts(tagCtrl, path, error)) {
            exported.rows.append({TableFileName(path, base), *tags});
        } else {
            exported.failures.append({path, error});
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
