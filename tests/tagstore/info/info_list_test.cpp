// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/info_list.h"
#include "tagstore/info/info_names.h"
#include "tagstore/info/tag_text.h"
#include "tagstore/riff/bytes.h"

#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

namespace qm::tagstore {
namespace {

using namespace std::string_literals;

struct DecodeCase
{
    const char *name;
    std::string bytes;
    std::u16string expected;
};

void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class DecodeTagTextTest : public testing::TestWithParam<DecodeCase>
{};

TEST_P(DecodeTagTextTest, FollowsTheReadRule)
{
    EXPECT_EQ(DecodeTagText(GetParam().bytes, 1252), GetParam().expected);
}

const DecodeCase kDecode[] = {
    {"Ascii", "Holiday\0"s, u"Holiday"},
    {"DoubleNul", "Even\0\0"s, u"Even"},
    {"Utf8",
     "Caf\xC3\xA9 Stra\xC3\x9F"
     "e \xD0\x9C\xD0\xB8\xD1\x80 \xE6\x97\xA5\xE6\x9C\xAC\0"s,
     u"Café Straße Мир 日本"},
    {"Copyright", "\xC2\xA9 2024\0"s, u"© 2024"},
    {"Cp1252", "\xA9 Caf\xE9 \x80\x96\0"s, u"© Café €–"},
    {"OverlongUtf8IsNotUtf8", "\xC0\xAF\0"s, u"À¯"},
    {"SurrogateInUtf8IsNotUtf8", "\xED\xA0\x80"s, u"í\u00A0€"},
    {"Utf16LeWithBom",
     "\xFF\xFE"
     "A\0\xE9\0\0\0junk"s,
     u"Aé"},
    {"Utf16BeWithBom", "\xFE\xFF\0A\x04\x1C\0\0"s, u"AМ"},
    {"EmbeddedNulCuts", "one\0two"s, u"one"},
    {"Emoji", "\xF0\x9F\x8E\xA5\0"s, u"🎥"},
};

INSTANTIATE_TEST_SUITE_P(Encodings, DecodeTagTextTest, testing::ValuesIn(kDecode),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TagTextTest, EncodeRoundTripsEveryUtf16String)
{
    const std::u16string values[] = {u"plain", u"© Café Мир 日本 🎥", std::u16string(1, u'\xD800')};
    for (const auto &value : values) {
        const std::string bytes = EncodeTagText(value);
        EXPECT_TRUE(IsStrictUtf8(bytes));
        const std::u16string back = DecodeTagText(bytes, 1252);
        EXPECT_EQ(back, value[0] == u'\xD800' ? u"\uFFFD" : value);
    }
    EXPECT_EQ(DecodeTagText("\xE9", 28591), u"é");
}

std::vector<InfoItem> Parse(const std::string &bytes, bool &damaged)
{
    return ParseInfoItems(bytes, damaged);
}

TEST(InfoListTest, ParseToleratesWhatWritersLeave)
{
    bool damaged = false;
    // Odd item with its pad byte, then VLC's double NUL.
    auto items =
        Parse(test::RiffChunk("INAM", "abc\0"s.substr(0, 3)) + test::RiffChunk("IART", "Me\0\0"s),
              damaged);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].data, "abc");
    EXPECT_EQ(items[1].data, "Me\0\0"s);
    EXPECT_FALSE(damaged);

    // An odd item without its pad byte: the next id starts right after it.
    items = Parse("INAM\x03\0\0\0abcIART\x02\0\0\0Me"s, damaged);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[1].id, FourCc("IART"));
    EXPECT_FALSE(damaged);

    // An item that runs past the list is dropped with the rest.
    items = Parse(test::RiffChunk("INAM", "ok\0"s) + "ICMT\xFF\0\0\0short"s, damaged);
    EXPECT_EQ(items.size(), 1U);
    EXPECT_TRUE(damaged);
}

TEST(InfoListTest, RenderParseRoundTrip)
{
    const std::vector<InfoItem> items = {
        {FourCc("ISFT"), "Lavf\0"s}, {FourCc("INAM"), "Odd\0\0"s}, {FourCc("IART"), "x"}};
    const std::string list = RenderInfoList(items);
    EXPECT_EQ(list.size(), InfoListSize(items));
    EXPECT_EQ(list.substr(0, 4), "LIST");
    EXPECT_EQ(GetLe32(list.data() + 4), list.size() - 8);
    bool damaged = false;
    EXPECT_EQ(Parse(list.substr(12), damaged), items);
}

TagSet Tags(std::u16string title, std::u16string author, std::u16string copyright,
            std::u16string comment, std::u16string category, std::u16string genre)
{
    TagSet t;
    t.values = {title, author, copyright, comment, category, genre};
    return t;
}

