// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "table/gui/export_tags.h"

#include "common/core/app_services.h"
#include "common/core/avi_name.h"
#include "common/core/message_sink.h"
#include "common/core/throttled_progress.h"
#include "common/gui/progress_wnd.h"
#include "table/core/table_export.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace qm::table {

namespace {

/// Names at most this many unreadable files in a message; the rest are counted.
constexpr qsizetype kNamedFailures = 10;

// Each failure starts with its own newline, so the result can be appended straight to a sentence,
// and an empty list gives an empty text. With 13 failures the text holds ten names and then "and 3
// more"; with exactly ten there is no closing count.
QString FailureList(const QList<ExportFailure> &failures)
{
    QString list;
    for (qsizetype i = 0; i < failures.size() && i < kNamedFailures; ++i) {
        list += QStringLiteral("\n%1: %2")
                    .arg(QFileInfo(failures[i].path).fileName(), failures[i].reason);
    }
    if (failures.size() > kNamedFailures) {
        list += u'\n' + QCoreApplication::translate("ExportTags", "and %1 more")
                            .arg(failures.size() - kNamedFailures);
    }
    return list;
}

} // namespace

bool ExportTags(QWidget *parent, const AppServices &services, const QStringList &paths)
{
    const QString caption = QStringLiteral("Quillmark");
    QFileDialog dialog(parent, QCoreApplication::translate("ExportTags", "Export Tags"),
                       services.folderPath,
                       QCoreApplication::translate("ExportTags", "CSV tables (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("tags.csv"));
    // Cancelling is no failure to report: the function returns false without a message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    const QString target = dialog.selectedFiles().first();
    // The default suffix is added only to a name that has none, so a typed "clip.avi" arrives here
    // unchanged. The test comes before any tags are read and before the target is opened.
    if (qm::common::IsAviName(target)) {
        services.messages.Show(
            QCoreApplication::translate("ExportTags",
                                        "\"%1\" is the name of a video; the table was not saved. "
                                        "Choose a name ending in .csv.")
                .arg(QFileInfo(target).fileName()),
            caption, MessageIcon::Warning);
        return false;
    }

    ExportRows exported;
    {
        // The braces end the progress window's life before any of the message boxes below appears.
        // `progress` is built on `window` and declared after it, so it is destroyed first.
        CProgressWnd window(parent);
        window.Create();
        qm::common::ThrottledProgress progress(window);
        // The rows depend on the folder of the table, which is why the target has to be chosen
        // before the files are read.
        exported = ReadExportRows(services.tagCtrl, paths, QFileInfo(target).absolutePath(),
                                  progress, true);
    }
    if (exported.rows.isEmpty()) {
        services.messages.Show(
            QCoreApplication::translate("ExportTags",
                                        "The tags of the selected files cannot be read; the table "
                                        "was not saved.") +
                FailureList(exported.failures),
            caption, MessageIcon::Error);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(). An earlier
    // table of the same name therefore survives a failed open, a short write or a failed commit,
    // since returning without a commit discards the new data.
    QSaveFile file(target);
    const QByteArray table = CsvTable(exported.rows);
    if (!file.open(QIODevice::WriteOnly) || file.write(table) != table.size() || !file.commit()) {
        services.messages.Show(
            QCoreApplication::translate("ExportTags", "The table cannot be saved to \"%1\":\n%2")
                .arg(target, file.errorString()),
            caption, MessageIcon::Error);
        return false;
    }
    // A partial export still counts as saved: the warning names what was left out and the result
    // stays true.
    if (!exported.failures.isEmpty()) {
        services.messages.Show(
            QCoreApplication::translate("ExportTags",
                                        "The table was saved without the files whose tags cannot "
                                        "be read:") +
                FailureList(exported.failures),
            caption, MessageIcon::Warning);
    }
    return true;
}

} // namespace qm::table
