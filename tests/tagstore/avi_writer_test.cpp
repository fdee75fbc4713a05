// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/avi_writer.h"

#include "tagstore/avi_index.h"
#include "tagstore/avi_reader.h"
#include "tests/support/avi_builder.h"
#include "tests/support/avi_fault_ops.h"
#include "tests/tagstore/index_check.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace qm::tagstore {
namespace {

using namespace std::string_literals;
using test::AviRecipe;
using test::BuildAvi;
using test::Idx1Kind;
using test::InfoPlace;

TagSet Tags(std::u16string title, std::u16string author = {}, std::u16string copyright = {},
            std::u16string comment = {}, std::u16string category = {}, std::u16string genre = {})
{
    TagSet t;
    t.values = {title, author, copyright, comment, category, genre};
    return t;
}

/// Checks that the file at `path` holds `tags`, the media of `before` and working indexes.
void ExpectWritten(const std::filesystem::path &path, const std::string &before, const TagSet &tags)
{
    const ReadResult read = ReadAviTags(SystemFileOps(), path);
    EXPECT_EQ(read.status, TagStatus::Read);
    EXPECT_EQ(read.tags, tags);
    const std::string after = test::ReadFileBytes(path);
    EXPECT_EQ(test::MediaChunks(after), test::MediaChunks(before));
    test::TempFolder other;
    test::WriteFileBytes(other / "before.avi", before);
    EXPECT_EQ(ResolvedEntries(path), ResolvedEntries(other / "before.avi"));
}

struct LayoutCase
{
    const char *name;
    AviRecipe recipe;
    TagSet tags;
    TagStatus expected;
};

void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.name;
}

AviRecipe WithInfo(std::vector<std::pair<std::string, std::string>> info, std::uint32_t junk,
                   InfoPlace place = InfoPlace::AfterHdrl, Idx1Kind idx1 = Idx1Kind::Relative)
{
    AviRecipe recipe;
    recipe.info = std::move(info);
    recipe.junkAfterInfo = junk;
    recipe.infoPlace = place;
    recipe.idx1 = idx1;
    return recipe;
}

AviRecipe OpenDml(bool baseZero)
{
    AviRecipe recipe = WithInfo({{"INAM", "a\0"s}}, 0, InfoPlace::AfterHdrl, Idx1Kind::Absolute);
    recipe.openDml = true;
    recipe.indexBaseZero = baseZero;
    recipe.extraRiffs = 2;
    recipe.streams = 3;
    return recipe;
}

AviRecipe TwoLists()
{
    AviRecipe recipe = WithInfo({{"INAM", "first\0"s}, {"ISFT", "tool\0"s}}, 200);
    recipe.trailingInfo = {{"INAM", "second\0"s}, {"IKEY", "k\0"s}};
    return recipe;
}

// The new list goes into the payload of the JUNK after the old list, which stays until the
// new one shows; an ASCII list takes no CSET chunk. With INFO{INAM "ab"} + JUNK(56) that
// leaves 56 bytes; a title of n characters makes a list of 20 + (n + 1 rounded up to even)
// bytes.
const std::vector<std::pair<std::string, std::string>> kShort = {{"INAM", "ab\0"s}};

const LayoutCase kLayouts[] = {
    {"Leftover0", WithInfo(kShort, 56), Tags(std::u16string(35, u'x')), TagStatus::WrittenInPlace},
    {"Leftover2", WithInfo(kShort, 56), Tags(std::u16string(33, u'x')), TagStatus::WrittenInPlace},
    {"Leftover4", WithInfo(kShort, 56), Tags(std::u16string(31, u'x')), TagStatus::WrittenInPlace},
    {"Leftover6", WithInfo(kShort, 56), Tags(std::u16string(29, u'x')), TagStatus::WrittenInPlace},
    {"Leftover8", WithInfo(kShort, 56), Tags(std::u16string(27, u'x')), TagStatus::WrittenInPlace},
    {"LargerThanFreeSpace", WithInfo(kShort, 56), Tags(std::u16string(37, u'x')),
     TagStatus::Rewritten},
    {"NoRoomBesideTheOldList", WithInfo(kShort, 8), Tags(u"b"), TagStatus::Rewritten},
    {"RemoveAll", WithInfo(kShort, 8), Tags(u""), TagStatus::WrittenInPlace},
    {"NoInfoJunkBeforeMovi", WithInfo({}, 300, InfoPlace::None), Tags(u"t", u"a"),
     TagStatus::WrittenInPlace},
    {"NoInfoNoJunk", WithInfo({}, 0, InfoPlace::None), Tags(u"t"), TagStatus::Rewritten},
    {"InfoBeforeMoviNoRoomRelative", WithInfo(kShort, 0), Tags(u"longer title"),
     TagStatus::Rewritten},
    {"InfoBeforeMoviNoRoomAbsolute", WithInfo(kShort, 0, InfoPlace::AfterHdrl, Idx1Kind::Absolute),
     Tags(u"longer title"), TagStatus::Rewritten},
    {"NoIdx1", WithInfo(kShort, 0, InfoPlace::AfterHdrl, Idx1Kind::None), Tags(u"longer title"),
     TagStatus::Rewritten},
    {"OpenDml", OpenDml(false), Tags(u"extended title", u"me"), TagStatus::Rewritten},
    {"OpenDmlIndexBaseZero", OpenDml(true), Tags(u"extended title"), TagStatus::Rewritten},
    {"InfoInsideHdrlMovesToJunk",
     WithInfo({{"INAM", "h\0"s}, {"ISFT", "x\0"s}}, 200, InfoPlace::InsideHdrl), Tags(u"new"),
     TagStatus::WrittenInPlace},
    {"InfoInsideHdrlNoRoom", WithInfo({{"INAM", "h\0"s}}, 0, InfoPlace::InsideHdrl), Tags(u"new"),
     TagStatus::Rewritten},
    {"InfoAfterIdx1MovesToJunk", WithInfo({{"INAM", "h\0"s}}, 200, InfoPlace::AfterIdx1),
     Tags(u"new"), TagStatus::WrittenInPlace},
    {"InfoAfterIdx1NoRoom",
     WithInfo({{"INAM", "h\0"s}}, 0, InfoPlace::AfterIdx1, Idx1Kind::Absolute), Tags(u"new"),
     TagStatus::Rewritten},
    {"TwoListsBecomeOne", TwoLists(), Tags(u"merged"), TagStatus::WrittenInPlace},
    {"NonAscii", WithInfo(kShort, 400), Tags(u"Café", u"Straße", u"© 2024", u"Мир", u"日本", u"🎥"),
     TagStatus::WrittenInPlace},
};

class AviWriterLayoutTest : public testing::TestWithParam<LayoutCase>
{};

