// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/riff/chunk_map.h"

#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

namespace qm::tagstore {
namespace {

using test::AviRecipe;
using test::BuildAvi;

// Writes the bytes to a file and maps it through the real file operations. Broken layouts must
// show up in the map's flags, not in ec, which stands for failed I/O. The checks are EXPECT
// because ASSERT needs a function returning void. A second call in the same folder overwrites
// map.avi.
ChunkMap MapOf(const std::string &bytes, const test::TempFolder &folder)
{
    const auto path = folder / "map.avi";
    test::WriteFileBytes(path, bytes);
    FileOps &ops = SystemFileOps();
    ScopedFile file(ops);
    EXPECT_FALSE(ops.Open(path, OpenMode::Read, file.Handle()));
    std::error_code ec;
    ChunkMap map = ReadChunkMap(ops, file.Get(), bytes.size(), ec);
    EXPECT_FALSE(ec);
    return map;
}

// Overwrites four bytes in little-endian order without changing the length. The caller must make
// sure that pos + 4 lies within the string, as nothing is checked here.
void Put32(std::string &bytes, std::size_t pos, std::uint32_t value)
{
    PutLe32(bytes.data() + pos, value);
}

TEST(ChunkMapTest, MapsHeadersAndListsButNeverEntersMovi)
{
    test::TempFolder folder;
    AviRecipe recipe;
    recipe.info = {{"INAM", std::string("Hi\0", 3)}};
    recipe.junkAfterInfo = 100;
    recipe.streams = 2;
    const ChunkMap map = MapOf(BuildAvi(recipe), folder);

    ASSERT_TRUE(map.IsAvi());
    EXPECT_FALSE(map.Damaged());
    EXPECT_FALSE(map.Streamed());
    EXPECT_TRUE(map.WhollySound());
    // Chunk 0 is the RIFF itself, so its children are the top-level lists and chunks in file
    // order.
    const std::vector<int> top = map.Children(0);
    std::vector<std::string> kinds;
    for (const int i : top)
        kinds.push_back(FourCcText(map[i].id) + FourCcText(map[i].listType));
    // A chunk that is no list has a listType of 0, which turns into four NUL characters, so JUNK
    // and idx1 need them appended to compare equal.
    const std::vector<std::string> expected = {std::string("LISThdrl"), std::string("LISTINFO"),
                                               std::string("JUNK") + std::string(4, '\0'),
                                               std::string("LISTmovi"),
                                               std::string("idx1") + std::string(4, '\0')};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(map.InfoLists().size(), 1U);
    ASSERT_GE(map.FirstMovi(), 0);
    // A list's first child starts 12 bytes in, after the id, the size and the list type. With movi
    // at 1000, a chunk at 1012 would mean that the walk had gone inside.
    for (const Chunk &c : map.Chunks()) // nothing from inside movi
        EXPECT_NE(map[map.FirstMovi()].offset + 12, c.offset);
    const int hdrl = map.FindChild(0, FourCc("LIST"), FourCc("hdrl"));
    EXPECT_EQ(map.Children(hdrl).size(), 3U); // avih and two strl
}

TEST(ChunkMapTest, ExtendedFileHasSiblingRiffs)
{
    test::TempFolder folder;
    AviRecipe recipe;
    recipe.openDml = true;
    recipe.extraRiffs = 2;
    const ChunkMap map = MapOf(BuildAvi(recipe), folder);
    int riffs = 0;
    // Index -1 stands for the file level. The main RIFF and the two extra ones are siblings there,
    // which makes three.
    for (const int i : map.Children(-1))
        riffs += map[i].id == FourCc("RIFF") ? 1 : 0;
    EXPECT_EQ(riffs, 3);
    EXPECT_TRUE(map.WhollySound());
}

// One way to damage a sound file, with the flags the map must then report. The damage is a plain
// function pointer, so the lambdas in the table cannot capture anything.
struct BrokenCase
{
    const char *name;
    void (*damage)(std::string &bytes);
    bool avi;
    bool damaged;
    bool streamed;
    bool infoSound; ///< the INFO list is still on a sound path
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const BrokenCase &c, std::ostream *os)
{
    *os << c.name;
}

class ChunkMapBrokenTest : public testing::TestWithParam<BrokenCase>
{};

TEST_P(ChunkMapBrokenTest, ReadsWhatIsThereWithoutCrashing)
{
    test::TempFolder folder;
    AviRecipe recipe;
    recipe.info = {{"INAM", std::string("Hi\0", 3)}};
    recipe.junkAfterInfo = 64;
    std::string bytes = BuildAvi(recipe);
    GetParam().damage(bytes);
    const ChunkMap map = MapOf(bytes, folder);
    EXPECT_EQ(map.IsAvi(), GetParam().avi);
    EXPECT_EQ(map.Damaged(), GetParam().damaged);
    EXPECT_EQ(map.Streamed(), GetParam().streamed);
    const std::vector<int> infos = map.InfoLists();
    // The empty check must come first, since front() on an empty vector is undefined. A file cut
    // off before its INFO list therefore counts as having no sound one.
    EXPECT_EQ(!infos.empty() && map.PathSound(infos.front()), GetParam().infoSound);
}

// The fixture: RIFF(12) hdrl list at 12; INFO after it; movi later; idx1 at the end.
const BrokenCase kBroken[] = {
    {"RiffSizeZero", [](std::string &b) { Put32(b, 4, 0); }, true, false, true, true},
    {"RiffSizeUnknown", [](std::string &b) { Put32(b, 4, 0xFFFFFFFF); }, true, false, true, true},
    {"RiffSizeTooSmall", [](std::string &b) { Put32(b, 4, 200); }, true, true, true, false},
    {"TruncatedInMovi", [](std::string &b) { b.resize(b.size() - 80); }, true, true, false, true},
    {"TruncatedInHdrl", [](std::string &b) { b.resize(100); }, true, true, false, false},
    {"MoviPastEnd",
     [](std::string &b) {
         // The search finds the list type, which follows the id and the size, so the list starts 8
         // bytes earlier and its size field is at movi + 4. A match at 1000 gives a list at 992
         // and a size at 996.
         const auto movi = b.find("movi") - 8;
         Put32(b, movi + 4, 0x7FFFFFF0);
     },
     true, true, false, true},
    {"InfoPastEnd",
     [](std::string &b) {
         // Here the INFO list itself claims bytes past the end of the file, so its own path is
         // unsound. In the case above it lies before the damaged movi and stays sound.
         const auto info = b.find("INFO") - 8;
         Put32(b, info + 4, 0x7FFFFFF0);
     },
     true, true, false, false},
    {"NotAvi", [](std::string &b) { b.replace(8, 4, "WAVE"); }, false, false, false, false},
    {"NotRiff", [](std::string &b) { b.replace(0, 4, "RIFX"); }, false, false, true, false},
    {"Empty", [](std::string &b) { b.clear(); }, false, false, false, false},
    {"HeaderCutOff", [](std::string &b) { b.resize(5); }, false, true, false, false},
};

// The case name becomes part of the test name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Layouts, ChunkMapBrokenTest, testing::ValuesIn(kBroken),
                         [](const auto &info) { return std::string(info.param.name); });

struct OverrunCase
{
    const char *name;
    bool infoAfterRiff; ///< the INFO list follows the RIFF; else it sits in the RIFF after hdrl
    const char *overrunning; ///< the list type of the chunk made to claim the INFO list's bytes
};

void PrintTo(const OverrunCase &c, std::ostream *os)
{
    *os << c.name;
}

class ChunkMapOverrunTest : public testing::TestWithParam<OverrunCase>
{};

TEST_P(ChunkMapOverrunTest, AListInsideTheSpanOfAChunkThatOverranIsNoPlaceOfItsOwn)
{
    test::TempFolder folder;
    AviRecipe recipe;
    recipe.info = {{"INAM", "x"}};
    recipe.infoPlace =
        GetParam().infoAfterRiff ? test::InfoPlace::None : test::InfoPlace::AfterHdrl;
    // Without an index, no idx1 chunk stands between the media list and an INFO list appended
    // after the RIFF.
    recipe.idx1 = test::Idx1Kind::None;
    std::string bytes = BuildAvi(recipe);
    if (GetParam().infoAfterRiff)
        bytes += test::RiffChunk("LIST", "INFO" + test::RiffChunk("INAM", "x"));

    // Mapping the undamaged file first shows that the path was sound, so the final check can only
    // fail it because of the changed size.
    const ChunkMap plain = MapOf(bytes, folder);
    ASSERT_EQ(plain.InfoLists().size(), 1U);
    EXPECT_TRUE(plain.PathSound(plain.InfoLists().front()));

    // The chosen list now claims every byte up to the end of the INFO list, past its parent:
    // the media list past its RIFF, or the last stream list past hdrl, whatever its depth.
    const auto info = bytes.find("INFO") - 8;
    // Searching backwards from the INFO list picks the nearest match before it, which is the last
    // stream list when there are several.
    const auto list = bytes.rfind(GetParam().overrunning, info) - 8;
    ASSERT_LT(list, info);
    // A chunk's data starts 8 bytes after its id, so this size ends the claim at info + 12, just
    // past the INFO type. With list at 400 and info at 700 the size is 304, and 408 + 304 is 712.
    Put32(bytes, list + 4, static_cast<std::uint32_t>(info + 12 - list - 8));
    const ChunkMap map = MapOf(bytes, folder);
    ASSERT_EQ(map.InfoLists().size(), 1U);
    EXPECT_FALSE(map.PathSound(map.InfoLists().front()));
}

const OverrunCase kOverruns[] = {
    {"MoviPastItsRiff", true, "movi"},
    {"StreamListPastHdrl", false, "strl"},
};

INSTANTIATE_TEST_SUITE_P(Spans, ChunkMapOverrunTest, testing::ValuesIn(kOverruns),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ChunkMapTest, HostileChunkCountsAreCapped)
{
    test::TempFolder folder;
    // A RIFF full of empty chunks: the walk stops at the limit instead of running on.
    std::string body;
    // The count has to stay above the default maxChunks. Otherwise this well-formed file would be
    // mapped whole, and the Damaged() check below would fail.
    for (int i = 0; i < 100000; ++i)
        body += test::RiffChunk("JUNK", "");
    const std::string bytes = test::RiffChunk("RIFF", "AVI " + body);
    const ChunkMap map = MapOf(bytes, folder);
    EXPECT_LE(map.Chunks().size(), ChunkMapLimits{}.maxChunks);
    // Stopping at the limit leaves part of the file unmapped, so the map must report damage and
    // not pass for a complete one.
    EXPECT_TRUE(map.Damaged());
}

} // namespace
} // namespace qm::tagstore
