// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/path_text.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Each row pairs a name's bytes with the text made from them, and the test carries it both ways
// and through a std path. Bytes that are not valid UTF-8 become lone low surrogates in the text
// and \xNN in what is shown, so the bytes can be had back.
struct NameCase
{
    const char *name;
    QByteArray bytes;
    QString text;    ///< what the program works with
    QString display; ///< what people are shown
};

// Googletest finds this by argument-dependent lookup and prints a failing row by its name.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name;
}

class PathTextTest : public ::testing::TestWithParam<NameCase>
{};

TEST_P(PathTextTest, EveryNameComesBackAsItsBytes)
{
    const NameCase &c = GetParam();
    EXPECT_EQ(PathFromBytes(c.bytes), c.text);
    EXPECT_EQ(PathBytes(c.text), c.bytes);
    EXPECT_EQ(PathForDisplay(c.text), c.display);
    // The two texts differ just where a raw byte was escaped, so comparing them gives the expected
    // answer.
    EXPECT_EQ(HasRawBytes(c.text), c.text != c.display);
    EXPECT_EQ(ToStdPath(c.text).native(), c.bytes.toStdString());
    EXPECT_EQ(FromStdPath(ToStdPath(c.text)), c.text);
}

// 0xE9 gives U+DCE9, a low half without its high half, which valid UTF-8 never yields.
QString Raw(unsigned char byte)
{
    return QString(QChar(char16_t(0xDC00 + byte)));
}

// ED B3 A9 would decode to U+DCE9, the very mark of a raw 0xE9, so its three bytes are kept raw
// one by one; otherwise two names would share one text.
INSTANTIATE_TEST_SUITE_P(
    Table, PathTextTest,
    ::testing::Values(
        NameCase{"Ascii", "clip.avi", QStringLiteral("clip.avi"), QStringLiteral("clip.avi")},
        NameCase{"Utf8", "Stra\xc3\x9f\x65 \xe6\x97\xa5.avi", QString::fromUtf8("Straße 日.avi"),
                 QString::fromUtf8("Straße 日.avi")},
        // U+10080 is the pair D800 DC80: its low half is no raw byte.
        NameCase{"PairWithALowHalfInTheRawRange", "\xf0\x90\x82\x80",
                 QString::fromUtf8("\U00010080"), QString::fromUtf8("\U00010080")},
        NameCase{"Latin1", "caf\xe9.avi",
                 QStringLiteral("caf") + Raw(0xE9) + QStringLiteral(".avi"),
                 QStringLiteral("caf\\xE9.avi")},
        // What Qt turns the byte into: never the name of the byte.
        NameCase{"ReplacementCharacterIsText", "\xef\xbf\xbd", QString(QChar(0xFFFD)),
                 QString(QChar(0xFFFD))},
        // A name may begin with U+FEFF; it is no byte-order mark to drop.
        NameCase{"LeadingZeroWidthNoBreakSpace",
                 "\xef\xbb\xbf"
                 "a.avi",
                 QString(QChar(0xFEFF)) + QStringLiteral("a.avi"),
                 QString(QChar(0xFEFF)) + QStringLiteral("a.avi")},
        NameCase{"Overlong", "\xc0\xaf", Raw(0xC0) + Raw(0xAF), QStringLiteral("\\xC0\\xAF")},
        NameCase{"EncodedSurrogate", "\xed\xb3\xa9", Raw(0xED) + Raw(0xB3) + Raw(0xA9),
                 QStringLiteral("\\xED\\xB3\\xA9")},
        NameCase{"CutShort", "a\xe2\x82", QStringLiteral("a") + Raw(0xE2) + Raw(0x82),
                 QStringLiteral("a\\xE2\\x82")},
        NameCase{"PastUnicode", "\xf5\x80\x80\x80", Raw(0xF5) + Raw(0x80) + Raw(0x80) + Raw(0x80),
                 QStringLiteral("\\xF5\\x80\\x80\\x80")}),
    [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

TEST(PathTextTest, EveryByteRoundTrips)
{
    QByteArray all;
    // Zero is left out since no file name can hold it. In rising order no lead byte is followed by
    // a continuation byte, so 0x80 to 0xFF all take the raw form.
    for (int b = 1; b < 256; ++b) {
        all += char(b);
    }
    EXPECT_EQ(PathBytes(PathFromBytes(all)), all);
}

} // namespace
