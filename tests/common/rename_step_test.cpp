// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/rename_step.h"

#include "tagstore/avi_reader.h"
#include "tests/support/avi_builder.h"
#include "tests/support/avi_fault_ops.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace qm::common {
namespace {

using qm::tagstore::TagStamp;
using qm::test::ReadFileBytes;
using qm::test::TempFolder;
using qm::test::WriteFileBytes;

QString Q(const std::filesystem::path &path)
{
    return QString::fromStdU16String(path.u16string());
}

std::string Avi(const std::string &title)
{
    qm::test::AviRecipe recipe;
    recipe.info = {{"INAM", title + '\0'}};
    return qm::test::BuildAvi(recipe);
}

// The file at `name` in `folder`, planned to take the name `to`, with the stamp a read of it
// sees now.
BatchItem Planned(const TempFolder &folder, const std::string &name, const std::string &to,
                  const std::string &via = {})
{
    BatchItem item;
    item.path = Q(folder / name);
    item.renameTo = Q(folder / to);
    item.renameVia = via.empty() ? QString() : Q(folder / via);
    const qm::tagstore::ReadResult read =
        qm::tagstore::ReadAviTags(qm::tagstore::SystemFileOps(), folder / name);
    EXPECT_TRUE(qm::tagstore::Succeeded(read.status));
    item.stamp = read.stamp;
    return item;
}

// How the file system at hand renames: in one step without replacing, by a link and a
// removal, or neither (then nothing is renamed).
enum class Way
{
    NoReplace,
    LinkAndRemove,
    Neither,
};

struct MoveCase
{
    const char *name;
    Way way;
    bool targetTaken;
    BatchOutcome outcome;
    std::vector<std::string> entries;
    const char *reasonHas; ///< a part of the reason; empty when there is none

    friend void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.name; }
};

class RenameStepMoveTest : public testing::TestWithParam<MoveCase>
{};

