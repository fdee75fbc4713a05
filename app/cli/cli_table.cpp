// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/cli_table.h"

#include "app/cli/cli_options.h"
#include "app/cli/console_sinks.h"
#include "app/cli/tag_report.h"
#include "common/core/batch_core.h"
#include "common/core/path_text.h"
#include "table/core/import_plan.h"
#include "table/core/table_export.h"
#include "table/core/tag_table.h"
#include "undo/core/journal_record.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qm::cli {

namespace {

/// "quillmark-cli: tags.csv:5: text" (without a line number when `line` is 0).
void ReportTableLine(const Console &console, const QString &table, int line, const QString &text)
{
    const QString where =
        line > 0 ? QStringLiteral("%1:%2").arg(QDir::toNativeSeparators(table)).arg(line)
                 : QDir::toNativeSeparators(table);
    Print(console.err,
          WithoutControls(QStringLiteral("quillmark-cli: %1: %2").arg(where, text)) + u'\n');
}

/// Writes the table to `output` whole, or leaves it as it was.
bool WriteOutput(const QString &output, const QByteArray &bytes, QString &error)
{
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

/// Tags come from files and may hold anything: a table shown on a terminal has its control
/// characters, other than line breaks and tabs, written as \xHH so that they cannot drive it.
QByteArray ForTerminal(const QByteArray &table)
{
    QString out;
    const QString text = QString::fromUtf8(table);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool layout = c == u'\n' || c == u'\r' || c == u'\t';
        out += NeedsEscape(text, i) && !layout ? EscapeAt(text, i) : QString(c);
    }
    return out.toUtf8();
}

QString NameNotText()
{
    return QCoreApplication::translate("CliTable",
                                       "its name is not valid text (UTF-8); give it another name");
}

/// The table's bytes, or none with the reason on stderr.
std::optional<QByteArray> ReadTableFile(const QString &argument, const Console &console)
{
    QFile file(QFileInfo(QDir(console.currentDir), argument).absoluteFilePath());
    const auto fail = [&](const QString &reason) {
        ReportTableLine(console, argument, 0, reason);
        return std::nullopt;
    };
    // Qt would open a file of another name for a name that is not UTF-8.
    if (HasRawBytes(file.fileName())) {
        return fail(NameNotText());
    }
    if (!QFileInfo(file.fileName()).isFile()) {
        return fail(QCoreApplication::translate("CliTable", "Cannot find the table"));
    }
    // A video named by mistake is refused before it is read into memory.
    if (file.size() > qm::table::kMaxTableBytes) {
        return fail(QCoreApplication::translate("CliTable", "the table is larger than 256 MiB"));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(QCoreApplication::translate("CliTable", "Cannot open the table: %1")
                        .arg(file.errorString()));
    }
    QByteArray bytes = file.read(qm::table::kMaxTableBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return fail(QCoreApplication::translate("CliTable", "Cannot read the table: %1")
                        .arg(file.errorString()));
    }
    if (bytes.size() > qm::table::kMaxTableBytes) {
        return fail(QCoreApplication::translate("CliTable", "the table is larger than 256 MiB"));
    }
    return bytes;
}

/// One outcome per row of the table, in its order: a row refused before the batch is
/// "failed" with its reason, its file named as the table names it, taken from `tableDir`.
QList<FileReport> ImportOutcomes(const QList<qm::table::TableRow> &rows,
                                 const qm::table::ImportPlan &plan,
                                 const QList<FileReport> &written, const QString &tableDir)
{
    QHash<int, FileReport> byRow;
    for (qsizetype i = 0; i < plan.items.size(); ++i) {
        byRow.insert(plan.items[i].position, written[i]);
    }
    QHash<int, QString> problems;
    for (const qm::table::RowProblem &problem : plan.problems) {
        problems.insert(problem.line, problem.reason);
    }
    QList<FileReport> outcomes;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (byRow.contains(int(r))) {
            outcomes.append(byRow.value(int(r)));
            continue;
        }
        const qm::table::TableRow &row = rows[r];
        const QString file = row.file.isEmpty()
                                 ? QString()
                                 : QDir::cleanPath(QDir(tableDir).absoluteFilePath(row.file));
        outcomes.append({file, {}, problems.value(row.line), {}, QStringLiteral("failed")});
    }
    return outcomes;
}

} // namespace