TEST_P(AviWriterLayoutTest, WritesAndKeepsMedia)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string before = BuildAvi(GetParam().recipe);
    test::WriteFileBytes(path, before);

    const WriteResult result = WriteAviTags(SystemFileOps(), path, GetParam().tags);
    EXPECT_EQ(result.status, GetParam().expected) << Describe(result);
    ExpectWritten(path, before, GetParam().tags);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"clip.avi"});
    const std::string after = test::ReadFileBytes(path);
    if (result.status == TagStatus::WrittenInPlace) {
        EXPECT_EQ(after.size(), before.size());
    } else {
        EXPECT_EQ((after.size() - before.size()) % 4096, 0U);
    }
    // Exactly one list remains, before movi.
    {
        FileOps &ops = SystemFileOps();
        ScopedFile file(ops);
        ASSERT_FALSE(ops.Open(path, OpenMode::Read, file.Handle()));
        std::error_code ec;
        const ChunkMap map = ReadChunkMap(ops, file.Get(), after.size(), ec);
        const std::vector<int> lists = map.InfoLists();
        ASSERT_EQ(lists.size(), GetParam().tags == TagSet{} ? 0U : 1U);
        if (!lists.empty()) {
            EXPECT_EQ(map[lists[0]].parent, 0);
            EXPECT_LT(map[lists[0]].offset, map[map.FirstMovi()].offset);
        }
    }

    // Each value ends with a NUL and has an even size, padding included; the list is marked
    // as UTF-8 only when some value is not ASCII.
    bool ascii = true;
    for (const std::u16string &value : GetParam().tags.values)
        ascii =
            ascii && std::all_of(value.begin(), value.end(), [](char16_t c) { return c < 0x80; });
    EXPECT_EQ(test::CsetBytes(path).empty(), ascii);
    for (const InfoItem &item : ReadAviTags(SystemFileOps(), path).items) {
        if (FieldOfId(item.id) >= 0) {
            EXPECT_EQ(item.data.size() % 2, 0U) << FourCcText(item.id);
            EXPECT_TRUE(item.data.ends_with('\0')) << FourCcText(item.id);
        }
    }

    // Writing the same tags again changes nothing.
    EXPECT_EQ(WriteAviTags(SystemFileOps(), path, GetParam().tags).status,
              TagStatus::NothingToChange);
    EXPECT_EQ(test::ReadFileBytes(path), after);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AviWriterLayoutTest, testing::ValuesIn(kLayouts),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AviWriterTest, RewriteLeavesRoomSoTheNextEditIsInPlace)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string before = BuildAvi(WithInfo(kShort, 0));
    test::WriteFileBytes(path, before);
    ASSERT_EQ(WriteAviTags(SystemFileOps(), path, Tags(u"a longer title")).status,
              TagStatus::Rewritten);
    const TagSet bigger = Tags(u"a longer title", std::u16string(600, u'a'));
    EXPECT_EQ(WriteAviTags(SystemFileOps(), path, bigger).status, TagStatus::WrittenInPlace);
    ExpectWritten(path, before, bigger);
}

TEST(AviWriterTest, KeepsPermissionsAndLinks)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string before = BuildAvi(WithInfo(kShort, 0));
    test::WriteFileBytes(path, before);
    ::chmod(path.c_str(), 0640);
    std::filesystem::create_symlink(path, folder / "link.avi");

    // Through a symbolic link: the target is rewritten, the link stays a link.
    ASSERT_EQ(WriteAviTags(SystemFileOps(), folder / "link.avi", Tags(u"a longer title")).status,
              TagStatus::Rewritten);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.avi"));
    ExpectWritten(path, before, Tags(u"a longer title"));
    struct stat st
    {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640U);

    // With a second hard link a rewrite would split them: refused, but in place still works.
    std::filesystem::create_hard_link(path, folder / "hard.avi");
    const std::string linked = test::ReadFileBytes(path);
    const WriteResult refused =
        WriteAviTags(SystemFileOps(), path, Tags(std::u16string(10000, u'x')));
    EXPECT_EQ(refused.status, TagStatus::HardLinked);
    EXPECT_FALSE(Describe(refused).empty());
    EXPECT_EQ(test::ReadFileBytes(path), linked);
    EXPECT_EQ(WriteAviTags(SystemFileOps(), path, Tags(u"short")).status,
              TagStatus::WrittenInPlace);
    EXPECT_EQ(ReadAviTags(SystemFileOps(), folder / "hard.avi").tags, Tags(u"short"));
}

struct RefusalCase
{
    const char *name;
    void (*damage)(std::string &bytes);
    TagSet tags;
    TagStatus expected;
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class AviWriterBadInputTest : public testing::TestWithParam<RefusalCase>
{};

void Put32(std::string &b, std::size_t pos, std::uint32_t v)
{
    PutLe32(b.data() + pos, v);
}

TEST_P(AviWriterBadInputTest, RefusesOrStaysInASoundRegion)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    AviRecipe recipe = WithInfo({{"INAM", "old\0"s}}, 64, InfoPlace::AfterHdrl, Idx1Kind::Absolute);
    std::string before = BuildAvi(recipe);
    GetParam().damage(before);
    test::WriteFileBytes(path, before);

    const WriteResult result = WriteAviTags(SystemFileOps(), path, GetParam().tags);
    EXPECT_EQ(result.status, GetParam().expected) << Describe(result);
    if (!FileWasChanged(result.status)) {
        EXPECT_EQ(test::ReadFileBytes(path), before);
        EXPECT_FALSE(Describe(result).empty());
    } else {
        EXPECT_EQ(ReadAviTags(SystemFileOps(), path).tags, GetParam().tags);
        EXPECT_EQ(test::ReadFileBytes(path).size(), before.size());
    }
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"clip.avi"});
}

const TagSet kFits = Tags(u"fits");
const TagSet kTooBig = Tags(std::u16string(500, u'x'));

