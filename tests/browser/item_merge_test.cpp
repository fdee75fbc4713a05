// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/item_merge.h"

#include <gtest/gtest.h>

#include <cstring>

using qm::browser::MergedItem;
using qm::browser::MergedItemText;
using qm::browser::MergeItems;
using qm::tagstore::ItemText;

namespace {

// Checks how the items of several files become one row per id, how such a row is shown, and how a
// single value is looked up in one file. Small helpers build the items from four-character ids.
// The merge cases form a table in which each expected list is compared whole, so row order, names,
// values and counts are all covered.
std::uint32_t Id(const char *text)
{
    // Exactly four bytes are copied, so the text must have at least four characters; a terminator
    // after them is ignored.
    std::uint32_t id = 0;
    std::memcpy(&id, text, 4); // little-endian, as the file stores it
    return id;
}

ItemText Item(const char *id, const char16_t *text)
{
    return ItemText{Id(id), text};
}

TEST(MergeItems, OneRowPerIdWithItsValueOrWhereTheFilesDiffer)
{
    using Files = std::vector<std::vector<ItemText>>;
    struct Case
    {
        const char *name;
        Files files;
        // The parts of a row are the id, its shown name, the common value, whether all files
        // agree, and how many files lack the item. The value stays empty when they do not agree.
        QList<MergedItem> merged;
    };
    const std::uint32_t date = Id("ICRD");
    // The hex escape ends at z, which is no hex digit, so this is four bytes with a control
    // character in third place. The shown name spells that byte out as \x01.
    const std::uint32_t odd = Id("ab\x01z");
    // Being absent counts as a difference: one file of three with a date gives no common value and
    // a missing count of 2. Repeats inside a file count too: a and b in one file against b in the
    // other differ, although both files end with b.
    const Case cases[] = {
        {"every file holds the same value",
         Files{{Item("ICRD", u"2024")}, {Item("ICRD", u"2024")}},
         {{date, QStringLiteral("Date"), QStringLiteral("2024"), true, 0}}},
        {"values differ",
         Files{{Item("ICRD", u"2024")}, {Item("ICRD", u"2025")}},
         {{date, QStringLiteral("Date"), QString(), false, 0}}},
        {"letter case is a difference",
         Files{{Item("ICRD", u"a")}, {Item("ICRD", u"A")}},
         {{date, QStringLiteral("Date"), QString(), false, 0}}},
        {"missing in some files",
         Files{{}, {Item("ICRD", u"2024")}, {}},
         {{date, QStringLiteral("Date"), QString(), false, 2}}},
        {"an empty value is a value",
         Files{{Item("ICRD", u"")}, {Item("ICRD", u"")}},
         {{date, QStringLiteral("Date"), QString(), true, 0}}},
        {"the six fields are left out",
         Files{{Item("INAM", u"t"), Item("ISBJ", u"c"), Item("IKEY", u"k")}},
         {{Id("IKEY"), QStringLiteral("Keywords"), QStringLiteral("k"), true, 0}}},
        {"ids in the order they first appear",
         Files{{Item("ISFT", u"s")}, {Item("ZZZZ", u"z"), Item("ISFT", u"s")}},
         {{Id("ISFT"), QStringLiteral("Software"), QStringLiteral("s"), true, 0},
          {Id("ZZZZ"), QStringLiteral("ZZZZ"), QString(), false, 1}}},
        {"an odd id is shown by its bytes",
         Files{{ItemText{odd, u"x"}}},
         {{odd, QStringLiteral("ab\\x01z"), QStringLiteral("x"), true, 0}}},
        {"a file holding an id twice with two values differs",
         Files{{Item("IKEY", u"a"), Item("IKEY", u"b")}, {Item("IKEY", u"b")}},
         {{Id("IKEY"), QStringLiteral("Keywords"), QString(), false, 0}}},
        {"the same value twice in a file is no difference",
         Files{{Item("IKEY", u"b"), Item("IKEY", u"b")}, {Item("IKEY", u"b")}},
         {{Id("IKEY"), QStringLiteral("Keywords"), QStringLiteral("b"), true, 0}}},
        {"no files", Files{}, {}},
    };
    for (const Case &c : cases) {
        // The case name is printed on failure, since the loop would not show which row was wrong.
        EXPECT_EQ(MergeItems(c.files), c.merged) << c.name;
    }
}

// The id plays no part in the text, so 1 will do. A missing count of 0 leaves the plain
// "(differs)", while 3 adds the number of files.
TEST(MergeItems, ShownTextNamesTheFilesWithoutTheItem)
{
    EXPECT_EQ(MergedItemText({1, QStringLiteral("Date"), QStringLiteral("2024"), true, 0}),
              QStringLiteral("2024"));
    EXPECT_EQ(MergedItemText({1, QStringLiteral("Date"), QString(), false, 0}),
              QStringLiteral("(differs)"));
    EXPECT_EQ(MergedItemText({1, QStringLiteral("Date"), QString(), false, 3}),
              QStringLiteral("(differs: missing in 3 files)"));
}

TEST(ItemValue, TheLastItemOfTheIdWins)
{
    const std::vector<ItemText> items = {Item("IKEY", u"first"), Item("ICRD", u"d"),
                                         Item("IKEY", u"last")};
    // IKEY occurs at positions 0 and 2, and the later one is returned. The merge, in contrast,
    // looks at both.
    EXPECT_EQ(qm::browser::ItemValue(items, Id("IKEY")), QStringLiteral("last"));
    // An absent id gives nullopt, which stays distinct from an item that is there with an empty
    // text.
    EXPECT_EQ(qm::browser::ItemValue(items, Id("ISFT")), std::nullopt);
}

} // namespace
