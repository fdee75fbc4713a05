// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/path_text.h"
#include "common/core/rename_step.h"
#include "tagstore/avi_reader.h"
#include "tests/support/avi_fault_ops.h"
#include "tests/undo/undo_fixture.h"
#include "undo/core/record_kind.h"
#include "undo/core/undo_plan.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qm::undo {
namespace {

using common::BatchItem;
using common::BatchOutcome;
using test::UndoFixture;

// Each file of the fixture, planned to take the name `prefix` + its name (or `to`, when given,
// name for name). The stamps are the plan's reads.
QList<BatchItem> PlanRenames(const UndoFixture &f, const QString &prefix,
                             const QStringList &to = {})
{
    QList<BatchItem> items;
    for (qsizetype i = 0; i < f.files.size(); ++i) {
        BatchItem item;
        item.path = f.files[i];
        item.position = int(i);
        const QString name = item.path.section(u'/', -1);
        item.renameTo =
            item.path.section(u'/', 0, -2) + u'/' + (to.isEmpty() ? prefix + name : to[i]);
        const tagstore::ReadResult read =
            tagstore::ReadAviTags(tagstore::SystemFileOps(), ToStdPath(item.path));
        EXPECT_TRUE(tagstore::Succeeded(read.status));
        item.stamp = read.stamp;
        items.append(item);
    }
    return items;
}

JournaledBatch Rename(UndoFixture &f, const QList<BatchItem> &items, CReelcapctrl &tagCtrl)
{
    common::RenameStep step(tagCtrl.Ops());
    return ApplyJournaledBatch(f.journal, {BatchKind::Rename, QStringLiteral("rename"), 0}, items,
                               step, FindRecordKind(RecordKindId::Rename), tagCtrl, f.progress,
                               f.options);
}

// Every name in the folder but the journal's, with the bytes it holds.
std::map<std::string, std::string> Contents(const test::TempFolder &folder)
{
    std::map<std::string, std::string> contents;
    for (const std::string &name : folder.Entries()) {
        if (name != "journal") {
            contents[name] = test::ReadFileBytes(folder / name);
        }
    }
    return contents;
}

UndoState StateOfNewest(UndoFixture &f, qint64 id)
{
    QString error;
    const JournalScan scan = f.journal.Scan(error, JournalDetail::Counts);
    return StateOf(scan, id);
}

TEST(RenameJournalTest, ARenameIsJournaledUndoneAndRedone)
{
    UndoFixture f;
    const std::map<std::string, std::string> before = Contents(f.folder);
    const JournaledBatch renamed = Rename(f, PlanRenames(f, QStringLiteral("new-")), f.tagCtrl);
    ASSERT_TRUE(renamed.refused.isEmpty()) << renamed.refused.toStdString();
    ASSERT_EQ(renamed.results.size(), 3);
    std::map<std::string, std::string> after;
    for (const auto &[name, bytes] : before) {
        after["new-" + name] = bytes;
    }
    EXPECT_EQ(Contents(f.folder), after);

    QString error;
    JournalScan scan = f.journal.Scan(error, JournalDetail::Full);
    ASSERT_EQ(scan.batches.size(), 1);
    EXPECT_EQ(scan.batches[0].info.kind, BatchKind::Rename);
    const JournalFile &first = scan.batches[0].files[0];
    EXPECT_EQ(first.kind, RecordKindId::Rename);
    EXPECT_EQ(first.path, f.files[0]);
    EXPECT_TRUE(first.renameTo.endsWith(QStringLiteral("/new-a.avi")));
    EXPECT_EQ(History(scan).first().state, UndoState::Done);

    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(undo.plan->target.id, renamed.id);
    EXPECT_EQ(undo.plan->kind, RecordKindId::Rename);
    EXPECT_EQ(undo.plan->items.size(), 3);
    EXPECT_TRUE(undo.plan->leftAlone.isEmpty());
    EXPECT_EQ(Contents(f.folder), before);
    EXPECT_EQ(StateOfNewest(f, renamed.id), UndoState::Undone);
    scan = f.journal.Scan(error, JournalDetail::Counts);
    EXPECT_FALSE(scan.batches.last().info.summary.isEmpty());

    const UndoRun redo = f.Run(UndoDirection::Redo);
    ASSERT_TRUE(redo.plan) << redo.error.toStdString();
    EXPECT_EQ(redo.plan->items.size(), 3);
    EXPECT_EQ(Contents(f.folder), after);
    EXPECT_EQ(StateOfNewest(f, renamed.id), UndoState::Done);

    // A second undo finds the files as the redo left them.
    ASSERT_TRUE(f.Run(UndoDirection::Undo).plan);
    EXPECT_EQ(Contents(f.folder), before);
}

// An undo renames back each file that still has its new name; one that lost it is named, and
// one whose old name another file took keeps its new name.
TEST(RenameJournalTest, AnUndoNamesTheFilesItCannotRenameBack)
{
    UndoFixture f;
    const std::string b = test::ReadFileBytes(f.folder / "b.avi");
    const std::string c = test::ReadFileBytes(f.folder / "c.avi");
    const JournaledBatch renamed = Rename(f, PlanRenames(f, QStringLiteral("new-")), f.tagCtrl);
    ASSERT_EQ(renamed.results.size(), 3);
    ASSERT_EQ(::rename((f.folder / "new-a.avi").c_str(), (f.folder / "moved.avi").c_str()), 0);
    test::WriteFileBytes(f.folder / "b.avi", "another file");

    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    ASSERT_EQ(undo.plan->leftAlone.size(), 1);
    EXPECT_EQ(undo.plan->leftAlone[0].path, f.files[0]);
    EXPECT_NE(undo.plan->leftAlone[0].reason.indexOf(QStringLiteral("new-a.avi")), -1);
    ASSERT_EQ(undo.batch.results.size(), 2);
    EXPECT_EQ(undo.batch.results[0].outcome, BatchOutcome::Refused);
    EXPECT_NE(undo.batch.results[0].reason.indexOf(QStringLiteral("b.avi")), -1);
    EXPECT_EQ(undo.batch.results[1].outcome, BatchOutcome::Written);
    EXPECT_EQ(test::ReadFileBytes(f.folder / "new-b.avi"), b);
    EXPECT_EQ(test::ReadFileBytes(f.folder / "b.avi"), "another file");
    EXPECT_EQ(test::ReadFileBytes(f.folder / "c.avi"), c);
    EXPECT_EQ(f.folder.Entries(),
              (std::vector<std::string>{"b.avi", "c.avi", "journal", "moved.avi", "new-b.avi"}));
}

// A change of letter case alone goes through its free name, which the journal keeps, and back.
TEST(RenameJournalTest, AChangeOfCaseAloneIsUndone)
{
    UndoFixture f;
    const std::map<std::string, std::string> before = Contents(f.folder);
    QList<BatchItem> items = PlanRenames(
        f, {}, {QStringLiteral("A.avi"), QStringLiteral("B.avi"), QStringLiteral("C.avi")});
    for (BatchItem &item : items) {
        item.renameVia = item.path + QStringLiteral(".qmcase");
    }
    const JournaledBatch renamed = Rename(f, items, f.tagCtrl);
    ASSERT_EQ(renamed.results.size(), 3);
    EXPECT_EQ(f.folder.Entries(), (std::vector<std::string>{"A.avi", "B.avi", "C.avi", "journal"}));
    QString error;
    const JournalScan scan = f.journal.Scan(error, JournalDetail::Full);
    EXPECT_EQ(scan.batches[0].files[0].renameVia, items[0].renameVia);

    ASSERT_TRUE(f.Run(UndoDirection::Undo).plan);
    EXPECT_EQ(Contents(f.folder), before);
}

// A tag batch whose file was renamed since names the file as missing; once the rename is
// undone, its undo gives the file its old tags back.
TEST(RenameJournalTest, AnOlderTagBatchOfARenamedFileNamesItMissing)
{
    UndoFixture f;
    const std::vector<std::string> lists = f.Lists();
    const JournaledBatch save = f.Save(QStringLiteral("New "));
    ASSERT_EQ(save.results.size(), 3);
    const QList<BatchItem> items = PlanRenames(f, QStringLiteral("new-"));
    const JournaledBatch renamed = Rename(f, {items[0]}, f.tagCtrl);
    ASSERT_EQ(renamed.results.size(), 1);

    const UndoRun dryRun = f.Run(UndoDirection::Undo, save.id, true);
    ASSERT_TRUE(dryRun.plan) << dryRun.error.toStdString();
    ASSERT_EQ(dryRun.plan->leftAlone.size(), 1);
    EXPECT_EQ(dryRun.plan->leftAlone[0].path, f.files[0]);
    EXPECT_NE(dryRun.plan->leftAlone[0].reason.indexOf(QStringLiteral("not exist")), -1)
        << dryRun.plan->leftAlone[0].reason.toStdString();
    EXPECT_EQ(dryRun.plan->items.size(), 2);

    // The rename taken back first (the newest batch), the tag batch's undo finds the file as it
    // left it: the rename did not change the state its stamp shows.
    UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(undo.plan->target.id, renamed.id);
    undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(undo.plan->target.id, save.id);
    EXPECT_TRUE(undo.plan->leftAlone.isEmpty());
    EXPECT_EQ(undo.plan->items.size(), 3);
    EXPECT_EQ(f.Lists(), lists);
}

// Where a kill falls in a journaled rename of many files.
struct KillCase
{
    const char *name;
    bool links;     ///< the file system renames only by link and removal
    int eighth;     ///< killed at this many eighths of the batch's calls; 0: see afterLink
    bool afterLink; ///< killed between the link and the removal of the old name, half way