const RefusalCase kRefusals[] = {
    {"TruncatedInMoviInPlace", [](std::string &b) { b.resize(b.size() - 70); }, kFits,
     TagStatus::WrittenInPlace},
    {"TruncatedInMoviRewrite", [](std::string &b) { b.resize(b.size() - 70); }, kTooBig,
     TagStatus::Damaged},
    {"TruncatedInIdx1", [](std::string &b) { b.resize(b.size() - 10); }, kTooBig,
     TagStatus::Damaged},
    {"TruncatedInInfo", [](std::string &b) { b.resize(b.find("INFO") + 10); }, kFits,
     TagStatus::Damaged},
    {"RiffSizeZeroInPlace", [](std::string &b) { Put32(b, 4, 0); }, kFits,
     TagStatus::WrittenInPlace},
    {"RiffSizeZeroRewrite", [](std::string &b) { Put32(b, 4, 0); }, kTooBig, TagStatus::Streamed},
    {"RiffSizeTooSmall", [](std::string &b) { Put32(b, 4, 100); }, kFits, TagStatus::Damaged},
    {"MoviPastEnd", [](std::string &b) { Put32(b, b.find("movi") - 4, 0x7FFFFFF0); }, kTooBig,
     TagStatus::Damaged},
    {"InfoItemOverrun", [](std::string &b) { Put32(b, b.find("INAM") + 4, 0x100); }, kFits,
     TagStatus::Damaged},
    {"InfoPastEnd", [](std::string &b) { Put32(b, b.find("INFO") - 4, 0x7FFFFFF0); }, kFits,
     TagStatus::Damaged},
    {"IndexPointsNowhere", [](std::string &b) { Put32(b, b.find("idx1") + 16, 0x10); }, kTooBig,
     TagStatus::Damaged},
    {"NotAvi", [](std::string &b) { b.replace(8, 4, "WAVE"); }, kFits, TagStatus::NotAvi},
    {"Text", [](std::string &b) { b = "just some text, not a video"; }, kFits, TagStatus::NotAvi},
    {"Empty", [](std::string &b) { b.clear(); }, kFits, TagStatus::NotAvi},
};

INSTANTIATE_TEST_SUITE_P(Broken, AviWriterBadInputTest, testing::ValuesIn(kRefusals),
                         [](const auto &info) { return std::string(info.param.name); });

// Files met in the wild whose fault must be named by its cause, read or refused as a whole,
// and never crash the reader or take a batch down with them.
struct OddFileCase
{
    const char *name;
    std::string (*make)();
    TagStatus read;
    TagDetail readDetail; ///< None: the status's own sentence or none
    TagSet tags;          ///< what the read shows
    TagStatus write;      ///< writing kTooBig, which needs a rewrite
    TagDetail writeDetail;

    friend void PrintTo(const OddFileCase &c, std::ostream *os) { *os << c.name; }
};

class AviOddFileTest : public testing::TestWithParam<OddFileCase>
{};

/// 50,000 LIST strl nested one in the next inside hdrl.
std::string DeepNesting()
{
    return test::WithNestedStrlLists(BuildAvi(WithInfo(kShort, 0)), 50000);
}

std::string HeaderOverlapsMedia()
{
    // hdrl claims the 8-byte header of movi; the file has no tag list.
    std::string bytes = BuildAvi(WithInfo({}, 0, InfoPlace::None));
    const std::size_t hdrl = bytes.find("hdrl") - 8;
    Put32(bytes, hdrl + 4, GetLe32(bytes.data() + hdrl + 4) + 8);
    return bytes;
}

std::string TrailingBytes()
{
    return BuildAvi(WithInfo(kShort, 0)) + std::string(268, '\0');
}

std::string HundredThousandLists()
{
    std::string lists;
    for (int i = 0; i < 100000; ++i)
        lists += test::RiffChunk("LIST",
                                 "INFO" + test::RiffChunk("INAM", "L" + std::to_string(i) + '\0'));
    std::string bytes = BuildAvi(WithInfo({}, 0, InfoPlace::None));
    const std::size_t movi = bytes.find("movi") - 8;
    bytes.insert(movi, lists);
    Put32(bytes, 4, GetLe32(bytes.data() + 4) + lists.size());
    return bytes;
}

const OddFileCase kOddFiles[] = {
    {"DeepNesting",
     DeepNesting,
     TagStatus::TagListDamaged,
     TagDetail::NestedTooDeep,
     {},
     TagStatus::Damaged,
     TagDetail::NestedTooDeep},
    {"HeaderOverlapsMedia",
     HeaderOverlapsMedia,
     TagStatus::Read,
     {},
     {},
     TagStatus::Damaged,
     TagDetail::HeaderOverlapsMedia},
    {"TrailingBytes",
     TrailingBytes,
     TagStatus::Read,
     {},
     Tags(u"ab"),
     TagStatus::Damaged,
     TagDetail::TrailingBytes},
    {"HundredThousandLists",
     HundredThousandLists,
     TagStatus::TagListDamaged,
     TagDetail::TooManyParts,
     {},
     TagStatus::Damaged,
     TagDetail::TooManyParts},
};

TEST_P(AviOddFileTest, NamesTheCauseAndChangesNothing)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string before = GetParam().make();
    test::WriteFileBytes(path, before);

    const ReadResult read = ReadAviTags(SystemFileOps(), path);
    EXPECT_EQ(read.status, GetParam().read);
    EXPECT_EQ(read.detail, GetParam().readDetail);
    EXPECT_EQ(read.tags, GetParam().tags);

    const WriteResult written = WriteAviTags(SystemFileOps(), path, kTooBig);
    EXPECT_EQ(written.status, GetParam().write);
    EXPECT_EQ(written.detail, GetParam().writeDetail);
    EXPECT_EQ(test::ReadFileBytes(path), before);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"clip.avi"});
}

INSTANTIATE_TEST_SUITE_P(Wild, AviOddFileTest, testing::ValuesIn(kOddFiles),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AviWriterTest, TrailingBytesStillLeaveRoomInPlace)
{
    // Only a rewrite has to account for every byte of the file; the free space beside the
    // tag list is written as in any file.
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string before = BuildAvi(WithInfo(kShort, 200)) + std::string(268, '\0');
    test::WriteFileBytes(path, before);
    ASSERT_EQ(WriteAviTags(SystemFileOps(), path, kFits).status, TagStatus::WrittenInPlace);
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).tags, kFits);
    EXPECT_EQ(test::MediaChunks(test::ReadFileBytes(path)), test::MediaChunks(before));
}

TEST(AviWriterTest, NoJunkItLeavesIsOverAMillionBytes)
{
    // An old tag list of 1.4 MB becomes free space: ffmpeg stops reading the header at a JUNK
    // over 1,000,000 bytes, so it is left as several, in place and in a rewrite alike.
    const std::string bigComment = std::string(1400000, 'c') + '\0';
    const struct
    {
        const char *name;
        std::uint32_t junk;
        TagStatus expected;
    } cases[] = {{"InPlace", 64, TagStatus::WrittenInPlace}, {"Rewrite", 0, TagStatus::Rewritten}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const auto path = folder / "clip.avi";
        const std::string before = BuildAvi(WithInfo({{"ICMT", bigComment}}, c.junk));
        test::WriteFileBytes(path, before);
        ASSERT_EQ(WriteAviTags(SystemFileOps(), path, Tags(u"t")).status, c.expected);
        ExpectWritten(path, before, Tags(u"t"));
        const std::string after = test::ReadFileBytes(path);
        std::uint64_t junkBytes = 0;
        for (std::size_t pos = 12; pos + 8 <= after.size();) {
            const std::uint32_t size = GetLe32(after.data() + pos + 4);
            if (after.compare(pos, 4, "JUNK") == 0) {
                EXPECT_LE(size, 1000000U) << "at " << pos;
                junkBytes += size;
            }
            if (after.compare(pos, 4, "LIST") == 0 && after.compare(pos + 8, 4, "movi") == 0)
                break;
            pos += 8 + size + (size & 1U);
        }
        EXPECT_GT(junkBytes, 1000000U);
    }
}

