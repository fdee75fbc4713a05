// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/avi_reader.h"
#include "tagstore/avi_writer.h"
#include "tagstore/info/code_page.h"
#include "tagstore/info/info_names.h"
#include "tagstore/riff/bytes.h"

#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace std::string_literals;
using qm::tagstore::ReadAviTags;
using qm::tagstore::ReadResult;
using qm::tagstore::SystemFileOps;
using qm::test::AviRecipe;
using qm::test::Le;

using ItemMap = std::map<std::string, std::u16string>;

/// Every item of `read` by its four-character id, as ItemTextsOf() gives it.
ItemMap TextsById(const ReadResult &read, unsigned fallbackCodePage)
{
    ItemMap texts;
    for (const auto &[id, text] : qm::tagstore::ItemTextsOf(read, fallbackCodePage))
        texts[qm::tagstore::FourCcText(id)] = text;
    return texts;
}

/// The files ffmpeg wrote with Windows-1251 bytes and no CSET chunk, and what they say.
const std::pair<const char *, ItemMap> kCp1251Files[] = {
    {"war-and-peace.avi",
     {{"INAM", u"Мир и война"}, {"IART", u"Лев Толстой"}, {"ICMT", u"Roman 1869"}}},
    {"keywords-and-genre.avi",
     {{"IGNR", u"Роман"}, {"IKEY", u"война; мир"}, {"ISBJ", u"Классика"}, {"ICRD", u"1869"}}},
};

TEST(AviReaderCodePageTest, UnmarkedCp1251FilesReadRightWithTheirPageAndStablyWithout)
{
    for (const auto &[name, expected] : kCp1251Files) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = std::filesystem::path(QM_CODE_PAGE_DATA) / name;
        const ReadResult right = ReadAviTags(SystemFileOps(), path, 1251);
        ASSERT_EQ(right.status, qm::tagstore::TagStatus::Read);
        EXPECT_EQ(right.encoding, "windows-1251 (unmarked)");
        EXPECT_EQ(TextsById(right, 1251), expected);
        if (expected.count("INAM")) {
            EXPECT_EQ(right.tags[qm::tagstore::Field::Title], expected.at("INAM"));
        }

        // Read as Windows-1252 the Cyrillic comes out as Latin letters, the same each time,
        // and the bytes behind them are the file's.
        const ReadResult wrong = ReadAviTags(SystemFileOps(), path, 1252);
        EXPECT_EQ(wrong.encoding, "windows-1252 (unmarked)");
        EXPECT_EQ(wrong.items, right.items);
        const ItemMap mangled = TextsById(wrong, 1252);
        for (const auto &[id, text] : expected) {
            const std::string bytes = *qm::tagstore::EncodeCodePage(text, 1251);
            EXPECT_EQ(mangled.at(id), *qm::tagstore::DecodeCodePage(bytes, 1252)) << id;
        }
        EXPECT_EQ(TextsById(ReadAviTags(SystemFileOps(), path, 1252), 1252), mangled);
    }
}

std::string Cset(unsigned codePage)
{
    return Le(codePage, 2) + std::string(6, '\0');
}

TEST(AviReaderCodePageTest, AListMarkedWithAPageIsReadInIt)
{
    qm::test::TempFolder folder;
    AviRecipe recipe;
    recipe.cset = Cset(932);
    // "日本語", and C3 A9: two half-width katakana in Shift_JIS, "é" if it were UTF-8.
    recipe.info = {{"INAM", "\x93\xFA\x96\x7B\x8C\xEA\0"s}, {"IKEY", "\xC3\xA9\0"s}};
    qm::test::WriteFileBytes(folder / "sjis.avi", qm::test::BuildAvi(recipe));
    const ReadResult read = ReadAviTags(SystemFileOps(), folder / "sjis.avi", 1251);
    ASSERT_EQ(read.status, qm::tagstore::TagStatus::Read);
    EXPECT_EQ(read.encoding, "shift_jis");
    EXPECT_EQ(read.tags[qm::tagstore::Field::Title], u"日本語");
    EXPECT_EQ(TextsById(read, 1251), (ItemMap{{"INAM", u"日本語"}, {"IKEY", u"ﾃｩ"}}));
    // Without the pages of the read (a result rebuilt from a journal) the CSET still says.
    ReadResult rebuilt = read;
    rebuilt.itemPages.clear();
    EXPECT_EQ(TextsById(rebuilt, 1251), TextsById(read, 1251));
}

