// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// A value the user clears or replaces leaves no trace in the file: once the new list is on the
// disk, the lists and CSET chunks a write hid and the free space it wrote in hold zeros, in
// place, in a rewrite's copy and when an undo gives a file its old list back.
#include "tagstore/avi_index.h"
#include "tagstore/avi_reader.h"
#include "tagstore/avi_writer.h"
#include "tests/support/avi_builder.h"
#include "tests/support/avi_fault_ops.h"
#include "tests/tagstore/index_check.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace qm::tagstore {
namespace {

using namespace std::string_literals;
using test::AviRecipe;
using test::Idx1Kind;
using test::InfoPlace;

const std::string kSecret = "SECRET phone 555-0199";
/// The payload of the CSET chunk a UTF-8 write puts before its list: code page 65001.
const std::string kUtf8Cset = "\xE9\xFD\0\0\0\0\0\0"s;

TagSet Tags(std::u16string title, std::u16string comment = {})
{
    TagSet t;
    t[Field::Title] = std::move(title);
    t[Field::Author] = u"kept";
    t[Field::Comment] = std::move(comment);
    return t;
}

std::u16string Utf16(const std::string &ascii)
{
    return {ascii.begin(), ascii.end()};
}

/// A file with a title, an author kept throughout, an item of another program, and
/// optionally the secret as its comment.
AviRecipe Clip(bool secret, std::uint32_t junk, InfoPlace place = InfoPlace::AfterHdrl,
               Idx1Kind idx1 = Idx1Kind::Relative)
{
    AviRecipe recipe;
    recipe.info = {{"INAM", "title\0"s}, {"IART", "kept\0"s}, {"ISFT", "Lavf\0"s}};
    if (secret)
        recipe.info.emplace_back("ICMT", kSecret + '\0');
    recipe.junkAfterInfo = junk;
    recipe.infoPlace = place;
    recipe.idx1 = idx1;
    return recipe;
}

/// `bytes` with an old list's text at the end of the payload of the JUNK chunk at `junk`, as
/// a writer that only renamed the lists it hid left it.
std::string WithTextInJunk(std::string bytes, std::size_t junk)
{
    const std::string hidden = test::RiffChunk("LIST", "INFO" + test::RiffChunk("ICMT", kSecret));
    const std::size_t end = junk + 8 + GetLe32(bytes.data() + junk + 4);
    bytes.replace(end - hidden.size(), hidden.size(), hidden);
    return bytes;
}

/// Old text in the JUNK after the list.
std::string TextInFreeSpace()
{
    const std::string bytes = test::BuildAvi(Clip(false, 400));
    return WithTextInJunk(bytes, bytes.find("JUNK", bytes.find("INFO")));
}

/// Old text in a JUNK before the list with a CSET chunk between them, and no room for a
/// longer list: the rewrite's region is the list alone, and the JUNK is copied.
std::string TextBeforeMarkedList()
{
    AviRecipe recipe = Clip(false, 0);
    recipe.junkBeforeInfo = 60;
    std::string bytes = test::BuildAvi(recipe);
    const std::size_t list = bytes.find("INFO") - 8;
    bytes = WithTextInJunk(bytes, bytes.rfind("JUNK", list));
    bytes.insert(list, test::RiffChunk("CSET", kUtf8Cset));
    bytes.replace(4, 4, test::Le(bytes.size() - 8, 4));
    return bytes;
}

/// Only a title and the secret: nothing is left to write once both are cleared.
AviRecipe SecretOnly(std::uint32_t junk)
{
    AviRecipe recipe;
    recipe.info = {{"INAM", "title\0"s}, {"ICMT", kSecret + '\0'}};
    recipe.junkAfterInfo = junk;
    return recipe;
}

/// One save, or the undo of the save before it (RestoreAviInfo with the items read before
/// that save, over the stamp it left).
struct Step
{
    bool undo = false;
    TagSet tags;
    TagEncoding encoding = TagEncoding::Utf8;
};

Step Save(TagSet tags, TagEncoding encoding = TagEncoding::Utf8)
{
    return Step{false, std::move(tags), encoding};
}

const Step kUndo{true, {}, TagEncoding::Utf8};

struct ClearCase
{
    const char *name;
    std::string (*make)();
    std::vector<Step> steps;
    TagStatus last; ///< how the last step writes: the path under test
    TagSet tags;    ///< what the file reads afterwards
    std::vector<std::string> gone = {kSecret};