/// The code pages of the CSET chunks a reader sees at the top level of the first RIFF, and
/// whether each lies right before a tag list.
std::vector<std::pair<unsigned, bool>> VisibleCodePages(const std::string &bytes)
{
    std::vector<std::pair<unsigned, bool>> pages;
    for (std::size_t pos = 12; pos + 8 <= bytes.size();) {
        const std::uint32_t size = GetLe32(bytes.data() + pos + 4);
        if (bytes.compare(pos, 4, "CSET") == 0) {
            const std::size_t next = pos + 8 + size;
            pages.emplace_back(
                GetLe16(reinterpret_cast<const unsigned char *>(bytes.data()) + pos + 8),
                bytes.compare(next, 4, "LIST") == 0 && bytes.compare(next + 8, 4, "INFO") == 0);
        }
        if (bytes.compare(pos, 4, "LIST") == 0 && bytes.compare(pos + 8, 4, "movi") == 0)
            break;
        pos += 8 + size + (size & 1U);
    }
    return pages;
}

TEST(AviWriterTest, MarksItsEncodingWithACsetChunkBeforeTheList)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string before = BuildAvi(WithInfo(kShort, 400));
    test::WriteFileBytes(path, before);
    const TagSet latin = Tags(u"Straße ©", u"Café");

    // UTF-8 by default, in place, the CSET part of the same double-buffered write.
    ASSERT_EQ(WriteAviTags(SystemFileOps(), path, latin).status, TagStatus::WrittenInPlace);
    ExpectWritten(path, before, latin);
    EXPECT_EQ(VisibleCodePages(test::ReadFileBytes(path)),
              (std::vector<std::pair<unsigned, bool>>{{65001, true}}));
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).encoding, "utf-8");

    // Windows-1252 when asked, unmarked as its readers expect: the CSET is hidden with the
    // old list.
    WriteOptions cp1252;
    cp1252.encoding = TagEncoding::Windows1252;
    ASSERT_EQ(WriteAviTags(SystemFileOps(), path, latin, cp1252).status, TagStatus::WrittenInPlace);
    ExpectWritten(path, before, latin);
    EXPECT_TRUE(VisibleCodePages(test::ReadFileBytes(path)).empty());
    EXPECT_NE(test::InfoListBytes(path).find("Stra\xDF"
                                             "e \xA9"),
              std::string::npos);
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).encoding, "windows-1252 (unmarked)");

    // A value Windows-1252 cannot hold is never written lossy.
    const std::string now = test::ReadFileBytes(path);
    const WriteResult refused = WriteAviTags(SystemFileOps(), path, Tags(u"Мир"), cp1252);
    EXPECT_EQ(refused.status, TagStatus::Declined);
    EXPECT_EQ(refused.detail, TagDetail::NotInEncoding);
    EXPECT_EQ(test::ReadFileBytes(path), now);

    // A rewrite writes it too; a file without one reads as unmarked.
    test::WriteFileBytes(path, BuildAvi(WithInfo({{"INAM", "caf\xE9\0"s}}, 0)));
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).encoding, "windows-1252 (unmarked)");
    ASSERT_EQ(WriteAviTags(SystemFileOps(), path, Tags(u"Café au lait")).status,
              TagStatus::Rewritten);
    EXPECT_EQ(VisibleCodePages(test::ReadFileBytes(path)),
              (std::vector<std::pair<unsigned, bool>>{{65001, true}}));
}

TEST(AviWriterTest, FilesThatCannotBeWritten)
{
    test::TempFolder folder;
    const std::string bytes = BuildAvi(WithInfo(kShort, 64));
    test::WriteFileBytes(folder / "ro.avi", bytes);
    ::chmod((folder / "ro.avi").c_str(), 0444);
    std::filesystem::create_directory(folder / "dir.avi");

    EXPECT_EQ(WriteAviTags(SystemFileOps(), folder / "ro.avi", kFits).status, TagStatus::ReadOnly);
    EXPECT_EQ(test::ReadFileBytes(folder / "ro.avi"), bytes);
    EXPECT_EQ(WriteAviTags(SystemFileOps(), folder / "dir.avi", kFits).status, TagStatus::NotAFile);
    EXPECT_EQ(WriteAviTags(SystemFileOps(), folder / "none.avi", kFits).status,
              TagStatus::NotFound);
    EXPECT_EQ(ReadAviTags(SystemFileOps(), folder / "dir.avi").status, TagStatus::NotAFile);
    EXPECT_EQ(ReadAviTags(SystemFileOps(), folder / "none.avi").status, TagStatus::NotFound);
}

// Where an exclusive lock needs a handle open for writing and locked files refuse I/O through
// any other handle (network mounts), writes in place and rewrites still work, and a file we
// may not write is still named as such and left alone.
TEST(AviWriterTest, WritesWhereAnExclusiveLockNeedsWriteAccess)
{
    test::TempFolder folder;
    test::FaultyFileOps ops(SystemFileOps());
    ops.LockLikeNetworkMount();
    const std::string bytes = BuildAvi(WithInfo(kShort, 64));
    const std::pair<TagSet, TagStatus> writes[] = {{kFits, TagStatus::WrittenInPlace},
                                                   {kTooBig, TagStatus::Rewritten}};
    for (const auto &[tags, expected] : writes) {
        test::WriteFileBytes(folder / "clip.avi", bytes);
        const WriteResult result = WriteAviTags(ops, folder / "clip.avi", tags);
        EXPECT_EQ(result.status, expected) << Describe(result);
        ExpectWritten(folder / "clip.avi", bytes, tags);
    }

    test::WriteFileBytes(folder / "ro.avi", bytes);
    ::chmod((folder / "ro.avi").c_str(), 0444);
    const TagSet current = ReadAviTags(ops, folder / "ro.avi").tags;
    EXPECT_EQ(WriteAviTags(ops, folder / "ro.avi", current).status, TagStatus::NothingToChange);
    for (const TagSet &tags : {kFits, kTooBig})
        EXPECT_EQ(WriteAviTags(ops, folder / "ro.avi", tags).status, TagStatus::ReadOnly);
    EXPECT_EQ(test::ReadFileBytes(folder / "ro.avi"), bytes);
}

struct FaultCase
{
    const char *name;
    AviRecipe recipe;
    TagSet tags;
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.name;
}

class AviWriterFaultTest : public testing::TestWithParam<FaultCase>
{};

