// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/rename_report.h"

#include "app/cli/cli_commands.h"
#include "app/cli/cli_options.h"
#include "app/cli/console_sinks.h"
#include "app/cli/tag_report.h"

#include <QDir>
#include <QFileInfo>

namespace qm::cli {

// Planned batch items become rows, and PrintRenames writes rows as JSON, as arrow lines on a
// terminal or as tab-separated lines elsewhere. A row made here keeps only the last path component
// of its target, empty when there is no target, and has no outcome yet. JSON keeps the rows with
// an error, while the line forms skip them.
RenameRow RenameRowOf(const qm::common::BatchItem &item)
{
    const QString newName =
        item.renameTo.isEmpty() ? QString() : QFileInfo(item.renameTo).fileName();
    return {item.path, newName, item.refusal};
}

QByteArray JsonRenames(const QList<RenameRow> &rows)
{
    // By hand, as JsonReport() is: "file" first.
    QString out = QStringLiteral("[");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const RenameRow &row = rows[i];
        // The comma comes before each object but the first, so none trails the last one.
        out += QLatin1StringView(i == 0 ? "\n    {\n" : ",\n    {\n");
        out += QLatin1StringView("        \"file\": ") +
               JsonString(QDir::toNativeSeparators(row.path));
        out += QLatin1StringView(",\n        \"new_name\": ") +
               (row.newName.isEmpty() ? QStringLiteral("null") : JsonString(row.newName));
        if (!row.outcome.isEmpty()) {
            out += QLatin1StringView(",\n        \"outcome\": ") + JsonString(row.outcome);
        }
        if (!row.error.isEmpty()) {
            out += QLatin1StringView(",\n        \"error\": ") + JsonString(row.error);
        }
        out += QLatin1StringView("\n    }");
    }
    // An empty list gives "[]" and a line break, still a valid array.
    out += QLatin1StringView(rows.isEmpty() ? "]\n" : "\n]\n");
    return out.toUtf8();
}

QString RenameLines(const QList<RenameRow> &rows, const QDir &base, bool terminal)
{
    QString out = terminal ? QString() : QStringLiteral("file\tnew_name\n");
    bool any = false;
    for (const RenameRow &row : rows) {
        if (!row.error.isEmpty()) {
            continue;
        }
        any = true;
        const QString old = DisplayPath(row.path, base);
        // TsvCell also escapes backslashes and writes a tab as "\t", so a tab within a name cannot
        // start another column.
        out += terminal ? WithoutControls(old) + QStringLiteral(" \u2192 ") +
                              WithoutControls(row.newName) + u'\n'
                        : TsvCell(old) + u'\t' + TsvCell(row.newName) + u'\n';
    }
    // When every row has an error, or there are none, the header is dropped too and the output is
    // empty.
    return any ? out : QString();
}

void PrintRenames(const QList<RenameRow> &rows, const CliOptions &options, const Console &console)
{
    if (options.json) {
        const QByteArray json = JsonRenames(rows);
        // The bytes are already UTF-8, so they are written directly instead of through Print,
        // which takes a QString.
        std::fwrite(json.constData(), 1, std::size_t(json.size()), console.out);
        std::fflush(console.out);
        return;
    }
    Print(console.out, RenameLines(rows, QDir(console.currentDir), console.outIsTerminal));
}

} // namespace qm::cli