// A write checks what it wrote by reading it back as the reader will: a list given back under
// its Shift_JIS CSET reads in Shift_JIS, also where its bytes would pass for UTF-8.
TEST(AviReaderCodePageTest, AListGivenBackUnderItsCsetReadsBackInItsPage)
{
    qm::test::TempFolder folder;
    AviRecipe recipe;
    recipe.cset = Cset(932);
    recipe.info = {{"INAM", "\xC3\xA9\0"s}, {"IART", "Ann\0"s}};
    const std::filesystem::path path = folder / "sjis.avi";
    qm::test::WriteFileBytes(path, qm::test::BuildAvi(recipe));
    const ReadResult before = ReadAviTags(SystemFileOps(), path);
    ASSERT_EQ(before.tags[qm::tagstore::Field::Title], u"ﾃｩ");

    qm::tagstore::TagSet tags = before.tags;
    tags[qm::tagstore::Field::Author] = u"Bob";
    const qm::tagstore::WriteResult written =
        qm::tagstore::WriteAviTags(SystemFileOps(), path, tags);
    ASSERT_TRUE(qm::tagstore::Succeeded(written.status)) << Describe(written);
    EXPECT_EQ(ReadAviTags(SystemFileOps(), path).tags, tags);

    const qm::tagstore::WriteResult restored = qm::tagstore::RestoreAviInfo(
        SystemFileOps(), path, before.items, std::optional(before.cset));
    ASSERT_TRUE(qm::tagstore::Succeeded(restored.status)) << Describe(restored);
    const ReadResult after = ReadAviTags(SystemFileOps(), path);
    EXPECT_EQ(after.items, before.items);
    EXPECT_EQ(after.cset, before.cset);
    EXPECT_EQ(after.tags, before.tags);
}

TEST(AviReaderCodePageTest, EncodingNamesWhatTheReadSaw)
{
    const struct
    {
        std::optional<unsigned> cset;
        std::string title;
        unsigned fallback;
        std::string encoding;
        std::u16string read;
    } cases[] = {
        {std::nullopt, "Plain", 1251, "ascii", u"Plain"},
        {std::nullopt, "Caf\xC3\xA9", 1251, "utf-8 (unmarked)", u"Café"},
        {std::nullopt, "Caf\xE9", 1252, "windows-1252 (unmarked)", u"Café"},
        {std::nullopt, "\xCC\xE8\xF0", 1251, "windows-1251 (unmarked)", u"Мир"},
        {65001, "Caf\xC3\xA9", 1251, "utf-8", u"Café"},
        // Not UTF-8 under a UTF-8 mark: read as if unmarked.
        {65001, "\xCC\xE8\xF0", 1251, "utf-8", u"Мир"},
        {1251, "\xCC\xE8\xF0", 1252, "windows-1251", u"Мир"},
        {28591, "Caf\xE9", 1251, "iso-8859-1", u"Café"},
        // A page this system has no converter for: read as if unmarked, and said so.
        {1361, "\xCC\xE8\xF0", 1251, "code page 1361 (not convertible; read as windows-1251)",
         u"Мир"},
        {1361, "Plain", 1251, "code page 1361 (not convertible; read as ascii)", u"Plain"},
    };
    qm::test::TempFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.encoding);
        AviRecipe recipe;
        if (c.cset) {
            recipe.cset = Cset(*c.cset);
        }
        recipe.info = {{"INAM", c.title + '\0'}};
        qm::test::WriteFileBytes(folder / "f.avi", qm::test::BuildAvi(recipe));
        const ReadResult read = ReadAviTags(SystemFileOps(), folder / "f.avi", c.fallback);
        EXPECT_EQ(read.encoding, c.encoding);
        EXPECT_EQ(read.tags[qm::tagstore::Field::Title], c.read);
        EXPECT_EQ(TextsById(read, c.fallback), (ItemMap{{"INAM", c.read}}));
    }
}

} // namespace