// Fails each file operation of a write in turn: afterwards the file is either exactly the old
// one or a sound file with the new tags, and no temporary file is left.
TEST_P(AviWriterFaultTest, EveryFailedOperationLeavesOldOrNewFile)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string before = BuildAvi(GetParam().recipe);
    test::FaultyFileOps ops(SystemFileOps());

    test::WriteFileBytes(path, before);
    ASSERT_TRUE(Succeeded(WriteAviTags(ops, path, GetParam().tags).status));
    const std::uint64_t operations = ops.Count();
    ASSERT_GT(operations, 5U);

    for (std::uint64_t n = 1; n <= operations; ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        test::WriteFileBytes(path, before);
        ops.FailAt(n);
        const WriteResult result = WriteAviTags(ops, path, GetParam().tags);
        EXPECT_TRUE(ops.Failed());
        EXPECT_NE(result.status, TagStatus::WriteFailedPartly);
        if (Succeeded(result.status))
            ExpectWritten(path, before, GetParam().tags);
        else
            EXPECT_EQ(test::ReadFileBytes(path), before) << Describe(result);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"clip.avi"});
    }
}

const FaultCase kFaults[] = {
    {"InPlace", WithInfo({{"INAM", "old\0"s}, {"ISFT", "x\0"s}}, 64, InfoPlace::AfterHdrl),
     Tags(u"new", u"me")},
    {"InPlaceMovingLists", TwoLists(), Tags(u"one")},
    {"Rewrite", WithInfo(kShort, 0, InfoPlace::AfterHdrl, Idx1Kind::Absolute),
     Tags(u"longer title")},
    {"RewriteOpenDml", OpenDml(true), Tags(u"longer title")},
};

INSTANTIATE_TEST_SUITE_P(WritePaths, AviWriterFaultTest, testing::ValuesIn(kFaults),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AviWriterTest, WritesOnlyOverTheReadItWasGiven)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    test::WriteFileBytes(path, BuildAvi(WithInfo(kShort, 200)));
    const ReadResult read = ReadAviTags(SystemFileOps(), path);
    ASSERT_EQ(read.status, TagStatus::Read);

    // Another writer changes a tag (the same size and, on a coarse clock, the same time).
    ASSERT_EQ(WriteAviTags(SystemFileOps(), path, Tags(u"cd")).status, TagStatus::WrittenInPlace);
    const std::string changed = test::ReadFileBytes(path);
    WriteOptions options;
    options.expected = read.stamp;
    const WriteResult refused = WriteAviTags(SystemFileOps(), path, Tags(u"ab, edited"), options);
    EXPECT_EQ(refused.status, TagStatus::ChangedSinceRead);
    EXPECT_FALSE(Describe(refused).empty());
    EXPECT_EQ(test::ReadFileBytes(path), changed);

    // With the stamp of the file as it is, the write goes through.
    options.expected = ReadAviTags(SystemFileOps(), path).stamp;
    EXPECT_EQ(WriteAviTags(SystemFileOps(), path, Tags(u"cd, edited"), options).status,
              TagStatus::WrittenInPlace);

    // An update sees the tags under the writer's lock and may decline with its reason.
    const WriteResult declined =
        UpdateAviTags(SystemFileOps(), path, [](const TagSet &old, std::string &reason) {
            EXPECT_EQ(old, Tags(u"cd, edited"));
            reason = "no values for this one";
            return std::optional<TagSet>();
        });
    EXPECT_EQ(declined.status, TagStatus::Declined);
    EXPECT_EQ(declined.detail, TagDetail::OwnWords);
    EXPECT_EQ(Describe(declined), "no values for this one");
}

TEST(AviWriterTest, ReadsWithoutTagsAreNeverPassedOffAsFilesWithoutTags)
{
    test::TempFolder folder;
    const std::string whole = BuildAvi(WithInfo({{"INAM", "title\0"s}}, 64));
    // Cut inside hdrl: the tag list cannot be reached.
    test::WriteFileBytes(folder / "cut-early.avi", whole.substr(0, whole.find("INFO") - 20));
    const ReadResult early = ReadAviTags(SystemFileOps(), folder / "cut-early.avi");
    EXPECT_EQ(early.status, TagStatus::TagListDamaged);
    EXPECT_FALSE(Succeeded(early.status));
    EXPECT_EQ(early.tags, TagSet{});
    // A save that expects the read that failed names the damage, not a change by others.
    WriteOptions options;
    options.expected = TagStamp{};
    const WriteResult refused =
        WriteAviTags(SystemFileOps(), folder / "cut-early.avi", Tags(u"new"), options);
    EXPECT_EQ(refused.status, TagStatus::Damaged) << Describe(refused);
    // Cut in the media: the tags are whole and are shown.
    test::WriteFileBytes(folder / "cut-late.avi", whole.substr(0, whole.size() - 70));
    const ReadResult late = ReadAviTags(SystemFileOps(), folder / "cut-late.avi");
    EXPECT_EQ(late.status, TagStatus::ReadDamaged);
    EXPECT_EQ(late.tags, Tags(u"title"));
}

TEST(AviWriterTest, NeitherWaitsForAPipeNorTakesItForAFile)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).status, TagStatus::NotAFile);
    EXPECT_EQ(WriteAviTags(SystemFileOps(), path, kFits).status, TagStatus::NotAFile);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(AviWriterTest, RemovesWhatKilledRewritesLeftButNotATemporaryFileInUse)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    test::WriteFileBytes(path, BuildAvi(WithInfo(kShort, 200)));
    test::WriteFileBytes(folder / ".clip.avi.qmtmp0", "left by a killed writer");
    test::WriteFileBytes(folder / ".clip.avi.qmtmp5", "left by another");
    test::WriteFileBytes(folder / ".clip.avi.qmtmp1", "in use");
    // Ours are plain files: a link or a folder under one of their names is someone else's.
    test::WriteFileBytes(folder / "notes.txt", "kept");
    std::filesystem::create_symlink("notes.txt", folder / ".clip.avi.qmtmp2");
    std::filesystem::create_directory(folder / ".clip.avi.qmtmp3");
    FileOps &ops = SystemFileOps();
    ScopedFile inUse(ops);
    ASSERT_FALSE(ops.Open(folder / ".clip.avi.qmtmp1", OpenMode::Read, inUse.Handle()));
    ASSERT_FALSE(ops.Lock(inUse.Get(), LockKind::Exclusive, {}));

    ASSERT_EQ(WriteAviTags(ops, path, Tags(u"new")).status, TagStatus::WrittenInPlace);
    EXPECT_EQ(folder.Entries(),
              (std::vector<std::string>{".clip.avi.qmtmp1", ".clip.avi.qmtmp2", ".clip.avi.qmtmp3",
                                        "clip.avi", "notes.txt"}));
}