ExitStatus RunExport(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console)
{
    StderrMessageSink messages(console.err);
    const QStringList files = ResolveFiles(options, console, messages);
    TerminalProgress progress(console.err,
                              console.errIsTerminal && files.size() >= kProgressMinimumFiles,
                              console.columns);
    // The table names files as an import finds them again: a saved table from its own
    // folder, wherever it is moved with them; a printed one from this folder.
    const QDir base(console.currentDir);
    const bool saved = !options.output.isEmpty();
    const qm::table::ExportRows exported = qm::table::ReadExportRows(
        tagCtrl, files,
        saved ? QFileInfo(base.absoluteFilePath(options.output)).absolutePath()
              : console.currentDir,
        progress, saved);
    progress.Finish();
    for (const qm::table::ExportFailure &failure : exported.failures) {
        ReportFailure(console, failure.path, failure.reason);
    }

    QByteArray table;
    if (options.json) {
        QList<FileReport> rows;
        for (const qm::table::ExportRow &row : exported.rows) {
            FileReport report{row.file, row.tags, {}};
            report.items = ReportItems(row.items);
            report.everyItem = true;
            rows.append(report);
        }
        table = JsonReport(rows);
    } else {
        table = qm::table::CsvTable(exported.rows, options.allItems);
    }
    if (options.output.isEmpty()) {
        if (console.outIsTerminal) {
            table = ForTerminal(table);
        }
        std::fwrite(table.constData(), 1, std::size_t(table.size()), console.out);
        std::fflush(console.out);
    } else {
        const QString target = base.absoluteFilePath(options.output);
        QString error;
        bool written = false;
        // Qt would write a file of another name for a name that is not UTF-8.
        if (HasRawBytes(target)) {
            error = NameNotText();
        } else {
            written = WriteOutput(target, table, error);
        }
        if (!written) {
            ReportFailure(
                console, target,
                QCoreApplication::translate("CliTable", "Cannot write the table: %1").arg(error));
            return ExitStatus::SomeFailed;
        }
    }
    return messages.ProblemCount() + exported.failures.size() == 0 ? ExitStatus::Done
                                                                   : ExitStatus::SomeFailed;
}

namespace {

/// The table's rows, or none with the reason on stderr and nothing written.
std::optional<QList<qm::table::TableRow>> ReadImportTable(const QString &tableName,
                                                          const Console &console)
{
    const std::optional<QByteArray> bytes = ReadTableFile(tableName, console);
    qm::table::TableError error;
    std::optional<QList<qm::table::TableRow>> rows;
    if (bytes) {
        rows = qm::table::LooksLikeJson(*bytes) ? qm::table::ReadJsonTable(*bytes, error)
                                                : qm::table::ReadCsvTable(*bytes, error);
        if (!rows) {
            ReportTableLine(console, tableName, error.line, error.message);
        }
    }
    if (!rows) {
        Print(console.err, QCoreApplication::translate("CliTable", "Nothing was written.") + u'\n');
    }
    return rows;
}

/// import --dry-run: the new tags as set --dry-run prints them, and the items it changes.
ExitStatus PreviewImport(const qm::table::ImportPlan &plan, const CliOptions &options,
                         const Console &console)
{
    QList<FileReport> previews;
    for (const qm::common::BatchItem &item : plan.items) {
        FileReport preview{item.path, item.newTags, {}};
        preview.items = ReportItems(item.newItems);
        previews.append(preview);
    }
    if (!previews.isEmpty() || options.json) {
        PrintReport(previews, options, console);
    }
    Print(console.err,
          QCoreApplication::translate("CliCommands", "Dry run: %1 previewed, nothing written.\n")
              .arg(Files(plan.items.size())));
    return plan.problems.isEmpty() ? ExitStatus::Done : ExitStatus::SomeFailed;
}

} // namespace

ExitStatus RunImport(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console)
{
    const QString &tableName = options.inputs.first();
    const std::optional<QList<qm::table::TableRow>> rows = ReadImportTable(tableName, console);
    if (!rows) {
        return ExitStatus::SomeFailed;
    }

    // Relative names are taken from the table's own folder, as export names them. Its real
    // folder: a ".." in a name then leads where export meant it to.
    const QFileInfo tableFile(QDir(console.currentDir), tableName);
    const QString tableDir =
        tableFile.canonicalPath().isEmpty() ? tableFile.absolutePath() : tableFile.canonicalPath();
    const qm::table::ImportPlan plan = qm::table::PlanImport(*rows, tagCtrl, tableDir);
    const auto reportRow = [&](int line, const QString &file, const QString &reason) {
        ReportTableLine(console, tableName, line, file + QStringLiteral(": ") + reason);
    };
    for (const qm::table::RowProblem &problem : plan.problems) {
        reportRow(problem.line, problem.file, problem.reason);
    }
    if (options.dryRun) {
        return PreviewImport(plan, options, console);
    }

    // The one write of an import: each file's kept tags are taken again under its lock.
    const WrittenBatch batch =
        WriteBatch(console, options,
                   {qm::undo::BatchKind::Import,
                    QStringLiteral("import %1").arg(QFileInfo(tableName).fileName()), 0},
                   plan.items, tagCtrl, qm::table::ImportValues(*rows));
    const qm::common::BatchReport report =
        qm::common::SummarizeBatch(batch.results, plan.items.size());
    for (qsizetype i = 0; i < batch.results.size(); ++i) {
        const qm::common::BatchOutcome outcome = batch.results[i].outcome;
        if (outcome != qm::common::BatchOutcome::Written &&
            outcome != qm::common::BatchOutcome::Unchanged) {
            const qm::table::TableRow &row = (*rows)[plan.items[i].position];
            reportRow(row.line, row.file, batch.results[i].reason);
        }
    }
    if (options.json) {
        PrintReport(ImportOutcomes(*rows, plan, BatchOutcomes(plan.items, batch), tableDir),
                    options, console);
    }
    return FinishBatch(console, report, plan.problems.size(), batch.journalFailed);
}

} // namespace qm::cli
