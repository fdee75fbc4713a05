// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/cli_commands.h"

#include "app/cli/cli_options.h"
#include "app/cli/console_sinks.h"
#include "app/cli/platform_terminal.h"
#include "app/cli/tag_report.h"
#include "app/core/command_line.h"
#include "common/core/batch_core.h"
#include "common/core/field_table.h"
#include "common/core/read_ahead.h"
#include "editor/core/template_guard.h"
#include "table/core/table_export.h"
#include "tagstore/info/info_names.h"
#include "tagstore/reelcap_ctrl.h"
#include "undo/core/journal_rule.h"
#include "undo/core/save_journal.h"

#include <QCoreApplication>
#include <QDir>

#include <mutex>
#include <new>
#include <optional>

namespace qm::cli {

namespace {

const QString kToolName = QStringLiteral("quillmark-cli");

// The items a set gives a file, as a report shows them.
QList<std::pair<QString, QString>> ItemRows(const std::vector<qm::tagstore::ItemText> &items)
{
    QList<std::pair<QString, QString>> rows;
    for (const qm::tagstore::ItemText &item : items) {
        rows.append({QString::fromLatin1(qm::tagstore::IdText(item.id)),
                     QString::fromStdU16String(item.text)});
    }
    return rows;
}

} // namespace

QList<ResolvedFile> ResolveArguments(const CliOptions &options, const Console &console,
                                     StderrMessageSink &messages)
{
    QList<ResolvedFile> resolved;
    StartupState state;
    CMyCommandLineInfo info(
        state, messages,
        [&resolved](const QString &path) {
            resolved.append({path, {}});
        },
        console.currentDir, kToolName);
    info.SetReject([&resolved](const QString &path, const QString &text) {
        resolved.append({path, text});
    });
    for (qsizetype i = 0; i < options.inputs.size(); ++i) {
        // Every input is a file or a list: the options were taken out before.
        info.ParseParam(options.inputs[i], false, i + 1 == options.inputs.size());
    }
    return resolved;
}

QStringList ResolveFiles(const CliOptions &options, const Console &console,
                         StderrMessageSink &messages)
{
    QStringList files;
    for (const ResolvedFile &file : ResolveArguments(options, console, messages)) {
        if (file.error.isEmpty()) {
            files.append(file.path);
        }
    }
    return files;
}

FileReport ReportOf(const qm::common::FileRead &read, const QString &path,
                    std::optional<unsigned> itemsCodePage)
{
    FileReport report{path, {}, read.error};
    if (read.tags) {
        report.tags = *read.tags;
        report.encoding = read.Encoding();
        if (itemsCodePage && read.result) {
            report.items = ReportItems(qm::table::OtherItems(*read.result, *itemsCodePage));
            report.everyItem = true;
        }
    }
    return report;
}

void ReportFailure(const Console &console, const QString &path, const QString &reason)
{
    Print(
        console.err,
        WithoutControls(QStringLiteral("%1: %2: %3")
                            .arg(kToolName, DisplayPath(path, QDir(console.currentDir)), reason)) +
            u'\n');
}

void PrintReport(const QList<FileReport> &rows, const CliOptions &options, const Console &console)
{
    const QDir base(console.currentDir);
    if (options.json) {
        const QByteArray json = JsonReport(rows);
        std::fwrite(json.constData(), 1, std::size_t(json.size()), console.out);
        std::fflush(console.out);
    } else if (console.outIsTerminal) {
        Print(console.out, TableReport(rows, base, console.columns));
    } else {
        Print(console.out, TsvReport(rows, base));
    }
}

QString Files(qsizetype count)
{
    return count == 1 ? QCoreApplication::translate("CliCommands", "1 file")
                      : QCoreApplication::translate("CliCommands", "%n files", nullptr, int(count));
}

namespace {

/// The history's line for a set: its templates, its items' and text rules.
QString SetSummary(const CliOptions &options)
{
    const qm::editor::ExpansionSettings &settings = options.settings;
    QString summary = qm::undo::TemplateSummary(settings.templates);
    if (options.namePattern) {
        const QString fromName = QStringLiteral("from name: \"%1\"").arg(options.fromName);
        summary = summary.isEmpty() ? fromName : fromName + QStringLiteral(", ") + summary;
    }
    for (const ItemTemplate &item : options.items) {
        summary +=
            QStringLiteral(", %1=\"%2\"")
                .arg(QString::fromStdString(qm::tagstore::InfoItemLabel(item.id)), item.text);
    }
    if (options.recode) {
        summary += QStringLiteral(", recoded");
    }
    if (settings.caseMode != qm::editor::CaseMode::Unchanged) {
        summary += QStringLiteral(", case changed");
    }
    if (!settings.searchText.isEmpty()) {
        summary += QStringLiteral(", \"%1\" replaced by \"%2\"")
                       .arg(settings.searchText, settings.replaceText);
    }
    return summary.startsWith(u',') ? summary.mid(2) : summary;
}

} // namespace

WrittenBatch WriteBatch(const Console &console, const CliOptions &options,
                        const qm::undo::BatchInfo &info, const QList<qm::common::BatchItem> &items,
                        CReelcapctrl &tagCtrl, const qm::common::Remake &remake)
{
    WrittenBatch written;
    // The values each file got are known only inside its write, which may run in another
    // thread.
    std::mutex valuesMutex;
    qm::common::Remake remember = remake;
    if (remake.values) {
        remember.values = [&](int position, const QString &path,
                              const qm::common::OldTagSource &old, QString &reason) {
            std::optional<TagTexts> values = remake.values(position, path, old, reason);
            const std::lock_guard lock(valuesMutex);
            if (values) {
                written.values.insert(position, *values);
            } else {
                written.values.remove(position);
            }
            return values;
        };
    }
    if (remake.items) {
        remember.items = [&](int position, const QString &path,
                             const std::vector<qm::tagstore::ItemText> &old, QString &reason) {
            auto items = remake.items(position, path, old, reason);
            const std::lock_guard lock(valuesMutex);
            if (items) {
                written.items.insert(position, qm::common::ChangedItems(*items, old));
            } else {
                written.items.remove(position);
            }
            return items;
        };
    }
    static_cast<JournaledRun &>(written) =
        RunJournaled(console, options, items.size(),
                     [&](qm::undo::SaveJournal *journal, ProgressSink &progress) {
                         return qm::undo::ApplyUndoableBatch(journal, info, items, tagCtrl,
                                                             progress, {}, remember)
                             .batch;
                     });
    return written;
}

QList<FileReport> BatchOutcomes(const QList<qm::common::BatchItem> &items,
                                const WrittenBatch &batch)
{
    using qm::common::BatchOutcome;
    QList<FileReport> rows;
    // A file named again through another link is not written again: it holds what the
    // write under its first name left.
    QHash<QString, TagTexts> byFile;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const qm::common::BatchItem &item = items[i];
        const ItemOutcome outcome = OutcomeOf(batch, i, QLatin1StringView("written"));
        FileReport row{item.path, {}, outcome.error};
        row.outcome = outcome.outcome;
        if (i < batch.results.size() && !batch.results[i].stopped &&
            (batch.results[i].outcome == BatchOutcome::Written ||
             batch.results[i].outcome == BatchOutcome::Unchanged)) {
            const qm::common::BatchResult &result = batch.results[i];
            const QString file =
                result.stamp
                    ? QStringLiteral("%1:%2").arg(result.stamp->device).arg(result.stamp->inode)
                    : item.path;
            row.tags = batch.values.contains(item.position) ? batch.values.value(item.position)
                                                            : byFile.value(file, item.newTags);
            byFile.insert(file, row.tags);
            if (result.outcome == BatchOutcome::Written) {
                row.items =
                    ItemRows(batch.items.contains(item.position) ? batch.items.value(item.position)
                                                                 : item.newItems);
            }
        }
        rows.append(row);
    }
    return rows;
}

