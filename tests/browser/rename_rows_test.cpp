// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/rename_rows.h"

#include "common/core/progress_sink.h"
#include "common/core/rename_step.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "undo/core/journaled_batch.h"
#include "undo/core/record_kind.h"
#include "undo/core/save_journal.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qm::common::BatchItem;
using qm::common::BatchOutcome;
using qm::common::BatchResult;

// A planned rename of /v/`from` to /v/`to` (empty: a tag item), refused when `refusal` is set.
BatchItem Planned(const char *from, const char *to, const char *refusal = "")
{
    // `path` and `renameTo` are full paths, so a test compares exactly what the batch would be
    // given. An empty `to` leaves `renameTo` unset, and the tests below tell a tag item from a
    // rename by that.
    BatchItem item;
    item.path = QStringLiteral("/v/") + QString::fromUtf8(from);
    if (*to != '\0') {
        item.renameTo = QStringLiteral("/v/") + QString::fromUtf8(to);
    }
    item.refusal = QString::fromUtf8(refusal);
    return item;
}

// The result is keyed by the item's old path, whatever the outcome, since that is the name a
// caller still holds when the batch has run.
BatchResult Result(const BatchItem &item, BatchOutcome outcome, const char *reason = "")
{
    return BatchResult{item.path, outcome, QString::fromUtf8(reason), {}};
}

// The tests pick these by index, so the order matters: 0 and 3 are real renames, 1 already has its
// new name and 2 is refused. The upper-case extension of the last one must survive into the row.
const QList<BatchItem> kPlanned = {
    Planned("a.avi", "Holiday.avi"),
    Planned("b.avi", "b.avi"),
    Planned("c.avi", "", "Holiday.avi exists"),
    Planned("d.AVI", "Work 01.AVI"),
};

TEST(RenameRows, ShowEachFilesNewNameAndHandOnlyTheRenamesToTheBatch)
{
    const QList<qm::browser::RenameRow> rows = qm::browser::RenameRows(kPlanned);
    // The last member is true just for the rows that lead to a rename. The second row has a name
    // but false, because old and new name are equal; the refused row has no new name and carries
    // its reason instead.
    const QList<qm::browser::RenameRow> expected = {
        {QStringLiteral("/v/a.avi"), QStringLiteral("Holiday.avi"), QString(), true},
        {QStringLiteral("/v/b.avi"), QStringLiteral("b.avi"), QString(), false},
        {QStringLiteral("/v/c.avi"), QString(), QStringLiteral("Holiday.avi exists"), false},
        {QStringLiteral("/v/d.AVI"), QStringLiteral("Work 01.AVI"), QString(), true},
    };
    EXPECT_EQ(rows, expected);

    // The file that keeps its name and the refused one are left out: the report names the
    // refused one, and a batch item of it would be journaled for nothing.
    const QList<BatchItem> items = qm::browser::RenameBatchItems(kPlanned);
    // An assertion rather than an expectation, because the next lines index the list and must not
    // run on a shorter one.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], kPlanned[0]);
    EXPECT_EQ(items[1], kPlanned[3]);
}

TEST(RenameRows, RenamedPathsAreTheFilesTheBatchRenamed)
{
    const QList<BatchItem> items = {Planned("a.avi", "x.avi"), Planned("b.avi", "y.avi"),
                                    Planned("c.avi", "z.avi"), Planned("d.avi", "")};
    // b.avi was changed by another program, c.avi was refused, d.avi is a tag write: only
    // a.avi has a new name. Results come in item order.
    const QList<BatchResult> results = {Result(items[0], BatchOutcome::Written),
                                        Result(items[1], BatchOutcome::ChangedSinceRead, "x"),
                                        Result(items[2], BatchOutcome::Refused, "y"),
                                        Result(items[3], BatchOutcome::Written)};
    // Being written is not enough to get an entry: d.avi is `Written` too, but has no `renameTo`.
    // Keys and values are full paths, so equal names in different folders stay apart.
    const QHash<QString, QString> renamed = qm::browser::RenamedPaths(items, results);
    EXPECT_EQ(renamed,
              (QHash<QString, QString>{{QStringLiteral("/v/a.avi"), QStringLiteral("/v/x.avi")}}));
}

