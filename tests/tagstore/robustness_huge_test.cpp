// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Extended AVI files past 4 GiB, made in a moment as sparse files: the tags read with a
// handful of small reads, and a write either keeps every absolute offset valid (ffmpeg still
// decodes the first and the last frame, identically) or is refused and leaves the file alone.
#include "tagstore/avi_index.h"
#include "tagstore/avi_reader.h"
#include "tagstore/avi_writer.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/avi_fault_ops.h"
#include "tests/tagstore/robustness_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>

namespace qm::tagstore {
namespace {

constexpr std::uint64_t kFourGiB = std::uint64_t{1} << 32;
/// One idx1 entry, two super index entries, one entry in each of the two standard indexes.
constexpr std::uint64_t kIndexEntries = 5;

/// What ffmpeg decodes: one line with the checksum of each frame.
std::string FrameChecksums(const std::filesystem::path &path)
{
    const test::ToolRun run = test::RunTool("ffmpeg -v error -i " + test::Quoted(path) +
                                            " -map 0:v -f framemd5 - 2>&1 | grep -v '^#'");
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

std::string FfprobeTitle(const std::filesystem::path &path)
{
    return test::RunTool("ffprobe -v error -show_entries format_tags=title -of "
                         "default=nw=1:nk=1 " +
                         test::Quoted(path))
        .output;
}

/// Every index entry of the file resolves to a chunk of its stream.
void ExpectIndexesResolve(const std::filesystem::path &path, std::uint64_t expectedEntries)
{
    FileOps &ops = SystemFileOps();
    ScopedFile file(ops);
    ASSERT_FALSE(ops.Open(path, OpenMode::Read, file.Handle()));
    FileInfo info;
    ASSERT_FALSE(ops.Stat(file.Get(), info));
    std::error_code ec;
    const ChunkMap map = ReadChunkMap(ops, file.Get(), info.size, ec);
    const IndexScan scan = ScanIndexes(ops, file.Get(), map, 0, ec);
    EXPECT_FALSE(ec);
    EXPECT_EQ(scan.problem, qm::tagstore::TagDetail::None);
    EXPECT_EQ(scan.entries, expectedEntries);
}

class HugeFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::HaveTool("ffmpeg"))
            GTEST_SKIP() << "ffmpeg is not installed";
    }

    void Make(bool infoWithRoom)
    {
        test::SparseAviRecipe recipe;
        recipe.infoWithRoom = infoWithRoom;
        m_size = test::WriteSparseAvi(m_path, recipe);
        ASSERT_GT(m_size, kFourGiB + (std::uint64_t{100} << 20));
        m_frames = FrameChecksums(m_path);
        ASSERT_EQ(std::count(m_frames.begin(), m_frames.end(), '\n'), 2) << m_frames;
    }

    test::TempFolder m_folder;
    std::filesystem::path m_path = m_folder / "huge.avi";
    std::uint64_t m_size = 0;
    std::string m_frames;
};

TEST_F(HugeFileTest, TagsReadWithAFewSmallReads)
{
    Make(true);
    test::FaultyFileOps counting(SystemFileOps());
    CReelcapctrl ctrl(counting);
    ctrl.FileName(m_path);
    EXPECT_EQ(ctrl.GetTitle(), u"old title");
    EXPECT_EQ(ctrl.LastStatus(), TagStatus::Read);
    // The movi lists are skipped by their sizes: nothing near the 4 GiB of media is read.
    EXPECT_LT(counting.Count(), 64U);
    ExpectIndexesResolve(m_path, kIndexEntries);
}

TEST_F(HugeFileTest, InPlaceWriteKeepsEveryOffset)
{
    Make(true);
    CReelcapctrl ctrl;
    ctrl.FileName(m_path);
    ASSERT_TRUE(ctrl.SetTags(u"past four gigabytes", u"me", u"", u"", u"", u"", false))
        << ctrl.LastError();
    EXPECT_EQ(ctrl.LastStatus(), TagStatus::WrittenInPlace);
    EXPECT_EQ(std::filesystem::file_size(m_path), m_size);
    EXPECT_EQ(FfprobeTitle(m_path), "past four gigabytes\n");
    EXPECT_EQ(FrameChecksums(m_path), m_frames);
    ExpectIndexesResolve(m_path, kIndexEntries);
    EXPECT_EQ(m_folder.Entries(), std::vector<std::string>{"huge.avi"});
}