    friend void PrintTo(const ClearCase &c, std::ostream *os) { *os << c.name; }
};

class ClearedTextTest : public testing::TestWithParam<ClearCase>
{};

TEST_P(ClearedTextTest, NoByteOfTheOldTextRemains)
{
    const ClearCase &c = GetParam();
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    const std::string original = c.make();
    test::WriteFileBytes(path, original);
    const std::uint64_t entries = ResolvedEntries(path);
    std::vector<InfoItem> others;
    for (const InfoItem &item : ReadAviTags(SystemFileOps(), path).items) {
        if (FieldOfId(item.id) < 0)
            others.push_back(item);
    }

    std::vector<std::vector<InfoItem>> history;
    TagStamp stamp;
    TagStatus status = TagStatus::WriteFailed;
    for (const Step &step : c.steps) {
        WriteResult result;
        if (step.undo) {
            ASSERT_FALSE(history.empty());
            WriteOptions options;
            options.expected = stamp;
            result = RestoreAviInfo(SystemFileOps(), path, history.back(), options);
            history.pop_back();
        } else {
            history.push_back(ReadAviTags(SystemFileOps(), path).items);
            WriteOptions options;
            options.encoding = step.encoding;
            result = WriteAviTags(SystemFileOps(), path, step.tags, options);
        }
        ASSERT_TRUE(Succeeded(result.status)) << Describe(result);
        stamp = result.stamp;
        status = result.status;
    }
    EXPECT_EQ(status, c.last) << DescribeStatus(status);

    const std::string after = test::ReadFileBytes(path);
    for (const std::string &gone : c.gone)
        EXPECT_EQ(after.find(gone), std::string::npos) << "still there: " << gone;
    const ReadResult read = ReadAviTags(SystemFileOps(), path);
    EXPECT_EQ(read.status, TagStatus::Read);
    EXPECT_EQ(read.tags, c.tags);
    EXPECT_EQ(read.stamp, stamp) << "the stamp of the last step is the file as it is";
    for (const InfoItem &item : others)
        EXPECT_NE(std::find(read.items.begin(), read.items.end(), item), read.items.end());
    EXPECT_EQ(test::MediaChunks(after), test::MediaChunks(original));
    EXPECT_EQ(ResolvedEntries(path), entries);
}

const ClearCase kClears[] = {
    {"InPlace",
     [] { return test::BuildAvi(Clip(true, 400)); },
     {Save(Tags(u"title"))},
     TagStatus::WrittenInPlace,
     Tags(u"title")},
    {"Replaced",
     [] { return test::BuildAvi(Clip(true, 400)); },
     {Save(Tags(u"title", u"nothing to hide"))},
     TagStatus::WrittenInPlace,
     Tags(u"title", u"nothing to hide")},
    {"Rewrite",
     [] { return test::BuildAvi(Clip(true, 0)); },
     {Save(Tags(u"a longer title"))},
     TagStatus::Rewritten,
     Tags(u"a longer title")},
    {"EveryTag",
     [] { return test::BuildAvi(SecretOnly(0)); },
     {Save(TagSet{})},
     TagStatus::WrittenInPlace,
     TagSet{},
     {kSecret, "title\0"s}},
    {"WriteAfterWrite",
     [] { return test::BuildAvi(Clip(false, 400)); },
     {Save(Tags(u"title", Utf16(kSecret))), Save(Tags(u"title"))},
     TagStatus::WrittenInPlace,
     Tags(u"title")},
    {"UndoInPlace",
     [] { return test::BuildAvi(Clip(false, 400)); },
     {Save(Tags(u"title", Utf16(kSecret))), kUndo},
     TagStatus::WrittenInPlace,
     Tags(u"title")},
    {"UndoOfARewrite",
     [] { return test::BuildAvi(Clip(false, 0)); },
     {Save(Tags(u"title", Utf16(kSecret))), kUndo},
     TagStatus::WrittenInPlace,
     Tags(u"title")},
    // The undo of a save that cleared the value gives it back; the next save clears it again.
    {"SaveAfterUndo",
     [] { return test::BuildAvi(Clip(true, 400)); },
     {Save(Tags(u"title")), kUndo, Save(Tags(u"title"))},
     TagStatus::WrittenInPlace,
     Tags(u"title")},
    // The CSET chunk of the UTF-8 list is hidden with it.
    {"CodePageMarkHidden",
     [] { return test::BuildAvi(Clip(false, 400)); },
     {Save(Tags(u"title", u"Caf\u00e9 " + Utf16(kSecret))),
      Save(Tags(u"title"), TagEncoding::Windows1252)},
     TagStatus::WrittenInPlace,
     Tags(u"title"),
     {kSecret, kUtf8Cset}},
    // A hidden list over a megabyte is cut into several JUNK chunks; each one's payload is
    // cleared, not their headers.
    {"HiddenListOverAMegabyte",
     [] {
         AviRecipe recipe = Clip(false, 96);
         std::string comment;
         while (comment.size() < 1400000)
             comment += kSecret;
         recipe.info.emplace_back("ICMT", comment + '\0');
         return test::BuildAvi(recipe);
     },
     {Save(Tags(u"t"))},
     TagStatus::WrittenInPlace,
     Tags(u"t")},
    {"TextLeftInFreeSpaceInPlace",
     TextInFreeSpace,
     {Save(Tags(u"new title"))},
     TagStatus::WrittenInPlace,
     Tags(u"new title")},
    {"TextLeftApartFromTheListRewrite",
     TextBeforeMarkedList,
     {Save(Tags(std::u16string(300, u'x')))},
     TagStatus::Rewritten,
     Tags(std::u16string(300, u'x'))},
    // A list where several readers miss it moves before movi; the old one is cleared.
    {"ListAfterIdx1InPlace",
     [] { return test::BuildAvi(Clip(true, 200, InfoPlace::AfterIdx1)); },
     {Save(Tags(u"title"))},
     TagStatus::WrittenInPlace,
     Tags(u"title")},
    {"ListAfterIdx1Rewrite",
     [] { return test::BuildAvi(Clip(true, 0, InfoPlace::AfterIdx1, Idx1Kind::Absolute)); },
     {Save(Tags(u"title"))},
     TagStatus::Rewritten,
     Tags(u"title")},
    {"ListInsideHdrlRewrite",
     [] { return test::BuildAvi(Clip(true, 0, InfoPlace::InsideHdrl)); },
     {Save(Tags(u"title"))},
     TagStatus::Rewritten,
     Tags(u"title")},
};

INSTANTIATE_TEST_SUITE_P(Paths, ClearedTextTest, testing::ValuesIn(kClears),
                         [](const auto &info) { return std::string(info.param.name); });

struct KillCase
{
    const char *name;
    AviRecipe recipe;
    std::vector<TagSet> before; ///< saves made first
    bool undo;                  ///< the write killed is the undo of the last of them
    TagSet tags;                ///< else the write killed is a save of these
    long flushes;               ///< each step of the in-place write, one flush each