TEST(RenameRows, TheSelectionFollowsTheFilesToTheirNewNames)
{
    // One entry lies in the folder the cases ask about and one outside it, so a lookup by bare
    // file name would show up as a wrong answer in the second case.
    const QHash<QString, QString> renamed = {
        {QStringLiteral("/v/b.avi"), QStringLiteral("/v/a2.avi")},
        {QStringLiteral("/w/d.avi"), QStringLiteral("/w/e.avi")},
    };
    struct Case
    {
        const char *name;
        QStringList selected;
        QStringList followed;
    };
    // With the folder /v/, "b.avi" is looked up as /v/b.avi and becomes "a2.avi" in the same
    // place, though that sorts before "a.avi" no more than it did. "d.avi" becomes /v/d.avi, which
    // is no key, and so keeps its name.
    const Case cases[] = {
        {"renamed and not renamed keep their order",
         {QStringLiteral("a.avi"), QStringLiteral("b.avi")},
         {QStringLiteral("a.avi"), QStringLiteral("a2.avi")}},
        {"another folder's rename is not this one's",
         {QStringLiteral("d.avi")},
         {QStringLiteral("d.avi")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qm::browser::FollowRenames(c.selected, QStringLiteral("/v/"), renamed),
                  c.followed);
    }
}

// Whichever way a renaming goes (the batch, its undo, the redo), the names that batch gave
// are what the list's selection follows.
TEST(RenameRows, TheSelectionFollowsARenamingItsUndoAndItsRedo)
{
    const qm::test::TempFolder temp;
    // The slash belongs to the folder text, because names are appended to it directly here and in
    // the checks at the end.
    const QString folder = QString::fromStdString(temp.Path().string()) + u'/';
    QStringList paths;
    for (const auto &[name, title] :
         {std::pair{"a.avi", "Holiday"}, std::pair{"b.avi", "Work"}, std::pair{"c.avi", ""}}) {
        qm::test::AviRecipe recipe;
        if (*title != '\0') {
            // The terminating NUL is added as a character of the string, so that it counts towards
            // the size of the value stored in the file.
            recipe.info.emplace_back("INAM", std::string(title) + '\0');
        }
        paths.append(folder + QLatin1StringView(name));
        qm::test::WriteFileBytes((temp / name), qm::test::BuildAvi(recipe));
    }
    CReelcapctrl tagCtrl;
    QTemporaryDir journalFolder;
    qm::undo::SaveJournal journal{journalFolder.path()};
    QList<qm::common::FileRead> reads;
    // The reads are collected in the order of `paths`, since `PlanRenames` gets the two lists side
    // by side.
    for (const QString &path : paths) {
        reads.append(qm::common::ReadFile(tagCtrl, path));
    }
    // The title alone makes the new name and the extension stays: "Holiday" turns a.avi into
    // Holiday.avi.
    const qm::editor::RenameTemplate tmpl{QStringLiteral("{Title}")};
    const QList<BatchItem> items =
        qm::browser::RenameBatchItems(qm::browser::PlanRenames(paths, reads, tmpl, tagCtrl.Ops()));
    ASSERT_EQ(items.size(), 2); // c.avi has no title: its name would be empty
    qm::common::RenameStep step(tagCtrl.Ops());
    NoProgress none;
    // The undo and redo below run from the same `journal`, so this batch has to be written through
    // it and not applied directly.
    const qm::undo::JournaledBatch batch = qm::undo::ApplyJournaledBatch(
        journal, {qm::undo::BatchKind::Rename, qm::browser::RenameSummary(tmpl), 0}, items, step,
        qm::undo::FindRecordKind(qm::undo::RecordKindId::Rename), tagCtrl, none);

    const QStringList before = {QStringLiteral("a.avi"), QStringLiteral("b.avi"),
                                QStringLiteral("c.avi")};
    const QStringList after = {QStringLiteral("Holiday.avi"), QStringLiteral("Work.avi"),
                               QStringLiteral("c.avi")};
    // c.avi was not among the items, so it has no entry in the renamed paths and passes through
    // under its own name.
    QStringList selected =
        qm::browser::FollowRenames(before, folder, qm::browser::RenamedPaths(items, batch.results));
    EXPECT_EQ(selected, after);
    // The order counts: the redo needs the undo before it, and `selected` is carried from one
    // round to the next, going from the new names to the old ones and back.
    for (const auto &[direction, names] : {std::pair{qm::undo::UndoDirection::Undo, before},
                                           std::pair{qm::undo::UndoDirection::Redo, after}}) {
        const qm::undo::UndoRun run =
            qm::undo::RunUndo(journal, direction, 0, false, tagCtrl, none);
        ASSERT_TRUE(run.plan.has_value()) << run.error.toStdString();
        // The items of the run's own plan are used, not those of the first batch: in the undo they
        // lead from Holiday.avi to a.avi, the other way round.
        selected = qm::browser::FollowRenames(
            selected, folder, qm::browser::RenamedPaths(run.plan->items, run.batch.results));
        EXPECT_EQ(selected, names);
        // The names are also checked on disk, so a selection that follows a renaming which did not
        // happen cannot pass.
        for (const QString &name : names) {
            EXPECT_TRUE(QFile::exists(folder + name)) << name.toStdString();
        }
    }
}

TEST(RenameRows, TheReportNamesEveryFileThatKeepsItsName)
{
    qm::common::BatchReport report;
    // The batch report is still empty here, so the text comes from the plan alone, from the
    // refused c.avi. A plan with just the rename of a.avi gives no text.
    EXPECT_FALSE(qm::browser::RenameReport(kPlanned, report).isEmpty());
    EXPECT_TRUE(qm::browser::RenameReport({kPlanned[0]}, report).isEmpty());

    report.problems = {Result(kPlanned[0], BatchOutcome::ChangedSinceRead,
                              "The file was changed since it was read.")};
    report.notReached = 2;
    // Refusals known from the plan come first, then the problems of the batch, then the count of
    // files not reached. b.avi has no line, as its planned name is the one it has.
    EXPECT_EQ(qm::browser::RenameReport(kPlanned, report).toStdString(),
              "These files keep their old names:\n"
              "c.avi: Holiday.avi exists\n"
              "a.avi: The file was changed since it was read.\n"
              "2 files were not reached: the renaming was stopped.");
}

} // namespace