TEST(InfoListTest, ApplyTagsKeepsOtherItemsFieldsFirst)
{
    const std::vector<InfoItem> old = {{FourCc("ISFT"), "Lavf\0"s},
                                       {FourCc("ICMT"), "old\0"s},
                                       {FourCc("INAM"), "\xA9 me\0"s},
                                       {FourCc("IKEY"), "k\0"s}};
    // Title unchanged: its cp1252 bytes are kept when the list is written in cp1252, and
    // become UTF-8 in a list marked UTF-8. Comment removed, genre and category added, each
    // NUL-terminated to an even size; the fields go first.
    const TagSet tags = Tags(u"© me", u"", u"", u"", u"Sub", u"Rock");
    for (const auto &[encoding, title] : {std::pair{TagEncoding::Windows1252, "\xA9 me\0"s},
                                          {TagEncoding::Utf8, "\xC2\xA9 me\0"s}}) {
        const std::vector<InfoItem> expected = {{FourCc("INAM"), title},
                                                {FourCc("ISBJ"), "Sub\0"s},
                                                {FourCc("IGNR"), "Rock\0\0"s},
                                                {FourCc("ISFT"), "Lavf\0"s},
                                                {FourCc("IKEY"), "k\0"s}};
        EXPECT_EQ(ApplyTags({old}, tags, 1252, encoding), expected);
    }
    // Windows-1252 cannot hold every value, nor one whose bytes would read back as UTF-8
    // ("Ã©" is C3 A9, which reads as "é"); nothing is made of such a list.
    for (const std::u16string &value : {std::u16string(u"Мир"), std::u16string(u"Ã©")}) {
        int unencodable = -1;
        EXPECT_TRUE(ApplyTags({old}, Tags(u"t", value, u"", u"", u"", u""), 1252,
                              TagEncoding::Windows1252, &unencodable)
                        .empty());
        EXPECT_EQ(unencodable, 1);
    }
    const std::vector<InfoItem> euro =
        ApplyTags({}, Tags(u"€ Straße", u"", u"", u"", u"", u""), 1252, TagEncoding::Windows1252);
    ASSERT_EQ(euro.size(), 1U);
    EXPECT_EQ(euro[0].data, "\x80 Stra\xDF\x65\0\0"s);

    // New fields come in the order INAM, IART, ICOP, ICMT, ISBJ, IGNR.
    const auto fresh = ApplyTags({}, Tags(u"t", u"a", u"c", u"m", u"s", u"g"), 1252);
    std::string ids;
    for (const auto &item : fresh)
        ids += FourCcText(item.id);
    EXPECT_EQ(ids, "INAMIARTICOPICMTISBJIGNR");
}

TEST(InfoListTest, TwoListsMergeLaterWinsAndWriteOnce)
{
    const std::vector<InfoItem> first = {{FourCc("INAM"), "one\0"s}, {FourCc("ISFT"), "a\0"s}};
    const std::vector<InfoItem> second = {{FourCc("INAM"), "two\0"s}, {FourCc("ISFT"), "a\0"s}};
    TagSet read;
    MergeTags(first, 1252, read);
    MergeTags(second, 1252, read);
    EXPECT_EQ(read[Field::Title], u"two");
    const auto items = ApplyTags({first, second}, read, 1252);
    const std::vector<InfoItem> expected = {{FourCc("INAM"), "two\0"s}, {FourCc("ISFT"), "a\0"s}};
    EXPECT_EQ(items, expected);
}

std::string Ids(const std::vector<InfoItem> &items)
{
    std::string ids;
    for (const InfoItem &item : items)
        ids += (PrintableId(item.id) ? IdText(item.id) : "?") + " ";
    return ids;
}

std::optional<std::vector<InfoItem>> Build(const std::vector<InfoItem> &old, const InfoEdit &edit,
                                           TextPage page = {},
                                           TagEncoding encoding = TagEncoding::Utf8,
                                           ListRefusal *refusal = nullptr)
{
    ListRefusal ignored;
    return BuildInfoList({old}, {page}, edit, encoding, 1252, refusal ? *refusal : ignored);
}

