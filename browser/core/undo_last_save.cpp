// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/undo_last_save.h"

#include "browser/core/rename_rows.h"
#include "browser/core/undo_question.h"
#include "common/core/message_sink.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace qm::browser {

namespace {

// Only the file name is kept, so a result for "/music/a/x.flac" with reason "in use" reads
// "x.flac: in use"; files of the same name in different folders look alike here.
QString FileReason(const qm::common::BatchResult &result)
{
    return QStringLiteral("%1: %2").arg(QFileInfo(result.path).fileName(), result.reason);
}

qm::common::BatchOptions UndoOptions()
{
    qm::common::BatchOptions options;
    // Both counts go through the default locale, so large numbers get its digit grouping; the cast
    // picks one integer overload whatever type qsizetype is on the platform.
    options.progressText = [](qsizetype number, qsizetype count) {
        const QLocale locale;
        //: The first line of the undo's progress window: the file being given its old
        //: tags back, of how many.
        return QCoreApplication::translate("UndoQuestion", "Undoing… %1 of %2")
            .arg(locale.toString(qlonglong(number)), locale.toString(qlonglong(count)));
    };
    return options;
}

} // namespace

// Collects one line per problem in a fixed order: files left alone, files that failed, lost files,
// a refused batch, a journal error. For a renaming whose only problem is x.flac left alone as "in
// use", the result is the names heading, a line break and "x.flac: in use".
QString UndoReport(const qm::undo::UndoRun &run)
{
    QStringList problems;
    // Without a plan there are no items, left-alone files or lost count to read, so the run's
    // error stands in for all three.
    if (!run.plan) {
        problems.append(run.error);
    } else {
        for (const qm::common::BatchResult &left : run.plan->leftAlone) {
            problems.append(FileReason(left));
        }
        const qm::common::BatchReport report =
            qm::common::SummarizeBatch(run.batch.results, run.plan->items.size());
        for (const qm::common::BatchResult &failure : report.problems) {
            problems.append(FileReason(failure));
        }
        if (run.plan->lost > 0) {
            problems.append(LostFilesText(run.plan->lost));
        }
    }
    // Checked outside the plan branch, as is the journal error below, so both are reported with or
    // without a plan.
    if (!run.batch.refused.isEmpty()) {
        problems.append(QCoreApplication::translate("UndoQuestion", "Nothing was written: %1.")
                            .arg(run.batch.refused));
    }
    if (!run.batch.journalError.isEmpty()) {
        problems.append(run.batch.journalError);
    }
    if (problems.isEmpty()) {
        return {};
    }
    // The plan is tested before its kind is read; a run without one gets the heading about tags.
    const bool names = run.plan && run.plan->kind == qm::undo::RecordKindId::Rename;
    return (names ? QCoreApplication::translate("UndoQuestion",
                                                "Some files did not get their old names back:")
                  : QCoreApplication::translate("UndoQuestion",
                                                "Some files did not get their old tags back:")) +
           u'\n' + problems.join(u'\n');
}

bool UndoLastSave(qm::undo::SaveJournal &journal, CReelcapctrl &tagCtrl, MessageSink &messages,
                  const qm::undo::UndoProgress &progress, QHash<QString, QString> *renamed)
{
    const QString caption = QStringLiteral("Quillmark");
    // Journal files that could not be used are named with every answer.
    const auto withSkipped = [](const QString &text, const qm::undo::UndoRun &run) {
        return run.skipped.isEmpty() ? text
                                     : text + QStringLiteral("\n\n") + run.skipped.join(u'\n');
    };
    // The plan is dereferenced unchecked, so this callback relies on being called only with a run
    // that has one.
    const qm::undo::UndoConfirm confirm = [&](const qm::undo::UndoRun &planned) {
        const QString question = withSkipped(UndoQuestion(*planned.plan), planned);
        if (planned.plan->items.isEmpty()) {
            // Nothing to answer: the undo is kept all the same.
            messages.Show(question, caption, MessageIcon::Information);
            return true;
        }
        return messages.Ask(question, caption);
    };
    qm::undo::UndoRequest request;
    request.options = UndoOptions();
    const qm::undo::UndoFlowResult result =
        qm::undo::RunUndoFlow(journal, request, tagCtrl, confirm, progress);
    if (result.step == qm::undo::UndoStep::NothingToUndo) {
        messages.Show(withSkipped(result.run.error, result.run), caption, MessageIcon::Information);
    }
    // A step other than Written leaves `renamed` untouched, and only NothingToUndo has shown a
    // message after the flow.
    if (result.step != qm::undo::UndoStep::Written) {
        return false;
    }
    // Replaces whatever the caller's map held; the plan's items are paired with the batch results
    // to tell which renames took place.
    if (renamed != nullptr && result.run.plan) {
        *renamed = RenamedPaths(result.run.plan->items, result.run.batch.results);
    }
    if (const QString report = UndoReport(result.run); !report.isEmpty()) {
        messages.Show(report, caption, MessageIcon::Warning);
    }
    // True even after a warning: other files may have been written, so the window still has to
    // read the tags again.
    return true;
}

} // namespace qm::browser
