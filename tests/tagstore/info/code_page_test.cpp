// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/code_page.h"
#include "tagstore/info/tag_text.h"

#include <gtest/gtest.h>

namespace qm::tagstore {
namespace {

using namespace std::string_literals;

struct RoundTrip
{
    unsigned page;
    std::u16string text;
    std::string bytes; ///< the text's bytes in the page; empty: not checked
};

TEST(CodePageTest, EveryPageRoundTripsItsOwnScript)
{
    const RoundTrip cases[] = {
        {874, u"ภาษาไทย", ""},
        {932, u"日本 ｶﾅ ～", "\x93\xFA\x96\x7B\x20\xB6\xC5\x20\x81\x60"},
        {936, u"中文标题 €", ""},
        {949, u"한국어 제목", ""},
        {950, u"中文標題", ""},
        {1250, u"Příliš žluťoučký kůň", ""},
        {1251, u"Мир и война", "\xCC\xE8\xF0 \xE8 \xE2\xEE\xE9\xED\xE0"},
        {1252, u"Café € ™ \u0081", "Caf\xE9 \x80 \x99 \x81"},
        {1253, u"Ελληνικά", ""},
        {1254, u"Türkçe ğış", ""},
        {1255, u"עברית", ""},
        {1256, u"العربية", ""},
        {1257, u"Lietuvių ąčęėįšųūž", ""},
        {1258, u"Đương ăn", ""},
        {28591, u"Ça été ÿ",
         "\xC7"
         "a \xE9t\xE9 \xFF"},
        {65001, u"Мир 日本 🎥",
         "\xD0\x9C\xD0\xB8\xD1\x80 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xA5"},
    };
    for (const RoundTrip &c : cases) {
        SCOPED_TRACE(CodePageName(c.page));
        ASSERT_TRUE(CodePageAvailable(c.page));
        const std::optional<std::string> bytes = EncodeCodePage(c.text, c.page);
        ASSERT_TRUE(bytes.has_value());
        if (!c.bytes.empty()) {
            EXPECT_EQ(*bytes, c.bytes);
        }
        EXPECT_EQ(DecodeCodePage(*bytes, c.page), c.text);
        // Marked with the page, an item reads as the text, whatever UTF-8 would make of it.
        EXPECT_EQ(DecodeItemText(*bytes + '\0', TextPage{c.page, true}), c.text);
        EXPECT_EQ(CodePageByName(CodePageName(c.page)), c.page);
    }
}

TEST(CodePageTest, BytesThatAreNoTextInThePageDecodeToNothing)
{
    const struct
    {
        unsigned page;
        std::string bytes;
        std::u16string shown; ///< what an item of such bytes reads as
    } cases[] = {
        {932, "\x93\xFA\x96", u"日\uFFFD"}, // a character cut in half
        {936, "a\x81", u"a\uFFFD"},
        {949, "\xB1\xFF", u"\uFFFD\uFFFD"},
        {950, "\xA4", u"\uFFFD"},
#ifndef _WIN32
        // Windows gives the unassigned bytes of its single-byte pages characters of their own
        // (C1 controls, private use), as it does in Windows-1252.
        {1251, "\xCC\x98", u"М\uFFFD"},
        {1253, "\xAA", u"\uFFFD"},
#endif
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(CodePageName(c.page));
        EXPECT_EQ(DecodeCodePage(c.bytes, c.page), std::nullopt);
        EXPECT_EQ(DecodeItemText(c.bytes, TextPage{c.page, true}), c.shown);
        EXPECT_EQ(DecodeItemTextExactly(c.bytes, TextPage{c.page, true}), std::nullopt);
    }
}

TEST(CodePageTest, EncodeRefusesWhatThePageCannotHoldExactly)
{
    const struct
    {
        unsigned page;
        std::u16string text;
    } cases[] = {
        {1251, u"日本"},
        {1252, u"Мир"},
        {874, u"é"},
        {1250, u"ñ"},
        {28591, u"€"},
        // The converter maps the wave dash to the fullwidth tilde: near, but not the text.
        {932, u"\u301C"},
        {65001, std::u16string(1, u'\xD800')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(CodePageName(c.page));
        EXPECT_EQ(EncodeCodePage(c.text, c.page), std::nullopt);
    }
    EXPECT_EQ(EncodeCodePage(u"a\0b"s, 1251), "ab");
}

TEST(CodePageTest, NamesAndPagesThisSystemDoesNotConvert)
{
    const std::pair<const char *, unsigned> names[] = {
        {"1251", 1251},    {"CP932", 932},  {"Shift_JIS", 932}, {"windows-1258", 1258},
        {"latin1", 28591}, {"UTF8", 65001}, {"cp65001", 65001}, {"big5", 950},
        {"1361", 0},       {"windows-", 0}, {"koi8-r", 0},      {"", 0},
    };
    for (const auto &[name, page] : names)
        EXPECT_EQ(CodePageByName(name), page) << name;
    for (const unsigned page : {0U, 1361U, 437U, 20127U}) {
        EXPECT_FALSE(CodePageAvailable(page)) << page;
        EXPECT_EQ(DecodeCodePage("abc", page), std::nullopt);
        EXPECT_EQ(EncodeCodePage(u"abc", page), std::nullopt);
    }
}

TEST(CodePageTest, UnmarkedTextIsUtf8WhenItCanBeElseTheFallback)
{
    // C3 A9 is "é" in UTF-8 and two half-width katakana in Shift_JIS.
    const std::string bytes = "\xC3\xA9\0"s;
    EXPECT_EQ(DecodeItemText(bytes, TextPage{932, false}), u"é");
    EXPECT_EQ(DecodeItemText(bytes, TextPage{932, true}), u"ﾃｩ");
    EXPECT_EQ(DecodeItemText("\xCC\xE8\xF0", TextPage{1251, false}), u"Мир");
    EXPECT_EQ(DecodeTagText("\xCC\xE8\xF0", 1251), u"Мир");
    EXPECT_EQ(DecodeTagText("\xCC\xE8\xF0", 1252), u"Ìèð");
    // A fallback this system cannot convert reads as Windows-1252.
    EXPECT_EQ(DecodeTagText("\xCC\xE8\xF0", 1361), u"Ìèð");
    // Bytes that are not UTF-8 in a list marked UTF-8 read as unmarked: a UTF-8 write shows
    // its CSET chunk while the old list is still there.
    EXPECT_EQ(DecodeItemText("\xCC\xE8\xF0", TextPage{65001, true, 1251}), u"Мир");
    EXPECT_EQ(DecodeItemTextExactly("\xCC\xE8\xF0", TextPage{65001, true, 1251}), u"Мир");
    EXPECT_EQ(DecodeCodePage("\xCC\xE8\xF0", 65001), std::nullopt);
    // A UTF-16 item is read as such whatever the page.
    EXPECT_EQ(DecodeItemText("\xFF\xFE\x1C\x04\0\0"s, TextPage{932, true}), u"М");
}

} // namespace
} // namespace qm::tagstore