// An old video editor's list: a zero id first, which some readers take for the end of the
// list. Once written, the fields come first and the odd id last; an edit that changes no
// text leaves the list as it is.
TEST(BuildInfoListTest, FieldsFirstOtherItemsThenOddIdsLast)
{
    const std::vector<InfoItem> old = {{0, "\x01\x02"s},          {FourCc("ISFT"), "Cutter\0"s},
                                       {FourCc("ISRC"), ""s},     {FourCc("ICMT"), "c\0"s},
                                       {FourCc("IKEY"), "k1\0"s}, {FourCc("INAM"), "Old\0"s}};
    InfoEdit edit;
    edit.tags = Tags(u"New", u"Me", u"", u"c", u"", u"");
    edit.items = {{FourCc("ICRD"), u"2024"}};
    const auto items = Build(old, edit);
    ASSERT_TRUE(items);
    // A kept item stays even when it holds no bytes.
    EXPECT_EQ(Ids(*items), "ICMT INAM IART ISFT ISRC IKEY ICRD ? ");
    EXPECT_EQ(items->back().data, "\x01\x02"s); // kept byte for byte
    EXPECT_EQ((*items)[0].data, "c\0"s);

    edit.tags = Tags(u"Old", u"", u"", u"c", u"", u"");
    edit.items.clear();
    EXPECT_EQ(Build(old, edit), old);
    edit.recode = true;
    EXPECT_EQ(Ids(*Build(old, edit)), "ICMT INAM ISFT ISRC IKEY ? ");
}

