// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/edit_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

// The texts are the edit dialog's, under its translation context.

namespace qm::editor {

qm::common::BatchOptions SaveOptions()
{
    qm::common::BatchOptions options;
    options.progressText = [](qsizetype number, qsizetype count) {
        const QLocale locale;
        //: The first line of the save's progress window: the file being written, of how many.
        return QCoreApplication::translate("CEditTagsDlg", "Saving tags… %1 of %2")
            .arg(locale.toString(qlonglong(number)), locale.toString(qlonglong(count)));
    };
    return options;
}

namespace {

// How far a stopped save got.
QString StoppedText(const qm::common::BatchReport &report)
{
    const QLocale locale;
    QString text = QCoreApplication::translate("CEditTagsDlg", "The save was stopped.") + u'\n' +
                   QCoreApplication::translate("CEditTagsDlg", "Files written: %1")
                       .arg(locale.toString(qlonglong(report.written)));
    if (report.unchanged > 0) {
        text += u'\n' + QCoreApplication::translate("CEditTagsDlg",
                                                    "Files that already held their values: %1")
                            .arg(locale.toString(qlonglong(report.unchanged)));
    }
    text += u'\n' + QCoreApplication::translate("CEditTagsDlg", "Files not reached: %1")
                        .arg(locale.toString(qlonglong(report.notReached)));
    return text;
}

// The files that could not be written, each with its reason.
QString FailuresText(const QList<qm::common::BatchResult> &failures)
{
    QString text = failures.size() == 1
                       ? QCoreApplication::translate("CEditTagsDlg",
                                                     "The tags of this file were not written:\n")
                       : QCoreApplication::translate(
                             "CEditTagsDlg", "The tags of these %n files were not written:\n",
                             nullptr, int(failures.size()));
    for (const qm::common::BatchResult &failure : failures) {
        text += QStringLiteral("\n%1\n    %2")
                    .arg(QDir::toNativeSeparators(failure.path), failure.reason);
    }
    return text;
}

} // namespace

QString SaveReport(const qm::common::BatchReport &report, qsizetype total)
{
    const QList<qm::common::BatchResult> &failures = report.problems;
    QString text;
    if (report.notReached > 0) {
        text = StoppedText(report);
        if (!failures.isEmpty()) {
            text += QStringLiteral("\n\n");
        }
    }
    if (!failures.isEmpty()) {
        text += FailuresText(failures);
    }
    if (report.notReached > 0) {
        //: "Start!" is the caption of the button that writes the tags: use its translation.
        text += QCoreApplication::translate("CEditTagsDlg",
                                            "\n\nPress \"Start!\" again to write the files not "
                                            "yet written, or close the window.");
        return text;
    }
    text += failures.size() < total
                ? QCoreApplication::translate("CEditTagsDlg", "\n\nThe other files were written.")
                : QString();
    //: "Start!" is the caption of the button that writes the tags: use its translation.
    text += QCoreApplication::translate("CEditTagsDlg",
                                        "\n\nCorrect the cause and press \"Start!\" again to "
                                        "write only these files, or close the window.");
    return text;
}

void NoteSaveResults(PreviewModel &model, const QList<qm::common::BatchResult> &results,
                     const QList<int> &rows)
{
    for (qsizetype i = 0; i < results.size() && i < rows.size(); ++i) {
        const qm::common::BatchResult &result = results[i];
        if (result.stamp) {
            model.Reads().ReplaceStamp(result.path, *result.stamp);
        }
        if (result.outcome == qm::common::BatchOutcome::Written ||
            result.outcome == qm::common::BatchOutcome::Unchanged) {
            model.MarkWritten(rows[i]);
        }
    }
}

bool ForgetChangedFiles(PreviewModel &model, const QList<qm::common::BatchResult> &failures)
{
    bool stale = false;
    for (const qm::common::BatchResult &failure : failures) {
        if (failure.outcome == qm::common::BatchOutcome::ChangedSinceRead) {
            model.Reads().ForgetStamp(failure.path);
            stale = true;
        }
    }
    return stale;
}

QString EditTitle(int rows, const PreviewModel::ChangeCount &count)
{
    QString title = QCoreApplication::translate("CEditTagsDlg", "Quillmark - Edit Tags");
    if (rows == 0) {
        return title;
    }
    //: Added to the window title: how many of the files a save changes, and how many of
    //: those lose a value.
    const QString counted =
        rows == 1 ? QCoreApplication::translate("CEditTagsDlg",
                                                "%1 of 1 file changes, %2 with cleared values")
                  : QCoreApplication::translate("CEditTagsDlg",
                                                "%1 of %n files change, %2 with cleared values",
                                                nullptr, rows);
    return title + QStringLiteral(" - ") + counted.arg(count.changing).arg(count.clearing);
}

} // namespace qm::editor
