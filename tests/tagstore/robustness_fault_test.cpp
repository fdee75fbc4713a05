// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Faults under the tag component's file operations, beyond one failed call: from the n-th
// operation on every call fails (a disk that went away or filled up), for every n of each
// write path. The outcome must be what the component reports: the old file byte for byte when
// it says nothing changed, the new tags when it says it wrote them, and when even putting the
// old bytes back failed, a sound file with the media intact and every tag old or new. What
// CReelcapctrl shows afterwards is what the disk holds, never a remembered value.
#include "tagstore/avi_reader.h"
#include "tagstore/avi_writer.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

#include <iostream>

namespace qm::tagstore {
namespace {

using namespace std::string_literals;
using test::AviRecipe;
using test::Idx1Kind;
using test::InfoPlace;

/// Passes calls on until the n-th; that one and every later one fail (writes torn in half).
class DyingFileOps final : public FileOps
{
public:
    explicit DyingFileOps(FileOps &inner) : m_inner(inner) {}

    void DieAt(std::uint64_t n)
    {
        m_dieAt = n;
        m_count = 0;
    }
    std::uint64_t Count() const { return m_count; }

    std::error_code Open(const std::filesystem::path &p, OpenMode m, FileHandle &h) override
    {
        return Dead() ? Fault() : m_inner.Open(p, m, h);
    }
    void Close(FileHandle h) override
    {
        (void)Dead();
        m_inner.Close(h);
    }
    std::error_code Lock(FileHandle h, LockKind k, const LockWaitStop &stop) override
    {
        return Dead() ? Fault() : m_inner.Lock(h, k, stop);
    }
    std::error_code TryLock(FileHandle h, LockKind k) override
    {
        return Dead() ? Fault() : m_inner.TryLock(h, k);
    }
    std::error_code Stat(FileHandle h, FileInfo &i) override
    {
        return Dead() ? Fault() : m_inner.Stat(h, i);
    }
    std::error_code StatPath(const std::filesystem::path &p, FileInfo &i) override
    {
        return Dead() ? Fault() : m_inner.StatPath(p, i);
    }
    std::error_code ReadAt(FileHandle h, std::uint64_t o, void *b, std::size_t n,
                           std::size_t &got) override
    {
        return Dead() ? Fault() : m_inner.ReadAt(h, o, b, n, got);
    }
    std::error_code WriteAt(FileHandle h, std::uint64_t o, const void *b, std::size_t n) override
    {
        if (Dead()) {
            // Torn in half, unless it lies inside one sector: that lands whole or not at all.
            if (n > 0 && o / 512 != (o + n - 1) / 512)
                (void)m_inner.WriteAt(h, o, b, n / 2);
            return Fault();
        }
        return m_inner.WriteAt(h, o, b, n);
    }
    std::error_code Flush(FileHandle h) override { return Dead() ? Fault() : m_inner.Flush(h); }
    std::error_code Truncate(FileHandle h, std::uint64_t s) override
    {
        return Dead() ? Fault() : m_inner.Truncate(h, s);
    }
    std::error_code CopyOwnership(FileHandle h, FileHandle f, const FileInfo &l) override
    {
        return Dead() ? Fault() : m_inner.CopyOwnership(h, f, l);
    }
    std::error_code Rename(const std::filesystem::path &f, const std::filesystem::path &t) override
    {
        return Dead() ? Fault() : m_inner.Rename(f, t);
    }
    std::error_code Remove(const std::filesystem::path &p) override
    {
        return Dead() ? Fault() : m_inner.Remove(p);
    }
    std::error_code FlushFolder(const std::filesystem::path &f) override
    {
        return Dead() ? Fault() : m_inner.FlushFolder(f);
    }
    std::error_code FreeSpace(const std::filesystem::path &f, std::uint64_t &b) override
    {
        return Dead() ? Fault() : m_inner.FreeSpace(f, b);
    }
    std::error_code ResolveLinks(const std::filesystem::path &p, std::filesystem::path &r) override
    {
        return Dead() ? Fault() : m_inner.ResolveLinks(p, r);
    }

private:
    bool Dead() { return ++m_count >= m_dieAt && m_dieAt != 0; }
    static std::error_code Fault() { return std::make_error_code(std::errc::no_space_on_device); }

    FileOps &m_inner;
    std::uint64_t m_dieAt = 0;
    std::uint64_t m_count = 0;
};

AviRecipe Recipe(std::vector<std::pair<std::string, std::string>> info, std::uint32_t junk,
                 InfoPlace place, Idx1Kind idx1 = Idx1Kind::Relative)
{
    AviRecipe recipe;
    recipe.info = std::move(info);
    recipe.junkAfterInfo = junk;
    recipe.infoPlace = place;
    recipe.idx1 = idx1;
    return recipe;
}

struct PathCase
{
    const char *name;
    AviRecipe recipe;
    TagStatus clean; ///< what the write does without faults
};

void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.name;
}

const PathCase kPaths[] = {
    {"InPlace", Recipe({{"INAM", "old\0"s}, {"ISFT", "x\0"s}}, 128, InfoPlace::AfterHdrl),
     TagStatus::WrittenInPlace},
    {"NewListInFreeSpace", Recipe({}, 300, InfoPlace::None), TagStatus::WrittenInPlace},
    {"ListAtTheEndMovesForward", Recipe({{"INAM", "h\0"s}}, 200, InfoPlace::AfterIdx1),
     TagStatus::WrittenInPlace},
    {"GrowthAtTheEnd", Recipe({{"INAM", "h\0"s}}, 0, InfoPlace::AfterIdx1, Idx1Kind::Absolute),
     TagStatus::Rewritten},
    {"Rewrite", Recipe({{"INAM", "ab\0"s}}, 0, InfoPlace::AfterHdrl, Idx1Kind::Absolute),
     TagStatus::Rewritten},
};

class DyingDiskTest : public testing::TestWithParam<PathCase>
{};

TEST_P(DyingDiskTest, OutcomeIsWhatWasReported)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string before = test::BuildAvi(GetParam().recipe);
    const std::vector<std::u16string> tags = {
        u"a new and longer title", u"someone", u"", u"", u"", u""};
    DyingFileOps ops(SystemFileOps());

