// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/reelcap_ctrl.h"

#include "tests/support/avi_builder.h"
#include "tests/support/avi_fault_ops.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::string_literals;

// Takes one control through a first read, a repeated selection, a write and an outside change, so
// the later steps depend on what the earlier ones left remembered.
TEST(CReelcapctrlTest, ReadsWritesWithCommentLastAndCaches)
{
    qm::test::TempFolder folder;
    const auto path = folder / "clip.avi";
    qm::test::AviRecipe recipe;
    recipe.info = {{"INAM", "Title\0"s}, {"ICMT", "Comment\0"s}, {"ISBJ", "Cat\0"s}};
    // The JUNK after the list gives the longer tags room to grow, which is what lets SetTags
    // report WrittenInPlace instead of a rewrite.
    recipe.junkAfterInfo = 500;
    qm::test::WriteFileBytes(path, qm::test::BuildAvi(recipe));

    qm::test::FaultyFileOps ops(qm::tagstore::SystemFileOps());
    CReelcapctrl ctrl(ops);
    ctrl.FileName(path);
    EXPECT_EQ(ctrl.GetTitle(), u"Title");
    EXPECT_EQ(ctrl.GetComment(), u"Comment");
    EXPECT_EQ(ctrl.GetCategory(), u"Cat");
    EXPECT_TRUE(ctrl.LastError().empty());

    // Selecting the unchanged file again does not open it again.
    const auto opens = ops.Opens();
    ctrl.FileName(path);
    // The file has no author item, so an empty value is a successful answer here. The open count
    // below shows that it came from the earlier read.
    EXPECT_EQ(ctrl.GetAuthor(), u"");
    EXPECT_EQ(ctrl.GetTitle(), u"Title");
    EXPECT_EQ(ops.Opens(), opens);

    ASSERT_TRUE(ctrl.SetTags(u"T", u"A", u"C", u"Category", u"Genre", u"Comment last", false))
        << ctrl.LastError();
    EXPECT_EQ(ctrl.LastStatus(), qm::tagstore::TagStatus::WrittenInPlace);
    qm::tagstore::TagSet expected;
    // TagSet holds the comment fourth, while SetTags takes it sixth, after category and genre.
    // Copying the argument order here would expect "Category" where the comment belongs.
    expected.values = {u"T", u"A", u"C", u"Comment last", u"Category", u"Genre"};
    EXPECT_EQ(ctrl.GetTags(), expected);

    // A change by someone else (new size and time) is seen when the file is selected again.
    recipe.info = {{"INAM", "Other\0"s}};
    qm::test::WriteFileBytes(path, qm::test::BuildAvi(recipe));
    // Moving the time five seconds ahead makes the change visible even where file times are too
    // coarse to tell two quick writes apart.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(5));
    ctrl.FileName(path);
    EXPECT_EQ(ctrl.GetTitle(), u"Other");
}

TEST(CReelcapctrlTest, UnreadableFilesGiveEmptyValuesAndAReason)
{
    qm::test::TempFolder folder;
    qm::test::WriteFileBytes(folder / "text.avi", "not a video");
    std::filesystem::create_directory(folder / "folder.avi");
    CReelcapctrl ctrl;
    // The names cover a path with nothing behind it, a file whose content is no RIFF, and a folder
    // that merely has the extension. Both the failed read and the refused write must leave a
    // reason.
    for (const char *name : {"missing.avi", "text.avi", "folder.avi"}) {
        ctrl.FileName(folder / name);
        EXPECT_EQ(ctrl.GetTitle(), u"") << name;
        EXPECT_FALSE(ctrl.LastError().empty()) << name;
        EXPECT_FALSE(ctrl.SetTags(u"t", u"", u"", u"", u"", u"", false)) << name;
        EXPECT_FALSE(ctrl.LastError().empty()) << name;
        EXPECT_FALSE(qm::tagstore::FileWasChanged(ctrl.LastStatus()));
    }
    EXPECT_EQ(qm::test::ReadFileBytes(folder / "text.avi"), "not a video");
    EXPECT_EQ(CReelcapctrl::Version(), "1.0.0");
}