// Whichever way the name changes, a file the new name holds is never replaced, and the media
// and tags travel with the name unchanged.
TEST_P(RenameStepMoveTest, RenamesWithoutReplacing)
{
    const MoveCase &c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder / "a.avi", Avi("mine"));
    if (c.targetTaken) {
        WriteFileBytes(folder / "b.avi", Avi("theirs"));
    }
    const std::string mine = ReadFileBytes(folder / "a.avi");
    const std::string theirs = c.targetTaken ? ReadFileBytes(folder / "b.avi") : std::string();
    qm::test::FaultyFileOps ops(qm::tagstore::SystemFileOps());
    ops.Supports(c.way == Way::NoReplace, c.way != Way::Neither);
    RenameStep step(ops);
    const BatchItem item = Planned(folder, "a.avi", "b.avi");

    const StepDone done = step.Do(item, item.stamp, true);

    EXPECT_FALSE(done.busy);
    EXPECT_EQ(done.result.path, item.path);
    EXPECT_EQ(done.result.outcome, c.outcome) << done.result.reason.toStdString();
    EXPECT_NE(done.result.reason.indexOf(QString::fromUtf8(c.reasonHas)), -1)
        << done.result.reason.toStdString();
    EXPECT_EQ(folder.Entries(), c.entries);
    const bool renamed = c.outcome == BatchOutcome::Written;
    EXPECT_EQ(ReadFileBytes(folder / (renamed ? "b.avi" : "a.avi")), mine);
    if (c.targetTaken) {
        EXPECT_EQ(ReadFileBytes(folder / "b.avi"), theirs);
    }
    // A rename keeps the stamp: a later write that expects it finds the file unchanged.
    EXPECT_EQ(done.result.stamp, renamed ? item.stamp : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RenameStepMoveTest,
    testing::Values(
        MoveCase{"NoReplace", Way::NoReplace, false, BatchOutcome::Written, {"b.avi"}, ""},
        MoveCase{"NoReplaceOntoAFile",
                 Way::NoReplace,
                 true,
                 BatchOutcome::Refused,
                 {"a.avi", "b.avi"},
                 "b.avi"},
        MoveCase{"LinkAndRemove", Way::LinkAndRemove, false, BatchOutcome::Written, {"b.avi"}, ""},
        MoveCase{"LinkOntoAFile",
                 Way::LinkAndRemove,
                 true,
                 BatchOutcome::Refused,
                 {"a.avi", "b.avi"},
                 "b.avi"},
        MoveCase{"Neither", Way::Neither, false, BatchOutcome::Refused, {"a.avi"}, "file system"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RenameStepTest, ALinkIsMadeAndFlushedBeforeTheOldNameGoes)
{
    TempFolder folder;
    WriteFileBytes(folder / "a.avi", Avi("mine"));
    qm::test::FaultyFileOps ops(qm::tagstore::SystemFileOps());
    ops.Supports(false, true);
    const BatchItem item = Planned(folder, "a.avi", "b.avi");
    ops.FailAt(0);
    EXPECT_EQ(RenameStep(ops).Do(item, item.stamp, true).result.outcome, BatchOutcome::Written);
    // Asked without replacing, then linked; the folder flushed, and only then the old name gone.
    const std::string &kinds = ops.Kinds();
    const std::size_t link = kinds.find('L');
    ASSERT_NE(link, std::string::npos) << kinds;
    EXPECT_LT(kinds.find('N'), link) << kinds;
    EXPECT_EQ(kinds.substr(link, 3), "LD.") << kinds;
}

TEST(RenameStepTest, AChangeOfLetterCaseGoesThroughTheFreeName)
{
    TempFolder folder;
    WriteFileBytes(folder / "clip.avi", Avi("mine"));
    const std::string mine = ReadFileBytes(folder / "clip.avi");
    for (const Way way : {Way::NoReplace, Way::LinkAndRemove}) {
        SCOPED_TRACE(static_cast<int>(way));
        const bool toUpper = way == Way::NoReplace;
        const std::string from = toUpper ? "clip.avi" : "CLIP.avi";
        const std::string to = toUpper ? "CLIP.avi" : "clip.avi";
        qm::test::FaultyFileOps ops(qm::tagstore::SystemFileOps());
        ops.Supports(way == Way::NoReplace, true);
        const BatchItem item = Planned(folder, from, to, ".clip.avi.qmrename");
        const StepDone done = RenameStep(ops).Do(item, item.stamp, true);
        EXPECT_EQ(done.result.outcome, BatchOutcome::Written) << done.result.reason.toStdString();
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{to});
        EXPECT_EQ(ReadFileBytes(folder / to), mine);
    }
}

// A file whose new name is already a second name of it (a rename by link and removal that
// was cut off in between) only loses its old name, whichever of the two it is asked to keep.
TEST(RenameStepTest, ASecondNameLeftByACutRenameIsRemoved)
{
    TempFolder folder;
    WriteFileBytes(folder / "a.avi", Avi("mine"));
    const std::string mine = ReadFileBytes(folder / "a.avi");
    ASSERT_EQ(::link((folder / "a.avi").c_str(), (folder / "b.avi").c_str()), 0);
    const BatchItem item = Planned(folder, "b.avi", "a.avi");
    const StepDone done = RenameStep(qm::tagstore::SystemFileOps()).Do(item, item.stamp, true);
    EXPECT_EQ(done.result.outcome, BatchOutcome::Written) << done.result.reason.toStdString();
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"a.avi"});
    struct stat st
    {};
    ASSERT_EQ(::stat((folder / "a.avi").c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1U);
    EXPECT_EQ(ReadFileBytes(folder / "a.avi"), mine);
}