// Only cuts a blocking call short: installed without SA_RESTART, as a program that stops on a
// signal does.
void CutShort(int)
{}

TEST(AviWriterTest, AStopEndsAWaitForTheLockOnlyWhenItSaysSo)
{
    struct sigaction action
    {};
    action.sa_handler = CutShort;
    sigemptyset(&action.sa_mask);
    struct sigaction old
    {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &old), 0);
    for (const bool write : {false, true}) {
        for (const bool stop : {false, true}) {
            SCOPED_TRACE(std::string(write ? "write" : "read") + (stop ? ", stop" : ", wait on"));
            test::TempFolder folder;
            const auto path = folder / "clip.avi";
            const std::string before = BuildAvi(WithInfo(kShort, 200));
            test::WriteFileBytes(path, before);
            FileOps &ops = SystemFileOps();
            ScopedFile held(ops);
            ASSERT_FALSE(ops.Open(path, OpenMode::Read, held.Handle()));
            ASSERT_FALSE(ops.Lock(held.Get(), LockKind::Exclusive, {}));

            std::atomic<bool> asked = false;
            std::atomic<bool> done = false;
            const LockWaitStop check = [&] {
                asked = true;
                return stop;
            };
            TagStatus status = TagStatus::ReadFailed;
            std::thread waiter([&] {
                if (write) {
                    WriteOptions options;
                    options.stopWaiting = check;
                    status = WriteAviTags(ops, path, Tags(u"new"), options).status;
                } else {
                    status = ReadAviTags(ops, path, kDefaultFallbackCodePage, check).status;
                }
                done = true;
            });
            // Signals until one has cut the wait short (one sent before the wait began cuts
            // nothing).
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!asked && std::chrono::steady_clock::now() < giveUp) {
                ::pthread_kill(waiter.native_handle(), SIGUSR1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_TRUE(asked) << "the wait never asked the stop";
            if (!stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                EXPECT_FALSE(done) << "the wait ended though the stop said to wait on";
            }
            if (!stop || !asked)
                held.Reset();
            waiter.join();
            if (stop) {
                EXPECT_EQ(status, TagStatus::Stopped);
                EXPECT_EQ(test::ReadFileBytes(path), before);
            } else {
                EXPECT_EQ(status, write ? TagStatus::WrittenInPlace : TagStatus::Read);
            }
        }
    }
    ::sigaction(SIGUSR1, &old, nullptr);
}

TEST(AviWriterTest, RewriteKeepsAttributesAndAclsOrIsRefused)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string before = BuildAvi(WithInfo(kShort, 0));
    test::WriteFileBytes(path, before);
    ::chmod(path.c_str(), 0640);
    const std::string note = "shot on the 3rd";
    if (::setxattr(path.c_str(), "user.note", note.data(), note.size(), 0) != 0)
        GTEST_SKIP() << "no extended attributes here";
    const bool acl =
        std::system(("setfacl -m u:nobody:r '" + path.string() + "' 2>/dev/null").c_str()) == 0;
    auto attribute = [&](const char *name) {
        std::string value(256, '\0');
        const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
        value.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
        return value;
    };
    const std::string aclBefore = attribute("system.posix_acl_access");
    struct stat st
    {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const auto ino = st.st_ino;

    ASSERT_EQ(WriteAviTags(SystemFileOps(), path, Tags(u"a longer title")).status,
              TagStatus::Rewritten);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_NE(st.st_ino, ino);
    EXPECT_EQ(st.st_mode & 07777, 0640U);
    EXPECT_EQ(attribute("user.note"), note);
    if (acl) {
        EXPECT_EQ(attribute("system.posix_acl_access"), aclBefore);
    }

    // Where the owner cannot be kept, the rewrite is refused before anything is copied.
    const std::string now = test::ReadFileBytes(path);
    const TagSet bigger = Tags(std::u16string(5000, u'x'));
    test::FaultyFileOps ops(SystemFileOps());
    ops.FailAt(0);
    ASSERT_EQ(WriteAviTags(ops, path, bigger).status, TagStatus::Rewritten);
    const std::string kinds = ops.Kinds();
    ASSERT_NE(kinds.find('C'), std::string::npos);
    EXPECT_LT(kinds.find('C'), kinds.find('W'));
    test::WriteFileBytes(path, now);
    ops.FailAt(kinds.find('C') + 1, std::errc::operation_not_permitted);
    const WriteResult refused = WriteAviTags(ops, path, bigger);
    EXPECT_EQ(refused.status, TagStatus::OwnerNotKept);
    EXPECT_EQ(test::ReadFileBytes(path), now);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"clip.avi"});
}

TEST(AviWriterTest, RefusalsNameTheirCause)
{
    test::TempFolder folder;
    const std::string bytes = BuildAvi(WithInfo(kShort, 0));
    // The temporary file's name (".", the name, ".qmtmp0") passes the 255-byte limit.
    const std::string longName = std::string(245, 'n') + ".avi";
    test::WriteFileBytes(folder / longName, bytes);
    const WriteResult tooLong = WriteAviTags(SystemFileOps(), folder / longName, Tags(u"longer"));
    EXPECT_EQ(tooLong.status, TagStatus::NameTooLong);
    EXPECT_EQ(test::ReadFileBytes(folder / longName), bytes);

    // A value that no reader would take back.
    test::WriteFileBytes(folder / "clip.avi", bytes);
    const WriteResult huge =
        WriteAviTags(SystemFileOps(), folder / "clip.avi", Tags(std::u16string((17U << 20), u'x')));
    EXPECT_EQ(huge.status, TagStatus::TooLarge);
    EXPECT_EQ(huge.detail, TagDetail::TagsTooLarge);
    EXPECT_NE(Describe(huge).find("16 MiB"), std::string::npos);
    EXPECT_EQ(test::ReadFileBytes(folder / "clip.avi"), bytes);

    // A folder we may not add to; root may add anyway.
    if (::geteuid() != 0) {
        std::filesystem::create_directory(folder / "locked");
        test::WriteFileBytes(folder / "locked" / "clip.avi", bytes);
        ::chmod((folder / "locked").c_str(), 0555);
        EXPECT_EQ(
            WriteAviTags(SystemFileOps(), folder / "locked" / "clip.avi", Tags(u"longer")).status,
            TagStatus::FolderReadOnly);
        ::chmod((folder / "locked").c_str(), 0755);
    }
}

