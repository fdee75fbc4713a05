// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/rename_rows.h"

#include "editor/core/rename_plan.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace qm::browser {

namespace {

// Plans a batch rename, shows it, and carries its outcome back to the file list. The full plan
// from PlanRenames, refused files included, feeds the preview rows, the batch and the final
// report; RenameBatchItems cuts it down to the real renames. After the batch, RenamedPaths must
// get the very items that were run, as results match them by index, and FollowRenames applies its
// map to a list of names. This test for a real rename is shared by both steps, so they agree on
// what counts.
bool Renames(const qm::common::BatchItem &item)
{
    return item.refusal.isEmpty() && !item.renameTo.isEmpty() && item.renameTo != item.path;
}

QString NameReason(const QString &path, const QString &reason)
{
    // One arg() call fills both places, so a file name that contains "%2" is shown as it is.
    return QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), reason);
}

} // namespace

QList<qm::common::BatchItem> PlanRenames(const QStringList &paths,
                                         const QList<qm::common::FileRead> &reads,
                                         const qm::editor::RenameTemplate &tmpl,
                                         qm::tagstore::FileOps &ops)
{
    QList<qm::common::BatchItem> items;
    items.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        qm::common::FileRead read;
        if (i < reads.size()) {
            read = reads[i];
        } else {
            read.error =
                QCoreApplication::translate("RenameRows", "The file's tags were not read.");
        }
        // Each file is planned under its index in `paths`, even when its read is missing, so one
        // failure does not shift the place of the files after it.
        items.append(qm::editor::PlanRename(read, paths[i], int(i), tmpl));
    }
    // Runs once all names are planned, because a clash between two files shows only in the
    // complete list.
    qm::editor::CheckRenameTargets(items, ops);
    return items;
}

QList<RenameRow> RenameRows(const QList<qm::common::BatchItem> &planned)
{
    QList<RenameRow> rows;
    rows.reserve(planned.size());
    for (const qm::common::BatchItem &item : planned) {
        RenameRow row;
        row.path = item.path;
        row.refusal = item.refusal;
        // A refused row keeps its empty name and false `changes`. Without a refusal, an empty
        // renameTo means the file keeps its path.
        if (row.refusal.isEmpty()) {
            const QString to = item.renameTo.isEmpty() ? item.path : item.renameTo;
            row.newName = QFileInfo(to).fileName();
            row.changes = to != item.path;
        }
        rows.append(row);
    }
    return rows;
}

QList<qm::common::BatchItem> RenameBatchItems(const QList<qm::common::BatchItem> &planned)
{
    QList<qm::common::BatchItem> items;
    for (const qm::common::BatchItem &item : planned) {
        if (Renames(item)) {
            items.append(item);
        }
    }
    return items;
}

QString RenameSummary(const qm::editor::RenameTemplate &tmpl)
{
    return QStringLiteral("rename to \"%1\"").arg(tmpl.text);
}

QHash<QString, QString> RenamedPaths(const QList<qm::common::BatchItem> &items,
                                     const QList<qm::common::BatchResult> &results)
{
    QHash<QString, QString> renamed;
    for (qsizetype i = 0; i < results.size() && i < items.size(); ++i) {
        const qm::common::BatchItem &item = items[i];
        // A written result alone is not enough: an item may have been written without a rename,
        // and it must not enter the map.
        if (results[i].outcome == qm::common::BatchOutcome::Written && Renames(item)) {
            renamed.insert(item.path, item.renameTo);
        }
    }
    return renamed;
}

QStringList FollowRenames(const QStringList &names, const QString &folder,
                          const QHash<QString, QString> &renamed)
{
    QStringList followed;
    for (const QString &name : names) {
        // The map's keys are full paths, so `folder` must be spelled as in the batch, closing "/"
        // included, or no name is found.
        const auto found = renamed.constFind(folder + name);
        if (found == renamed.constEnd()) {
            followed.append(name);
        } else if (found->startsWith(folder) && !found->sliced(folder.size()).contains(u'/')) {
            // With folder "/v/", a file now at "/v/b.avi" becomes "b.avi"; one at "/w/b.avi" or
            // "/v/old/b.avi" fails the test above and is dropped.
            followed.append(found->sliced(folder.size()));
        }
    }
    return followed;
}

QString RenameReport(const QList<qm::common::BatchItem> &planned,
                     const qm::common::BatchReport &report)
{
    QStringList problems;
    // Refusals are read from the full plan because RenameBatchItems kept those files out of the
    // batch, so the batch's own report cannot name them.
    for (const qm::common::BatchItem &item : planned) {
        if (!item.refusal.isEmpty()) {
            problems.append(NameReason(item.path, item.refusal));
        }
    }
    for (const qm::common::BatchResult &result : report.problems) {
        problems.append(NameReason(result.path, result.reason));
    }
    // Files that were not reached are given as a number in the locale's digits, not by name.
    if (report.notReached > 0) {
        //: The user stopped the renaming before these files.
        problems.append(
            report.notReached == 1
                ? QCoreApplication::translate("RenameRows",
                                              "1 file was not reached: the renaming was stopped.")
                : QCoreApplication::translate(
                      "RenameRows", "%1 files were not reached: the renaming was stopped.")
                      .arg(QLocale().toString(report.notReached)));
    }
    if (problems.isEmpty()) {
        return {};
    }
    return QCoreApplication::translate("RenameRows", "These files keep their old names:") + u'\n' +
           problems.join(u'\n');
}

} // namespace qm::browser