TEST(RenameStepTest, AFileNotAsPlannedIsNotRenamed)
{
    TempFolder folder;
    WriteFileBytes(folder / "a.avi", Avi("mine"));
    BatchItem item = Planned(folder, "a.avi", "b.avi");
    RenameStep step(qm::tagstore::SystemFileOps());

    // Another program wrote it after the plan read it.
    WriteFileBytes(folder / "a.avi", Avi("theirs"));
    StepDone done = step.Do(item, item.stamp, true);
    EXPECT_EQ(done.result.outcome, BatchOutcome::ChangedSinceRead);
    EXPECT_NE(done.result.reason.indexOf(QStringLiteral("changed")), -1);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"a.avi"});

    // Another file now has its name.
    item = Planned(folder, "a.avi", "b.avi");
    ASSERT_EQ(::rename((folder / "a.avi").c_str(), (folder / "old.avi").c_str()), 0);
    WriteFileBytes(folder / "a.avi", ReadFileBytes(folder / "old.avi"));
    done = step.Do(item, item.stamp, true);
    EXPECT_EQ(done.result.outcome, BatchOutcome::ChangedSinceRead);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"a.avi", "old.avi"}));

    // The name leads nowhere.
    item.path = Q(folder / "gone.avi");
    done = step.Do(item, item.stamp, true);
    EXPECT_EQ(done.result.outcome, BatchOutcome::Refused);
    EXPECT_FALSE(done.result.reason.isEmpty());

    // A name it already has.
    item = Planned(folder, "a.avi", "a.avi");
    done = step.Do(item, item.stamp, true);
    EXPECT_EQ(done.result.outcome, BatchOutcome::Unchanged);
    EXPECT_EQ(done.result.stamp, item.stamp);
}

TEST(RenameStepTest, AFileHeldByAnotherOfOursIsBusyOrWaitedFor)
{
    TempFolder folder;
    WriteFileBytes(folder / "a.avi", Avi("mine"));
    const BatchItem item = Planned(folder, "a.avi", "b.avi");
    qm::tagstore::FileOps &ops = qm::tagstore::SystemFileOps();
    qm::tagstore::ScopedFile held(ops);
    ASSERT_FALSE(ops.Open(folder / "a.avi", qm::tagstore::OpenMode::Read, held.Handle()));
    ASSERT_FALSE(ops.Lock(held.Get(), qm::tagstore::LockKind::Shared, {}));

    RenameStep step(ops);
    const StepDone busy = step.Do(item, item.stamp, false);
    EXPECT_TRUE(busy.busy);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"a.avi"});

    held.Reset();
    const StepDone done = step.Do(item, item.stamp, true);
    EXPECT_EQ(done.result.outcome, BatchOutcome::Written);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"b.avi"});
}

// Without a planned stamp, the step still reports the stamp the file has under its new name.
TEST(RenameStepTest, AnItemWithoutAStampGetsTheFilesStamp)
{
    TempFolder folder;
    WriteFileBytes(folder / "a.avi", Avi("mine"));
    const BatchItem item = Planned(folder, "a.avi", "b.avi");
    const StepDone done = RenameStep(qm::tagstore::SystemFileOps()).Do(item, std::nullopt, true);
    EXPECT_EQ(done.result.outcome, BatchOutcome::Written);
    EXPECT_EQ(done.result.stamp, item.stamp);
}

// The name is the folder's: a file that may not be written (a write-protected clip) is
// renamed all the same, under a lock taken for reading.
TEST(RenameStepTest, AFileThatMayNotBeWrittenIsRenamed)
{
    TempFolder folder;
    WriteFileBytes(folder / "a.avi", Avi("mine"));
    const BatchItem item = Planned(folder, "a.avi", "b.avi");
    qm::test::FaultyFileOps ops(qm::tagstore::SystemFileOps());
    ops.FailAt(1, std::errc::permission_denied); // the open for writing
    const StepDone done = RenameStep(ops).Do(item, item.stamp, true);
    EXPECT_EQ(done.result.outcome, BatchOutcome::Written) << done.result.reason.toStdString();
    EXPECT_TRUE(std::filesystem::exists(folder / "b.avi"));
    EXPECT_FALSE(std::filesystem::exists(folder / "a.avi"));
    EXPECT_EQ(ReadFileBytes(folder / "b.avi"), Avi("mine"));
}

} // namespace
} // namespace qm::common