// Free space beside the list that adds up to more than 4 GiB cannot take the list in place
// and cannot become one chunk: the write is refused before anything is written or created.
TEST(HugeRegionTest, JunkPastFourGiBBesideTheListIsRefused)
{
    test::AviRecipe recipe;
    recipe.info = {{"INAM", std::string("ab\0", 3)}};
    const std::string small = test::BuildAvi(recipe);
    const std::size_t movi = small.find("movi") - 8;
    // The list and three JUNK chunks of 1.5 GiB each between it and movi, as a sparse file;
    // a RIFF size of 0 (an unfinished file) lets the walk reach past 4 GiB.
    std::string head = small.substr(0, movi);
    head.replace(4, 4, std::string(4, '\0'));
    constexpr std::uint32_t kJunk = 0x60000000;
    test::TempFolder folder;
    const auto path = folder / "huge.avi";
    {
        std::ofstream out(path, std::ios::binary);
        out << head;
        std::uint64_t at = head.size();
        for (int i = 0; i < 3; ++i) {
            out.seekp(static_cast<std::streamoff>(at));
            out << "JUNK"
                << std::string{char(kJunk & 0xFF), char((kJunk >> 8) & 0xFF),
                               char((kJunk >> 16) & 0xFF), char(kJunk >> 24)};
            at += 8 + kJunk;
        }
        out.seekp(static_cast<std::streamoff>(at));
        out << small.substr(movi);
        ASSERT_TRUE(out.good());
    }
    const auto size = std::filesystem::file_size(path);
    ASSERT_GT(size, kFourGiB);
    test::FaultyFileOps ops(SystemFileOps());
    ops.FailAt(0);
    TagSet tags;
    tags.values[0] = std::u16string(200, u'x');
    const WriteResult result = WriteAviTags(ops, path, tags);
    // Only an unfinished RIFF reaches past 4 GiB, so that is the reason given.
    EXPECT_EQ(result.status, TagStatus::Streamed) << qm::tagstore::Describe(result);
    EXPECT_EQ(ops.Kinds().find('W'), std::string::npos) << ops.Kinds();
    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"huge.avi"});
}

// Without room for the tags the whole file must be copied: 4 GiB really written. That either
// works, with every 64-bit offset moved, or is refused (for example for lack of space) with a
// reason and the file untouched.
TEST_F(HugeFileTest, RewriteMovesEveryOffsetOrIsRefused)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a 4 GiB copy is pure I/O; the build without sanitizers runs it";
#endif
    Make(false);
    const std::uint64_t blocksBefore = std::filesystem::space(m_folder.Path()).available;
    CReelcapctrl ctrl;
    ctrl.FileName(m_path);
    const bool written = ctrl.SetTags(u"rewritten", u"", u"", u"", u"", u"", false);
    EXPECT_EQ(m_folder.Entries(), std::vector<std::string>{"huge.avi"});
    if (!written) {
        EXPECT_FALSE(FileWasChanged(ctrl.LastStatus()));
        EXPECT_FALSE(ctrl.LastError().empty());
        EXPECT_EQ(std::filesystem::file_size(m_path), m_size);
        EXPECT_EQ(FrameChecksums(m_path), m_frames);
        std::cout << "rewrite refused: " << ctrl.LastError() << " (free " << (blocksBefore >> 20)
                  << " MiB)\n";
        return;
    }
    EXPECT_EQ(ctrl.LastStatus(), TagStatus::Rewritten);
    EXPECT_GT(std::filesystem::file_size(m_path), m_size);
    EXPECT_EQ(FfprobeTitle(m_path), "rewritten\n");
    EXPECT_EQ(FrameChecksums(m_path), m_frames);
    ExpectIndexesResolve(m_path, kIndexEntries);
}

} // namespace
} // namespace qm::tagstore