ExitStatus RunShow(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console)
{
    StderrMessageSink messages(console.err);
    const QList<ResolvedFile> resolved = ResolveArguments(options, console, messages);
    int failures = messages.ProblemCount();
    QStringList files;
    for (const ResolvedFile &file : resolved) {
        if (file.error.isEmpty()) {
            files.append(file.path);
        }
    }

    // In the order of the arguments: a file that is missing is a row with its error too, as
    // one that cannot be read is (the table and the tab-separated lines leave both out).
    // The other items are kept only where they are shown.
    const std::optional<unsigned> itemsCodePage =
        options.json || options.allItems ? std::optional(tagCtrl.FallbackCodePage()) : std::nullopt;
    QList<FileReport> rows;
    qm::common::ReadAhead reads(tagCtrl, files);
    qsizetype next = 0;
    for (const ResolvedFile &file : resolved) {
        if (!file.error.isEmpty()) {
            rows.append({file.path, {}, file.error});
            continue;
        }
        rows.append(ReportOf(*reads.Take(next++), file.path, itemsCodePage));
        if (!rows.last().error.isEmpty()) {
            ReportFailure(console, file.path, rows.last().error);
            ++failures;
        }
    }
    if (!files.isEmpty() || options.json) {
        PrintReport(rows, options, console);
    }
    return failures == 0 ? ExitStatus::Done : ExitStatus::SomeFailed;
}