// Items besides the six: each sets every item with its id, in the place of the first.
TEST(BuildInfoListTest, ItemEditsReplaceEveryItemWithTheirId)
{
    const std::vector<InfoItem> old = {{FourCc("IKEY"), "a\0"s},
                                       {FourCc("ISFT"), "tool\0"s},
                                       {FourCc("IKEY"), "b\0"s},
                                       {FourCc("ICRD"), "2020\0"s},
                                       {FourCc("ICRD"), "2021\0"s}};
    struct Case
    {
        const char *name;
        std::vector<ItemText> items;
        std::string ids;
        std::string first; ///< the bytes of the first item
    };
    const Case cases[] = {
        {"ReplaceFirstDropOthers", {{FourCc("IKEY"), u"new"}}, "IKEY ISFT ICRD ICRD ", "new\0"s},
        {"RemoveEvery", {{FourCc("ICRD"), u""}}, "IKEY ISFT IKEY ", "a\0"s},
        {"NewIdAfterTheOthers", {{FourCc("ITCH"), u"t"}}, "IKEY ISFT IKEY ICRD ICRD ITCH ", "a\0"s},
        {"SameTextKeepsBytesDropsOthers", {{FourCc("IKEY"), u"a"}}, "IKEY ISFT ICRD ICRD ", "a\0"s},
        {"LastEditWins",
         {{FourCc("ISFT"), u"x"}, {FourCc("ISFT"), u"yz"}},
         "IKEY ISFT IKEY ICRD ICRD ",
         "a\0"s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto items = Build(old, InfoEdit{{}, c.items, false});
        ASSERT_TRUE(items);
        EXPECT_EQ(Ids(*items), c.ids);
        EXPECT_EQ(items->front().data, c.first);
    }
    EXPECT_EQ((*Build(old, InfoEdit{{}, cases[4].items, false}))[1].data, "yz\0\0"s);

    // The six fields go through the tags, never as items: a caller's error, refused.
    ListRefusal refusal;
    EXPECT_FALSE(
        Build(old, InfoEdit{{}, {{FourCc("IART"), u"x"}}, false}, {}, TagEncoding::Utf8, &refusal));
    EXPECT_EQ(refusal.detail, TagDetail::ItemIsAField);
}

struct KeptCase
{
    const char *name;
    std::string bytes; ///< of the ISFT item the file has
    TextPage page;     ///< its list's
    TagEncoding encoding;
    std::u16string title;               ///< the new title; the old one is "Old"
    std::optional<std::string> written; ///< ISFT's bytes then; none: refused
    TagDetail detail = TagDetail::None; ///< why
    std::string note = {};

    friend void PrintTo(const KeptCase &c, std::ostream *os) { *os << c.name; }
};

class KeptItemTest : public testing::TestWithParam<KeptCase>
{};

// A kept item keeps its bytes where they read the same in the new list, else is written again
// in the write encoding when its text survives, else the file is refused naming it.
TEST_P(KeptItemTest, KeepsRewritesOrRefuses)
{
    const KeptCase &c = GetParam();
    const std::vector<InfoItem> old = {{FourCc("INAM"), "Old\0"s}, {FourCc("ISFT"), c.bytes}};
    ListRefusal refusal;
    const auto items = Build(old, InfoEdit{Tags(c.title, u"", u"", u"", u"", u""), {}, false},
                             c.page, c.encoding, &refusal);
    if (!c.written) {
        EXPECT_FALSE(items);
        EXPECT_EQ(refusal.detail, c.detail);
        EXPECT_EQ(refusal.note, c.note);
        return;
    }
    ASSERT_TRUE(items) << static_cast<int>(refusal.detail);
    ASSERT_EQ(items->size(), 2U);
    EXPECT_EQ((*items)[1].data, *c.written);
}

const TextPage kUnmarked{1252, false};
const TextPage kLatin1Marked{28591, true};
const TextPage kUtf8Marked{65001, true};

const KeptCase kKept[] = {
    {"Cp1252ToUtf8", "Caf\xE9\0"s, kUnmarked, TagEncoding::Utf8, u"New", "Caf\xC3\xA9\0"s},
    {"Utf8Stays", "Caf\xC3\xA9"s, kUnmarked, TagEncoding::Utf8, u"Né", "Caf\xC3\xA9"s},
    {"Cp1252Stays", "Caf\xE9"s, kUnmarked, TagEncoding::Windows1252, u"New", "Caf\xE9"s},
    {"Utf8ToCp1252", "Caf\xC3\xA9\0"s, kUnmarked, TagEncoding::Windows1252, u"New", "Caf\xE9\0\0"s},
    {"Latin1ToCp1252", "\xE9t\xE9"s, kLatin1Marked, TagEncoding::Windows1252, u"New",
     "\xE9t\xE9\0"s},
    {"Utf16KeepsItsBytes", "\xFF\xFE\x1C\x04\0\0"s, kUnmarked, TagEncoding::Windows1252, u"New",
     "\xFF\xFE\x1C\x04\0\0"s},
    {"NotInCp1252", "\xD0\x9C\xD0\xB8\xD1\x80\0"s, kUnmarked, TagEncoding::Windows1252, u"New",
     std::nullopt, TagDetail::KeptItemNotInEncoding, "Software (ISFT)"},
    {"NotTextInItsPage", "\xFF\x41"s, kUtf8Marked, TagEncoding::Windows1252, u"New", std::nullopt,
     TagDetail::KeptItemUnreadable, "Software (ISFT)"},
    {"PageNotConverted", "\xE9"s, TextPage{437, true}, TagEncoding::Utf8, u"New", std::nullopt,
     TagDetail::CodePageUnavailable, "windows-437"},
    {"NewValueNotInCp1252", "Lavf\0"s, kUnmarked, TagEncoding::Windows1252, u"Мир", std::nullopt,
     TagDetail::NotInEncoding, "Title (INAM)"},
};

INSTANTIATE_TEST_SUITE_P(Pages, KeptItemTest, testing::ValuesIn(kKept),
                         [](const auto &info) { return std::string(info.param.name); });

// A recode writes every item again in the write encoding, even when no text changes; items
// already in it keep their bytes, so a file wholly in it comes out the same.
TEST(BuildInfoListTest, RecodeWritesEveryItemInTheWriteEncoding)
{
    const std::vector<InfoItem> old = {{FourCc("INAM"), "me\0"s},
                                       {FourCc("ISFT"), "Caf\xE9\0"s},
                                       {FourCc("IKEY"), "\xC3\xA9t\xC3\xA9\0"s}};
    const InfoEdit same{Tags(u"me", u"", u"", u"", u"", u""), {}, false};
    EXPECT_EQ(Build(old, same), old);
    InfoEdit recode = same;
    recode.recode = true;
    const auto utf8 = Build(old, recode);
    ASSERT_TRUE(utf8);
    const std::vector<InfoItem> expected = {{FourCc("INAM"), "me\0"s},
                                            {FourCc("ISFT"), "Caf\xC3\xA9\0"s},
                                            {FourCc("IKEY"), "\xC3\xA9t\xC3\xA9\0"s}};
    EXPECT_EQ(*utf8, expected);
    EXPECT_TRUE(NeedsUtf8Mark(*utf8));
    EXPECT_EQ(Build(*utf8, recode, kUtf8Marked), *utf8);
    const auto cp1252 = Build(old, recode, kUnmarked, TagEncoding::Windows1252);
    ASSERT_TRUE(cp1252);
    EXPECT_EQ((*cp1252)[1].data, "Caf\xE9\0"s);
    EXPECT_EQ((*cp1252)[2].data, "\xE9t\xE9\0"s);

    ListRefusal refusal;
    EXPECT_FALSE(Build({{FourCc("IKEY"), "\xD0\x9C\0"s}}, recode, kUnmarked,
                       TagEncoding::Windows1252, &refusal));
    EXPECT_EQ(refusal.detail, TagDetail::KeptItemNotInEncoding);
    EXPECT_EQ(refusal.note, "Keywords (IKEY)");
}

} // namespace
} // namespace qm::tagstore