    friend void PrintTo(const KillCase &c, std::ostream *os) { *os << c.name; }
};

class ClearingKilledTest : public testing::TestWithParam<KillCase>
{};

// The zeros are written after the write's last flush and add none. A writer killed at any of
// those writes leaves the new tags, every other byte of the list and the media in place.
TEST_P(ClearingKilledTest, AtEveryWriteOfZerosTheTagsAreOldOrNew)
{
    const KillCase &c = GetParam();
    test::TempFolder folder;
    const auto path = folder / "clip.avi";
    test::WriteFileBytes(path, test::BuildAvi(c.recipe));
    std::vector<InfoItem> undoItems;
    for (const TagSet &tags : c.before) {
        undoItems = ReadAviTags(SystemFileOps(), path).items;
        ASSERT_TRUE(Succeeded(WriteAviTags(SystemFileOps(), path, tags).status));
    }
    const std::string start = test::ReadFileBytes(path);
    const TagSet old = ReadAviTags(SystemFileOps(), path).tags;
    const auto write = [&](FileOps &ops) {
        return c.undo ? RestoreAviInfo(ops, path, undoItems) : WriteAviTags(ops, path, c.tags);
    };

    test::FaultyFileOps ops(SystemFileOps());
    ops.FailAt(0);
    ASSERT_EQ(write(ops).status, TagStatus::WrittenInPlace);
    const TagSet wanted = ReadAviTags(SystemFileOps(), path).tags;
    const std::string kinds = ops.Kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'F'), c.flushes) << kinds;
    const std::size_t lastFlush = kinds.rfind('F');
    ASSERT_NE(lastFlush, std::string::npos);
    ASSERT_NE(kinds.find('W', lastFlush), std::string::npos) << "no zeros written: " << kinds;

    for (std::size_t n = lastFlush + 2; n <= kinds.size(); ++n) {
        if (kinds[n - 1] != 'W')
            continue;
        SCOPED_TRACE("killed at call " + std::to_string(n));
        test::WriteFileBytes(path, start);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ops.KillAt(n);
            (void)write(ops);
            ::_exit(3); // not reached
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const ReadResult read = ReadAviTags(SystemFileOps(), path);
        ASSERT_EQ(read.status, TagStatus::Read) << Describe(read);
        for (int field = 0; field < kFieldCount; ++field)
            EXPECT_TRUE(read.tags[field] == old[field] || read.tags[field] == wanted[field])
                << "field " << field;
        // The new list was on the disk before the first zero.
        EXPECT_EQ(read.tags, wanted);
        const std::string now = test::ReadFileBytes(path);
        EXPECT_EQ(now.size(), start.size());
        EXPECT_EQ(test::MediaChunks(now), test::MediaChunks(start));
        EXPECT_EQ(now.substr(now.find("idx1")), start.substr(start.find("idx1")));
    }
}

const KillCase kKills[] = {
    {"Clear", Clip(true, 400), {}, false, Tags(u"title"), 3},
    {"ClearEveryTag", SecretOnly(0), {}, false, TagSet{}, 1},
    // The undo hides the CSET chunk of the save (its title is not ASCII) as well as its list.
    {"UndoOfASave", Clip(false, 400), {Tags(u"t\u00EDtle", Utf16(kSecret))}, true, {}, 4},
    // Hiding a list over a megabyte cuts it into two JUNK chunks: two more flushed steps.
    {"HiddenListOverAMegabyte",
     [] {
         AviRecipe recipe = Clip(false, 96);
         recipe.info.emplace_back("ICMT", std::string(1400000, 'c') + '\0');
         return recipe;
     }(),
     {},
     false,
     Tags(u"t"),
     5},
};

INSTANTIATE_TEST_SUITE_P(InPlace, ClearingKilledTest, testing::ValuesIn(kKills),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace qm::tagstore