namespace {

/// What a set plans before it writes: one row per argument's file, in order (--json); those
/// not planned get their error here, the others their outcome once the batch is written.
struct SetPlan
{
    QList<FileReport> previews;
    QList<qm::common::BatchItem> items;
    /// The row of each item in `previews`.
    QList<qsizetype> itemRows;
    /// Files a dry run names as refused.
    qsizetype refused = 0;
};

// The new value --item gives item `item` of one file, as ExpandForWrite() works out a field:
// none, with `reason`, when it could be too long, takes a file name that is not UTF-8, or
// memory ran out.
std::optional<QString> ExpandItem(const CliOptions &options, const ItemTemplate &item,
                                  const QString &path, int position,
                                  const std::vector<qm::tagstore::ItemText> &oldItems,
                                  QString &reason)
{
    qm::editor::ExpansionSettings settings = options.settings;
    settings.templates[0] = item.text;
    settings.applyCaseAndReplace[0] = item.caseAndReplace;
    // "{N}": the item's value as a read shows it, the last of its id.
    const qm::editor::OldValueSource old = [&oldItems, &item](int) {
        QString text;
        for (const qm::tagstore::ItemText &held : oldItems) {
            if (held.id == item.id) {
                text = QString::fromStdU16String(held.text);
            }
        }
        return text;
    };
    try {
        const QString baseName = qm::editor::BaseName(path);
        if (!qm::editor::OversizeTemplateRefusal(settings, 0, baseName, old).isEmpty()) {
            reason = QCoreApplication::translate("TemplateEngine",
                                                 "The template of %1 could make a value longer "
                                                 "than a tag can hold (16 MiB); the file was not "
                                                 "changed.")
                         .arg(QString::fromStdString(qm::tagstore::InfoItemLabel(item.id)));
            return std::nullopt;
        }
        bool nameRefused = false;
        QString value =
            qm::editor::ExpandTemplate(settings, 0, baseName, position, old, &nameRefused);
        if (nameRefused) {
            reason = qm::editor::FileNameRefusal();
            return std::nullopt;
        }
        return value;
    } catch (const std::bad_alloc &) {
        reason = qm::editor::OutOfMemoryRefusal();
        return std::nullopt;
    }
}

} // namespace

namespace {

/// set --from-name: the fields the pattern fills take its values, the others their templates'.
qm::common::ValueMaker FromNameValues(const CliOptions &options)
{
    return [&options, fromName = qm::editor::FromNameMaker(*options.namePattern)](
               int position, const QString &path, const qm::common::OldTagSource &old,
               QString &reason) -> std::optional<TagTexts> {
        const std::optional<TagTexts> named = fromName(position, path, old, reason);
        if (!named) {
            return std::nullopt;
        }
        std::optional<TagTexts> values =
            qm::editor::ExpandForWrite(options.settings, path, position, old, reason);
        if (values) {
            const FieldMask filled = options.namePattern->Fields();
            for (std::size_t field = 0; field < filled.size(); ++field) {
                if (filled[field]) {
                    (*values)[field] = (*named)[field];
                }
            }
        }
        return values;
    };
}

} // namespace

qm::common::Remake SetMakers(const CliOptions &options)
{
    qm::common::Remake make;
    make.values = [&options](int position, const QString &path, const qm::common::OldTagSource &old,
                             QString &reason) {
        return qm::editor::ExpandForWrite(options.settings, path, position, old, reason);
    };
    if (options.namePattern) {
        make.values = FromNameValues(options);
    }
    if (options.items.isEmpty()) {
        return make;
    }
    make.items = [&options](int position, const QString &path,
                            const std::vector<qm::tagstore::ItemText> &oldItems,
                            QString &reason) -> std::optional<std::vector<qm::tagstore::ItemText>> {
        std::vector<qm::tagstore::ItemText> items;
        for (const ItemTemplate &item : options.items) {
            const std::optional<QString> value =
                ExpandItem(options, item, path, position, oldItems, reason);
            if (!value) {
                return std::nullopt;
            }
            items.push_back({item.id, value->toStdU16String()});
        }
        return items;
    };
    return make;
}

