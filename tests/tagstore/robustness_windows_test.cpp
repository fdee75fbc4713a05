// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// File-system behaviour that differs between platforms, through the tag component's public
// face: names outside ASCII, a rewrite that replaces a file another program holds open,
// write protection, and on Windows drive letters, both separators and names in another case.
// The same tests run natively and, cross-built, under wine.
#include "tagstore/avi_reader.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <iostream>

namespace qm::tagstore {
namespace {

using namespace std::string_literals;

std::string Fixture(bool room)
{
    test::AviRecipe recipe;
    recipe.info = {{"INAM", "old\0"s}, {"ISFT", "x\0"s}};
    recipe.junkAfterInfo = room ? 200 : 0;
    return test::BuildAvi(recipe);
}

std::filesystem::path U8(const char8_t *text)
{
    return std::filesystem::path(text);
}

/// Writes a title through `name` and reads it back through `readAs` with a fresh component.
void WriteAndReadBack(const std::filesystem::path &name, const std::filesystem::path &readAs,
                      const std::u16string &title)
{
    {
        CReelcapctrl ctrl;
        ctrl.FileName(name);
        ASSERT_EQ(ctrl.GetTitle(), u"old") << ctrl.LastError();
        ASSERT_TRUE(ctrl.SetTags(title, u"", u"", u"", u"", u"", false)) << ctrl.LastError();
    }
    CReelcapctrl fresh;
    fresh.FileName(readAs);
    EXPECT_EQ(fresh.GetTitle(), title) << fresh.LastError();
}

TEST(PlatformFiles, NamesOutsideAscii)
{
    test::TempFolder folder;
    const auto sub = folder.Path() / U8(u8"Vidéos Видео 映画 🎬");
    std::filesystem::create_directory(sub);
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room ? "in place" : "rewrite");
        const auto path = sub / U8(u8"clip ünï 名前 😀.avi");
        test::WriteFileBytes(path, Fixture(room));
        WriteAndReadBack(path, path, u"Grüße 世界 😀");
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(sub))
            names.push_back(
                reinterpret_cast<const char *>(entry.path().filename().u8string().c_str()));
        EXPECT_EQ(names, std::vector<std::string>{
                             reinterpret_cast<const char *>(u8"clip ünï 名前 😀.avi")});
        std::filesystem::remove(path);
    }
}

// A rewrite puts its new file over the old one by a rename. Another program reading the file
// at that moment must not lose it: either the rename works, or the write is refused and the
// file stays as it was.
TEST(PlatformFiles, RewriteOverAFileAnotherProgramHasOpen)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string before = Fixture(false);
    test::WriteFileBytes(path, before);
    std::ifstream reader(path, std::ios::binary);
    ASSERT_TRUE(reader.is_open());

    CReelcapctrl ctrl;
    ctrl.FileName(path);
    const bool written = ctrl.SetTags(u"new title", u"", u"", u"", u"", u"", false);
    reader.close();
    if (written) {
        EXPECT_EQ(ctrl.LastStatus(), TagStatus::Rewritten);
        EXPECT_EQ(ReadAviTags(SystemFileOps(), path).tags[Field::Title], u"new title");
    } else {
        EXPECT_FALSE(FileWasChanged(ctrl.LastStatus()));
        EXPECT_FALSE(ctrl.LastError().empty());
        EXPECT_EQ(test::ReadFileBytes(path), before);
    }
    std::cout << "rewrite while another reader holds the file: "
              << (written ? "replaced" : ctrl.LastError()) << "\n";
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"clip.avi"});
}

TEST(PlatformFiles, WriteProtectedFileIsRefused)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string before = Fixture(true);
    test::WriteFileBytes(path, before);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    CReelcapctrl ctrl;
    ctrl.FileName(path);
    EXPECT_FALSE(ctrl.SetTags(u"new", u"", u"", u"", u"", u"", false));
    EXPECT_EQ(ctrl.LastStatus(), TagStatus::ReadOnly);
    EXPECT_EQ(test::ReadFileBytes(path), before);
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// A rename without replacing and a second name never take the place of a file the new name
// holds; where the file system has no such call, they say so and change nothing.
TEST(PlatformFiles, RenamesAndLinksNeverReplace)
{
    test::TempFolder folder;
    FileOps &ops = SystemFileOps();
    const std::string mine = Fixture(true);
    const std::string theirs = Fixture(false);
    test::WriteFileBytes(folder / "a.avi", mine);
    test::WriteFileBytes(folder / "taken.avi", theirs);
    const auto unsupported = std::make_error_code(std::errc::operation_not_supported);
    const auto exists = std::make_error_code(std::errc::file_exists);
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "link" : "rename");
        const std::error_code onto =
            link ? ops.Link(folder / "a.avi", folder / "taken.avi")
                 : ops.RenameNoReplace(folder / "a.avi", folder / "taken.avi");
        EXPECT_TRUE(onto == exists || onto == unsupported) << onto.message();
        EXPECT_EQ(test::ReadFileBytes(folder / "a.avi"), mine);
        EXPECT_EQ(test::ReadFileBytes(folder / "taken.avi"), theirs);
    }
    const std::error_code moved = ops.RenameNoReplace(folder / "a.avi", folder / "b.avi");
    EXPECT_TRUE(!moved || moved == unsupported) << moved.message();
    const auto name = moved ? folder / "a.avi" : folder / "b.avi";
    const std::error_code linked = ops.Link(name, folder / "c.avi");
    EXPECT_TRUE(!linked || linked == unsupported) << linked.message();
    std::cout << "rename without replacing: " << (moved ? moved.message() : "supported")
              << "; second names: " << (linked ? linked.message() : "supported") << "\n";
    if (!linked) {
        FileInfo first;
        FileInfo second;
        ASSERT_FALSE(ops.StatPath(name, first));
        ASSERT_FALSE(ops.StatPath(folder / "c.avi", second));
        EXPECT_EQ(first.inode, second.inode);
        EXPECT_EQ(second.linkCount, 2U);
    }
    EXPECT_EQ(test::ReadFileBytes(name), mine);
}

#ifdef _WIN32
TEST(WindowsFiles, DriveLettersSeparatorsAndCase)
{
    test::TempFolder folder;
    const auto path = folder / "Clip.avi";
    const std::wstring native = path.wstring();
    ASSERT_GE(native.size(), 3U);
    ASSERT_EQ(native[1], L':') << "a temporary folder with a drive letter";
    std::wstring forward = native;
    std::replace(forward.begin(), forward.end(), L'\\', L'/');
    std::wstring upper = native;
    for (wchar_t &c : upper)
        c = static_cast<wchar_t>(::towupper(c));

    for (const bool room : {true, false}) {
        SCOPED_TRACE(room ? "in place" : "rewrite");
        test::WriteFileBytes(path, Fixture(room));
        // Written through the forward-slash form, read through the upper-case one.
        WriteAndReadBack(std::filesystem::path(forward), std::filesystem::path(upper),
                         room ? u"in place" : u"rewritten");
        // Still one file, under the name it had.
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Clip.avi"});
    }
    // A write through another case of the name.
    test::WriteFileBytes(path, Fixture(false));
    WriteAndReadBack(std::filesystem::path(upper), path, u"through CLIP.AVI");
    std::cout << "after a rewrite through the upper-case name the folder holds: "
              << folder.Entries().front() << "\n";
    EXPECT_EQ(folder.Entries().size(), 1U);
}
#endif

} // namespace
} // namespace qm::tagstore