    test::WriteFileBytes(path, before);
    {
        CReelcapctrl ctrl(ops);
        ctrl.FileName(path);
        ASSERT_TRUE(ctrl.SetTags(tags[0], tags[1], u"", u"", u"", u"", false)) << ctrl.LastError();
        ASSERT_EQ(ctrl.LastStatus(), GetParam().clean);
    }
    const std::uint64_t operations = ops.Count();

    int old = 0, renewed = 0, partly = 0, leftovers = 0;
    test::WriteFileBytes(path, before);
    const TagSet oldTags = ReadAviTags(SystemFileOps(), path).tags;
    for (std::uint64_t n = 1; n <= operations; ++n) {
        SCOPED_TRACE("every operation fails from number " + std::to_string(n) + " on");
        test::WriteFileBytes(path, before);
        CReelcapctrl ctrl(ops);
        ctrl.FileName(path);
        ops.DieAt(0);
        ASSERT_EQ(ctrl.GetTitle(), GetParam().recipe.info.empty() ? u"" : ctrl.GetTitle());
        ops.DieAt(n);
        const bool written = ctrl.SetTags(tags[0], tags[1], u"", u"", u"", u"", false);
        const TagStatus status = ctrl.LastStatus();
        ops.DieAt(0);

        const std::string now = test::ReadFileBytes(path);
        const ReadResult read = ReadAviTags(SystemFileOps(), path);
        if (written) {
            ++renewed;
            EXPECT_TRUE(FileWasChanged(status));
            EXPECT_EQ(read.tags[Field::Title], tags[0]);
        } else if (status == TagStatus::WriteFailedPartly) {
            // Undoing failed as well: the file is sound and every tag old or new.
            ++partly;
            EXPECT_EQ(read.status, TagStatus::Read) << qm::tagstore::Describe(read);
            EXPECT_TRUE(read.tags[Field::Title] == tags[0] ||
                        read.tags[Field::Title] == oldTags[Field::Title]);
            EXPECT_TRUE(read.tags[Field::Author] == tags[1] ||
                        read.tags[Field::Author] == oldTags[Field::Author]);
        } else {
            ++old;
            EXPECT_FALSE(FileWasChanged(status)) << DescribeStatus(status);
            EXPECT_EQ(now, before) << DescribeStatus(status);
        }
        EXPECT_EQ(test::MediaChunks(now), test::MediaChunks(before));
        // The component shows what is on the disk now, not what it remembered or meant to write.
        EXPECT_EQ(ctrl.GetTitle(), read.tags[Field::Title]);
        for (const std::string &name : folder.Entries()) {
            if (name != "clip.avi") {
                // Only possible when removing the temporary file failed as well.
                ++leftovers;
                std::filesystem::remove(folder / name);
            }
        }
    }
    std::cout << GetParam().name << ": " << operations << " fault points; old file " << old
              << ", new tags " << renewed << ", partly undone, every tag old or new " << partly
              << ", temporary files left " << leftovers << "\n";
}

INSTANTIATE_TEST_SUITE_P(WritePaths, DyingDiskTest, testing::ValuesIn(kPaths),
                         [](const auto &info) { return std::string(info.param.name); });

// A list inside hdrl and another one at the top level: the later one wins per id, so the
// title reads "outer". While the old lists are hidden one by one, the earlier list must never
// be the only one left to show a title the user cleared.
TEST(DyingDiskOrderTest, ListsAreHiddenWithoutShowingAnEarlierValue)
{
    AviRecipe recipe = Recipe({{"INAM", "inner\0"s}}, 400, InfoPlace::InsideHdrl);
    recipe.strlJunk = 0;
    std::string before = test::BuildAvi(recipe);
    const std::string junk("JUNK\x90\x01\0\0", 8);
    const std::size_t at = before.find(junk);
    ASSERT_NE(at, std::string::npos);
    const std::string outer = test::RiffChunk("LIST", "INFO" + test::RiffChunk("INAM", "outer\0"s) +
                                                          test::RiffChunk("ICMT", "c\0"s));
    const std::string split = outer + "JUNK" + std::string("\x6c\x01\0\0", 4);
    before.replace(at, split.size(), split);

    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    test::WriteFileBytes(path, before);
    const TagSet oldTags = ReadAviTags(SystemFileOps(), path).tags;
    ASSERT_EQ(oldTags[Field::Title], u"outer");

    DyingFileOps ops(SystemFileOps());
    for (std::uint64_t n = 1;; ++n) {
        SCOPED_TRACE("every operation fails from number " + std::to_string(n) + " on");
        test::WriteFileBytes(path, before);
        CReelcapctrl ctrl(ops);
        ctrl.FileName(path);
        ops.DieAt(n);
        const bool written = ctrl.SetTags(u"", u"someone", u"", u"", u"", u"c", false);
        ops.DieAt(0);
        const ReadResult read = ReadAviTags(SystemFileOps(), path);
        EXPECT_EQ(read.status, TagStatus::Read) << qm::tagstore::Describe(read);
        EXPECT_TRUE(read.tags[Field::Title].empty() || read.tags[Field::Title] == u"outer")
            << DescribeStatus(ctrl.LastStatus());
        EXPECT_EQ(read.tags[Field::Comment], u"c");
        if (written)
            break;
    }
}

} // namespace
} // namespace qm::tagstore