// An old video editor's list starts with a zero id, where some readers stop. A write puts it
// after every printable item, so they see the title; a restore keeps the order byte for byte.
TEST(AviWriterInfoTest, AZeroIdGoesLastAndARestoreKeepsTheOrder)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string original = BuildAvi(
        WithInfo({{std::string(4, '\0'), "\x07\x01"s}, {"INAM", "Old\0"s}, {"ISFT", "Ed"s}}, 300));
    test::WriteFileBytes(path, original);
    const ReadResult before = ReadAviTags(SystemFileOps(), path);
    ASSERT_EQ(before.status, TagStatus::Read);

    const WriteResult write = WriteAviTags(SystemFileOps(), path, Tags(u"New"));
    ASSERT_EQ(write.status, TagStatus::WrittenInPlace) << Describe(write);
    const std::vector<InfoItem> expected = {
        {FourCc("INAM"), "New\0"s}, {FourCc("ISFT"), "Ed"s}, {0, "\x07\x01"s}};
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).items, expected);
    EXPECT_EQ(write.items, expected);
    EXPECT_FALSE(write.cset);

    const std::string list = test::InfoListBytes(path);
    WriteOptions options;
    options.expected = write.stamp;
    ASSERT_TRUE(Succeeded(RestoreAviInfo(SystemFileOps(), path, before.items, options).status));
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).items, before.items);
    EXPECT_NE(test::InfoListBytes(path), list);
}

// What a write reports it left (items and CSET) is what a redo needs: restored over the old
// state, it gives the list and CSET chunk the write made byte for byte. In place and by a
// rewrite, marked and unmarked, and after a write that changed nothing.
TEST(AviWriterInfoTest, TheWrittenItemsAndCsetRedoTheWriteExactly)
{
    struct Case
    {
        const char *name;
        std::uint32_t junk;
        TagSet tags;
    };
    const Case cases[] = {
        {"InPlaceAscii", 400, Tags(u"plain", u"me")},
        {"InPlaceUtf8", 400, Tags(u"Caf\u00E9", u"\u041C\u0438\u0440")},
        {"PaddedToFit", 56, Tags(std::u16string(33, u'x'))},
        {"Rewrite", 0, Tags(u"Caf\u00E9 au lait, longer")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const auto path = folder / "clip.avi";
        AviRecipe recipe = WithInfo({{"ISFT", "Caf\xE9\0"s}, {"INAM", "ab\0"s}}, c.junk);
        test::WriteFileBytes(path, BuildAvi(recipe));
        const ReadResult before = ReadAviTags(SystemFileOps(), path);
        const WriteResult write = WriteAviTags(SystemFileOps(), path, c.tags);
        ASSERT_TRUE(FileWasChanged(write.status)) << Describe(write);
        const std::string list = test::InfoListBytes(path);
        const std::string cset = test::CsetBytes(path);
        EXPECT_EQ(ReadAviTags(SystemFileOps(), path).items, write.items);

        const WriteResult again = WriteAviTags(SystemFileOps(), path, c.tags);
        EXPECT_EQ(again.status, TagStatus::NothingToChange);
        EXPECT_EQ(again.items, write.items);
        EXPECT_EQ(again.cset, write.cset);

        ASSERT_TRUE(
            Succeeded(RestoreAviInfo(SystemFileOps(), path, before.items, before.cset).status));
        ASSERT_NE(test::InfoListBytes(path), list);
        const WriteResult redo = RestoreAviInfo(SystemFileOps(), path, write.items, write.cset);
        ASSERT_TRUE(Succeeded(redo.status)) << Describe(redo);
        EXPECT_EQ(test::InfoListBytes(path), list);
        EXPECT_EQ(test::CsetBytes(path), cset);
        EXPECT_EQ(ReadAviTags(SystemFileOps(), path).tags, c.tags);
    }
}

// The items besides the six through the writer: the update sees every item decoded; a
// refusal names the item it is about and leaves the file as it was.
TEST(AviWriterInfoTest, ItemEditsAndRefusalsThatNameTheItem)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    test::WriteFileBytes(
        path,
        BuildAvi(WithInfo(
            {{"ISFT", "Caf\xE9\0"s}, {"INAM", "t\0"s}, {"ICRD", "2020\0"s}, {"ICRD", "2021\0"s}},
            400)));
    InfoView seen;
    const InfoUpdate update = [&seen](const InfoView &old, std::string &) {
        seen = old;
        InfoEdit edit{old.tags, {{FourCc("ICRD"), u"2024-05-01"}, {FourCc("IKEY"), u"k"}}, false};
        return std::optional(edit);
    };
    const WriteResult write = UpdateRiffInfo(SystemFileOps(), path, update);
    ASSERT_EQ(write.status, TagStatus::WrittenInPlace) << Describe(write);
    ASSERT_EQ(seen.items.size(), 4U);
    EXPECT_EQ(seen.items[0], (ItemText{FourCc("ISFT"), u"Caf\u00E9"}));
    EXPECT_EQ(seen.tags[Field::Title], u"t");
    // The title keeps its bytes; ISFT, not ASCII, marks the list and is written in UTF-8.
    const std::vector<InfoItem> expected = {{FourCc("INAM"), "t\0"s},
                                            {FourCc("ISFT"), "Caf\xC3\xA9\0"s},
                                            {FourCc("ICRD"), "2024-05-01\0\0"s},
                                            {FourCc("IKEY"), "k\0"s}};
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).items, expected);

    const std::string now = test::ReadFileBytes(path);
    WriteOptions cp1252;
    cp1252.encoding = TagEncoding::Windows1252;
    const InfoEdit cyrillic{Tags(u"t"), {{FourCc("IKEY"), u"\u041C\u0438\u0440"}}, false};
    const WriteResult notHeld = WriteRiffInfo(SystemFileOps(), path, cyrillic, cp1252);
    EXPECT_EQ(notHeld.status, TagStatus::Declined);
    EXPECT_EQ(notHeld.detail, TagDetail::NotInEncoding);

    ASSERT_TRUE(FileWasChanged(WriteRiffInfo(SystemFileOps(), path, cyrillic).status));
    // Back to Windows-1252: the keyword cannot be kept without loss.
    const std::string marked = test::ReadFileBytes(path);
    const WriteResult refused =
        WriteRiffInfo(SystemFileOps(), path, InfoEdit{Tags(u"u"), {}, false}, cp1252);
    EXPECT_EQ(refused.status, TagStatus::Declined);
    EXPECT_EQ(refused.detail, TagDetail::KeptItemNotInEncoding);
    EXPECT_EQ(Describe(refused),
              "An item the file keeps (Keywords (IKEY)) cannot be written in "
              "the chosen text encoding without loss; the file was not changed.");
    const WriteResult field =
        WriteRiffInfo(SystemFileOps(), path, InfoEdit{Tags(u"u"), {{FourCc("INAM"), u"x"}}, false});
    EXPECT_EQ(field.detail, TagDetail::ItemIsAField);
    EXPECT_EQ(test::ReadFileBytes(path), marked);
    EXPECT_NE(marked, now);

    // A recode of a file already wholly in UTF-8 changes nothing.
    EXPECT_EQ(WriteRiffInfo(SystemFileOps(), path, InfoEdit{Tags(u"t"), {}, true}).status,
              TagStatus::NothingToChange);
    EXPECT_EQ(test::ReadFileBytes(path), marked);
}