TEST(CReelcapctrlTest, RestoresTheItemsItReadOnlyOverTheWriteItExpects)
{
    qm::test::TempFolder folder;
    const auto path = folder / "clip.avi";
    qm::test::AviRecipe recipe;
    // The lone byte E9 is not valid UTF-8, so the title is decoded through a fallback code page to
    // U+00E9. A restore has to bring back that very byte, not a re-encoded title.
    recipe.info = {{"ISFT", "tool\0"s}, {"INAM", "Caf\xE9\0"s}, {"ICMT", "old\0"s}};
    recipe.junkAfterInfo = 300;
    qm::test::WriteFileBytes(path, qm::test::BuildAvi(recipe));
    const std::string list = qm::test::InfoListBytes(path);

    CReelcapctrl ctrl;
    ctrl.FileName(path);
    // Holding the shared pointer keeps the old items and stamp usable after SetTags has changed
    // the file.
    const std::shared_ptr<const qm::tagstore::ReadResult> read = ctrl.Read();
    ASSERT_TRUE(read && qm::tagstore::Succeeded(read->status));
    ASSERT_TRUE(ctrl.SetTags(u"New", u"", u"", u"", u"", u"", false)) << ctrl.LastError();
    const auto written = ctrl.WrittenStamp();
    ASSERT_TRUE(written);

    // The caller names the state it expects to overwrite. read->stamp describes the file before
    // SetTags and no longer matches, so the restore is refused; the stamp taken after the write
    // does match.
    EXPECT_FALSE(ctrl.RestoreInfoItems(read->items, read->stamp));
    EXPECT_EQ(ctrl.LastStatus(), qm::tagstore::TagStatus::ChangedSinceRead);
    ASSERT_TRUE(ctrl.RestoreInfoItems(read->items, *written)) << ctrl.LastError();
    EXPECT_EQ(qm::test::InfoListBytes(path), list);
    ctrl.FileName(path);
    EXPECT_EQ(ctrl.GetTitle(), u"Caf\u00E9");
    EXPECT_EQ(ctrl.Read()->items, read->items);
}

TEST(CReelcapctrlTest, HandsOutOneReadUntilTheFileIsForgotten)
{
    qm::test::TempFolder folder;
    const auto path = folder / "clip.avi";
    qm::test::AviRecipe recipe;
    recipe.info = {{"INAM", "Title\0"s}};
    qm::test::WriteFileBytes(path, qm::test::BuildAvi(recipe));

    qm::test::FaultyFileOps ops(qm::tagstore::SystemFileOps());
    CReelcapctrl ctrl(ops);
    ctrl.FileName(path);
    const auto first = ctrl.Read();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->tags[qm::tagstore::Field::Title], u"Title");
    EXPECT_EQ(ctrl.CachedStamp(path), first->stamp);
    const auto opens = ops.Opens();
    ctrl.FileName(path);
    EXPECT_EQ(ctrl.Read(), first); // the same read, not a copy, and the file is not opened
    EXPECT_EQ(ops.Opens(), opens);

    // Forgotten, as after a write whose change a look at the name might miss: read again.
    ctrl.Forget(path);
    EXPECT_FALSE(ctrl.CachedStamp(path));
    const auto again = ctrl.Read();
    ASSERT_TRUE(again);
    // This compares pointers. Because first is still held, its memory cannot be reused, so a
    // different address proves that a new read was made.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->items, first->items);
    EXPECT_EQ(ops.Opens(), opens + 1);

    // A file that cannot be looked at gives no read at all; one that is no AVI gives its status.
    ctrl.FileName(folder / "missing.avi");
    EXPECT_FALSE(ctrl.Read());
    EXPECT_EQ(ctrl.LastStatus(), qm::tagstore::TagStatus::NotFound);
    qm::test::WriteFileBytes(folder / "text.avi", "not a video");
    ctrl.FileName(folder / "text.avi");
    const auto text = ctrl.Read();
    // Unlike the missing file, this one could be looked at, so Read() returns an object whose
    // status carries the failure. Callers have to check both the pointer and the status.
    ASSERT_TRUE(text);
    EXPECT_FALSE(qm::tagstore::Succeeded(text->status));
    EXPECT_FALSE(ctrl.GetStamp());
}

} // namespace
