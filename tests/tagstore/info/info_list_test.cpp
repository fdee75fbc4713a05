// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/info_list.h"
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

TEST(InfoListTest, ApplyTagsKeepsOtherItemsAndOrder)
{
    const std::vector<InfoItem> old = {{FourCc("ISFT"), "Lavf\0"s},
                                       {FourCc("ICMT"), "old\0"s},
                                       {FourCc("INAM"), "\xA9 me\0"s},
                                       {FourCc("IKEY"), "k\0"s}};
    // Title unchanged: its cp1252 bytes are kept when the list is written in cp1252, and
    // become UTF-8 in a list marked UTF-8. Comment removed, genre and category added.
    const TagSet tags = Tags(u"© me", u"", u"", u"", u"Sub", u"Rock");
    for (const auto &[encoding, title] : {std::pair{TagEncoding::Windows1252, "\xA9 me\0"s},
                                          {TagEncoding::Utf8, "\xC2\xA9 me\0"s}}) {
        const std::vector<InfoItem> expected = {{FourCc("ISFT"), "Lavf\0"s},
                                                {FourCc("INAM"), title},
                                                {FourCc("IKEY"), "k\0"s},
                                                {FourCc("ISBJ"), "Sub\0"s},
                                                {FourCc("IGNR"), "Rock\0"s}};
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
    EXPECT_EQ(euro[0].data, "\x80 Stra\xDF\x65\0"s);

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

} // namespace
} // namespace qm::tagstore