struct RestoreCase
{
    const char *name;
    AviRecipe recipe;
    TagSet written;
    /// The file holds one list, so a restore gives it back byte for byte (two lists come
    /// back as one list of the same items).
    bool oneList = true;

    friend void PrintTo(const RestoreCase &c, std::ostream *os) { *os << c.name; }
};

class AviRestoreTest : public testing::TestWithParam<RestoreCase>
{};

TEST_P(AviRestoreTest, GivesBackTheOldListOnlyOverTheWriteItExpects)
{
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string original = BuildAvi(GetParam().recipe);
    test::WriteFileBytes(path, original);
    const std::string originalList = test::InfoListBytes(path);
    const ReadResult before = ReadAviTags(SystemFileOps(), path);
    ASSERT_EQ(before.status, TagStatus::Read);
    const WriteResult write = WriteAviTags(SystemFileOps(), path, GetParam().written);
    ASSERT_TRUE(Succeeded(write.status)) << Describe(write);

    // Over a file that is not as the write left it, nothing is restored.
    WriteOptions stale;
    stale.expected = before.stamp;
    const std::string written = test::ReadFileBytes(path);
    EXPECT_EQ(RestoreAviInfo(SystemFileOps(), path, before.items, stale).status,
              TagStatus::ChangedSinceRead);
    EXPECT_EQ(test::ReadFileBytes(path), written);

    WriteOptions options;
    options.expected = write.stamp;
    const WriteResult restore = RestoreAviInfo(SystemFileOps(), path, before.items, options);
    ASSERT_TRUE(Succeeded(restore.status)) << Describe(restore);
    const ReadResult after = ReadAviTags(SystemFileOps(), path);
    EXPECT_EQ(after.tags, before.tags);
    EXPECT_EQ(after.items, before.items);
    EXPECT_EQ(after.stamp, restore.stamp);
    if (GetParam().oneList) {
        EXPECT_EQ(test::InfoListBytes(path), originalList);
    }
    EXPECT_EQ(test::MediaChunks(test::ReadFileBytes(path)), test::MediaChunks(original));
    ResolvedEntries(path);
}

const RestoreCase kRestores[] = {
    // A value in the fallback code page, an item of another program, a value removed and one
    // added: all written in place beside the old list.
    {"InPlaceCodePageRemovedAndAdded",
     WithInfo({{"ISFT", "Lavf\0"s}, {"INAM", "Caf\xE9\0"s}, {"ICMT", "gone\0"s}}, 600),
     Tags(u"New", {}, {}, {}, {}, u"Drama")},
    // The write padded its last value with NULs to fill the free space.
    {"AfterAPaddedWrite", WithInfo(kShort, 40), Tags(std::u16string(17, u'x'))},
    {"AfterARewrite", WithInfo(kShort, 0), Tags(u"longer title")},
    {"AfterTheListMoved", WithInfo({{"INAM", "h\0"s}}, 200, InfoPlace::AfterIdx1), Tags(u"new")},
    {"NoListBefore", WithInfo({}, 300, InfoPlace::None), Tags(u"t", u"a")},
    {"TwoLists", TwoLists(), Tags(u"one"), false},
};

INSTANTIATE_TEST_SUITE_P(Layouts, AviRestoreTest, testing::ValuesIn(kRestores),
                         [](const auto &info) { return std::string(info.param.name); });

// A restore given the CSET state puts back exactly that CSET chunk before the list (an odd
// payload with its pad byte) or none, hides every other, and leaves alone a file that
// already holds both: in place and by a rewrite, over a file a UTF-8 write marked.
TEST(AviRestoreCsetTest, GivesBackExactlyTheCsetChunkOrNone)
{
    const std::string kOdd("\xE4\x04\x31\0\x07", 5);
    const std::string kUtf8("\xE9\xFD\0\0\0\0\0\0", 8);
    struct Case
    {
        const char *name;
        std::optional<std::string> fileCset; ///< the CSET the file starts with
        std::optional<std::string> restored; ///< the one the restore gives back
        std::uint32_t junk;                  ///< free space after the list
    };
    const Case cases[] = {
        {"OddPayloadInPlace", kOdd, kOdd, 600},           {"OddPayloadByRewrite", kOdd, kOdd, 0},
        {"NoneInPlace", std::nullopt, std::nullopt, 600}, {"OtherThanTheFileHad", kUtf8, kOdd, 600},
        {"NoneOverOne", kUtf8, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const auto path = folder / "clip.avi";
        AviRecipe recipe = WithInfo({{"ISFT", "Cutter\0\0"s}, {"INAM", "Caf\xE9\0"s}}, c.junk);
        recipe.cset = c.fileCset;
        const std::string original = BuildAvi(recipe);
        test::WriteFileBytes(path, original);
        const ReadResult before = ReadAviTags(SystemFileOps(), path);
        ASSERT_EQ(before.status, TagStatus::Read);
        EXPECT_EQ(before.cset, c.fileCset);
        const std::string list = test::InfoListBytes(path);

        const WriteResult write = WriteAviTags(SystemFileOps(), path, Tags(u"Gr\u00FC\u00DF"));
        ASSERT_TRUE(Succeeded(write.status)) << Describe(write);
        EXPECT_EQ(test::CsetBytes(path), "CSET\x08\0\0\0"s + kUtf8);

        WriteOptions options;
        options.expected = write.stamp;
        const WriteResult restore =
            RestoreAviInfo(SystemFileOps(), path, before.items, c.restored, options);
        ASSERT_TRUE(Succeeded(restore.status)) << Describe(restore);
        const std::string chunk = c.restored
                                      ? "CSET"s + char(c.restored->size()) + "\0\0\0"s +
                                            *c.restored + std::string(c.restored->size() % 2, '\0')
                                      : ""s;
        EXPECT_EQ(test::CsetBytes(path), chunk);
        EXPECT_EQ(test::InfoListBytes(path), list);
        const ReadResult after = ReadAviTags(SystemFileOps(), path);
        EXPECT_EQ(after.cset, c.restored);
        EXPECT_EQ(after.items, before.items);
        EXPECT_EQ(after.stamp, restore.stamp);
        EXPECT_EQ(test::MediaChunks(test::ReadFileBytes(path)), test::MediaChunks(original));

        // Holding those items and that CSET already, the file is left byte for byte.
        const std::string restored = test::ReadFileBytes(path);
        EXPECT_EQ(RestoreAviInfo(SystemFileOps(), path, before.items, c.restored).status,
                  TagStatus::NothingToChange);
        EXPECT_EQ(test::ReadFileBytes(path), restored);
    }
}

} // namespace
} // namespace qm::tagstore