namespace {

SetPlan PlanSet(const CliOptions &options, const QList<ResolvedFile> &resolved,
                const QStringList &files, const qm::common::Remake &make, CReelcapctrl &tagCtrl,
                const Console &console)
{
    SetPlan plan;
    qm::common::ReadAhead reads(tagCtrl, files);
    qsizetype position = 0;
    for (const ResolvedFile &file : resolved) {
        if (!file.error.isEmpty()) {
            plan.previews.append({file.path, {}, file.error, {}, QStringLiteral("failed")});
            continue;
        }
        const QString &path = file.path;
        qm::common::BatchItem item = qm::common::PlanItem(*reads.Take(position), path,
                                                          int(position), make.values, make.items);
        item.recode = options.recode;
        ++position;
        FileReport preview{path, item.newTags, {}};
        preview.items = ItemRows(item.newItems);
        if (!item.oldTags) {
            preview.tags = {};
            preview.error = item.readError;
            preview.outcome = QStringLiteral("failed");
            ReportFailure(console, path, preview.error);
            plan.previews.append(preview);
            continue;
        }
        if (!item.refusal.isEmpty() && options.dryRun) {
            // Without a dry run, the write names it in its turn.
            preview.tags = {};
            preview.items = {};
            preview.error = item.refusal;
            ReportFailure(console, path, preview.error);
            ++plan.refused;
        }
        plan.items.append(item);
        plan.itemRows.append(plan.previews.size());
        plan.previews.append(preview);
    }
    return plan;
}

/// set --dry-run: shows the tags as show does (a file missing or unreadable is named on stderr
/// and, in JSON, is a row with its error) and says how many files were previewed.
void PrintSetPreview(SetPlan &plan, const CliOptions &options, const Console &console, bool anyFile)
{
    if (anyFile || options.json) {
        for (FileReport &preview : plan.previews) {
            preview.outcome.clear();
        }
        PrintReport(plan.previews, options, console);
    }
    Print(console.err,
          QCoreApplication::translate("CliCommands", "Dry run: %1 previewed, nothing written.\n")
              .arg(Files(plan.items.size() - plan.refused)));
}

} // namespace

ExitStatus RunSet(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console)
{
    StderrMessageSink messages(console.err);
    const QList<ResolvedFile> resolved = ResolveArguments(options, console, messages);
    const int missing = messages.ProblemCount();
    QStringList files;
    for (const ResolvedFile &file : resolved) {
        if (file.error.isEmpty()) {
            files.append(file.path);
        }
    }

    // Every file is read and planned as the batch starts. A file changed or replaced by its
    // turn is named and not written, as the editor's save does.
    const qm::common::Remake make = SetMakers(options);
    SetPlan plan = PlanSet(options, resolved, files, make, tagCtrl, console);
    const qsizetype unreadable = files.size() - plan.items.size();
    if (options.dryRun) {
        PrintSetPreview(plan, options, console, !files.isEmpty());
        // A file the real run would refuse fails the dry run too.
        return missing + unreadable + plan.refused == 0 ? ExitStatus::Done : ExitStatus::SomeFailed;
    }

    // Each file's values are worked out again under its lock, from its tags as they are.
    const WrittenBatch batch =
        WriteBatch(console, options, {qm::undo::BatchKind::Save, SetSummary(options), 0},
                   plan.items, tagCtrl, make);
    const qm::common::BatchReport report =
        qm::common::SummarizeBatch(batch.results, plan.items.size());
    for (const qm::common::BatchResult &failure : report.problems) {
        ReportFailure(console, failure.path, failure.reason);
    }
    if (options.json) {
        const QList<FileReport> outcomes = BatchOutcomes(plan.items, batch);
        for (qsizetype i = 0; i < outcomes.size(); ++i) {
            plan.previews[plan.itemRows[i]] = outcomes[i];
        }
        PrintReport(plan.previews, options, console);
    }
    return FinishBatch(console, report, missing + unreadable, batch.journalFailed);
}

} // namespace qm::cli