    friend void PrintTo(const KillCase &c, std::ostream *os) { *os << c.name; }
};

class RenameKillTest : public testing::TestWithParam<KillCase>
{};

constexpr int kKillFiles = 300;

// The calls a whole rename of the clips makes, one letter each (FaultyFileOps::Kinds()), in a
// folder of its own.
std::string CallsOfWholeRename(bool links)
{
    UndoFixture f;
    f.UseClips(kKillFiles, 0);
    const QList<BatchItem> items = PlanRenames(f, QStringLiteral("new-"));
    test::FaultyFileOps ops(tagstore::SystemFileOps());
    ops.Supports(!links, true);
    CReelcapctrl tagCtrl(ops);
    ops.FailAt(0);
    const JournaledBatch renamed = Rename(f, items, tagCtrl);
    EXPECT_EQ(std::count_if(renamed.results.cbegin(), renamed.results.cend(),
                            [](const common::BatchResult &result) {
                                return result.outcome == BatchOutcome::Written;
                            }),
              kKillFiles);
    EXPECT_EQ(std::count(ops.Kinds().cbegin(), ops.Kinds().cend(), 'L'), links ? kKillFiles : 0);
    return ops.Kinds();
}

// The names of each file in the folder (the journal's left out), by inode.
std::map<ino_t, std::vector<std::string>> NamesByInode(const test::TempFolder &folder)
{
    std::map<ino_t, std::vector<std::string>> names;
    for (const std::string &name : folder.Entries()) {
        struct stat st
        {};
        if (name != "journal" && ::stat((folder / name).c_str(), &st) == 0) {
            names[st.st_ino].push_back(name);
        }
    }
    return names;
}

// However a kill cuts the batch short, each file is left under its old name or its new one
// (or, cut between link and removal, under both), and an undo gives every file back its one
// old name and its bytes.
TEST_P(RenameKillTest, EveryFileIsLeftOnceAndUndoneWhole)
{
    const KillCase &c = GetParam();
    const std::string calls = CallsOfWholeRename(c.links);
    std::uint64_t killAt = calls.size() * std::uint64_t(c.eighth) / 8;
    if (c.afterLink) {
        // Before the call after the link of the middle file: the folder's flush.
        std::size_t at = 0;
        for (int link = 0; link <= kKillFiles / 2; ++link) {
            at = calls.find('L', link == 0 ? 0 : at + 1);
        }
        ASSERT_NE(at, std::string::npos);
        killAt = at + 2;
    }
    ASSERT_GT(killAt, 0U);
    ASSERT_LT(killAt, calls.size());

    UndoFixture f;
    f.UseClips(kKillFiles, 0);
    const std::map<std::string, std::string> before = Contents(f.folder);
    const std::map<ino_t, std::vector<std::string>> inodes = NamesByInode(f.folder);
    const QList<BatchItem> items = PlanRenames(f, QStringLiteral("new-"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::FaultyFileOps ops(tagstore::SystemFileOps());
        ops.Supports(!c.links, true);
        CReelcapctrl tagCtrl(ops);
        ops.KillAt(killAt);
        Rename(f, items, tagCtrl);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const std::map<ino_t, std::vector<std::string>> left = NamesByInode(f.folder);
    ASSERT_EQ(left.size(), inodes.size());
    int twice = 0;
    for (const auto &[inode, names] : left) {
        ASSERT_TRUE(inodes.contains(inode));
        const std::string &old = inodes.at(inode).front();
        for (const std::string &name : names) {
            EXPECT_TRUE(name == old || name == "new-" + old) << name;
        }
        twice += names.size() == 2 ? 1 : 0;
    }
    EXPECT_EQ(twice, c.afterLink ? 1 : 0);

    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_TRUE(undo.plan->leftAlone.isEmpty());
    EXPECT_EQ(NamesByInode(f.folder), inodes);
    EXPECT_EQ(Contents(f.folder), before);
}

INSTANTIATE_TEST_SUITE_P(Kills, RenameKillTest,
                         testing::Values(KillCase{"FirstEighth", false, 1, false},
                                         KillCase{"SecondEighth", false, 2, false},
                                         KillCase{"ThirdEighth", false, 3, false},
                                         KillCase{"Half", false, 4, false},
                                         KillCase{"FifthEighth", false, 5, false},
                                         KillCase{"SixthEighth", false, 6, false},
                                         KillCase{"LastEighth", false, 7, false},
                                         KillCase{"LinksFirstQuarter", true, 2, false},
                                         KillCase{"LinksThreeQuarters", true, 6, false},
                                         KillCase{"LinksBetweenLinkAndRemoval", true, 0, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace qm::undo
