// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/edit_settings.h"
#include "editor/core/history_list.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/string_list.h"

#include <gtest/gtest.h>

using namespace qm::editor;

namespace {

using qm::test::L;

// Counts from 1 without padding, so Numbered(19) equals Numbered(20) without its last entry. The
// update cases build their expected lists on that.
QStringList Numbered(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i) {
        list.append(QStringLiteral("entry %1").arg(i));
    }
    return list;
}

// Writes raw keys without going through StoreHistory, which lets a test set up gaps, blanks and
// stray numbers.
void Store(MemorySettingsStore &store, const QString &section,
           const std::vector<std::pair<const char *, const char *>> &values)
{
    for (const auto &[name, value] : values) {
        store.WriteString(section, QString::fromLatin1(name), QString::fromLatin1(value));
    }
}

} // namespace

TEST(HistoryList, ReadingStopsAtTheFirstGapAndSkipsSingleSpaces)
{
    MemorySettingsStore store;
    // The single space in 02 is skipped but still counts as present, so reading goes on to 03. In
    // Author the key 02 is absent, and reading ends there.
    Store(store, QStringLiteral("Title"), {{"01", "A"}, {"02", " "}, {"03", "B"}});
    Store(store, QStringLiteral("Author"), {{"01", "A"}, {"03", "B"}});
    EXPECT_EQ(LoadHistory(store, QStringLiteral("Title")), L({"A", "B"}));
    EXPECT_EQ(LoadHistory(store, QStringLiteral("Author")), L({"A"}));

    // The next rewrite keeps only what the list holds: the B after the gap is gone.
    QStringList list = LoadHistory(store, QStringLiteral("Author"));
    // The list goes from A to C, A and fills 01 and 02. If the old 03 stayed in the store, the
    // closed gap would bring B back on the next load.
    UpdateHistory(list, QStringLiteral("C"), 20);
    StoreHistory(store, QStringLiteral("Author"), list);
    // The Title keys are still there: storing clears the section it is given and no other.
    EXPECT_EQ(store.Keys(), L({"Author/01", "Author/02", "Title/01", "Title/02", "Title/03"}));
    EXPECT_EQ(LoadHistory(store, QStringLiteral("Author")), L({"C", "A"}));
}

// Keys have two digits up to 99 and then grow to three, so entry 100 is stored as "100" and
// reading must continue past "99".
TEST(HistoryList, ReadsPastNinetyNine)
{
    MemorySettingsStore store;
    const QStringList hundred = Numbered(100);
    StoreHistory(store, QStringLiteral("Genre"), hundred);
    EXPECT_TRUE(store.Contains(QStringLiteral("Genre"), QStringLiteral("100")));
    EXPECT_EQ(LoadHistory(store, QStringLiteral("Genre")), hundred);
}

// The list is shorter than what was stored, so "07" must go too, although it lies beyond a gap.
// The empty text and the single space use up no number, which gives y the key 02.
TEST(HistoryList, StoringRenumbersWithoutBlanks)
{
    MemorySettingsStore store;
    Store(store, QStringLiteral("Search"), {{"01", "old"}, {"02", "older"}, {"07", "stray"}});
    StoreHistory(store, QStringLiteral("Search"), L({"x", "", " ", "y"}));
    EXPECT_EQ(store.Keys(), L({"Search/01", "Search/02"}));
    EXPECT_EQ(LoadHistory(store, QStringLiteral("Search")), L({"x", "y"}));
}

// One call of UpdateHistory: the list before, the text and maximum passed in, and the list
// expected after.
struct UpdateCase
{
    // Also becomes part of the test's name, so it must be unique among the cases and consist of
    // characters GoogleTest accepts there.
    const char *name;
    QStringList list;
    const char *text;
    int maximum;
    QStringList expected;
};

// GoogleTest finds this by argument type and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const UpdateCase &c, std::ostream *os)
{
    *os << c.name;
}

class HistoryUpdate : public testing::TestWithParam<UpdateCase>
{};

TEST_P(HistoryUpdate, PutsTheTextFirst)
{
    // A copy, because GetParam() is const and UpdateHistory changes the list in place.
    QStringList list = GetParam().list;
    UpdateHistory(list, QString::fromLatin1(GetParam().text), GetParam().maximum);
    EXPECT_EQ(list, GetParam().expected);
}

// With a maximum of 20, a new text pushes the last entry out of a list of 20, but a list of 21
// loses nothing and grows to 22. "ENTRY 20" replaces the entry that matches it apart from case, so
// the count stays at 20 and entry 19 is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryUpdate,
    testing::Values(
        UpdateCase{"NewTextIntoShortList", L({"a", "b"}), "c", 20, L({"c", "a", "b"})},
        UpdateCase{"EqualIgnoringCaseIsReplaced", L({"Movie", "Cartoon", "Anime"}), "movie", 100,
                   L({"movie", "Cartoon", "Anime"})},
        UpdateCase{"FullListDropsItsLast", Numbered(20), "new", 20, L({"new"}) + Numbered(19)},
        UpdateCase{"LongerListIsNotShortened", Numbered(21), "new", 20, L({"new"}) + Numbered(21)},
        UpdateCase{"KnownTextInFullListDropsNothing", Numbered(20), "ENTRY 20", 20,
                   L({"ENTRY 20"}) + Numbered(19)}),
    [](const testing::TestParamInfo<UpdateCase> &info) { return info.param.name; });

TEST(HistoryList, OpeningAddsPresetsSortsAndInsertsTheTemplate)
{
    MemorySettingsStore store;
    // No Category history: the presets, and "Movie" found among them is not added twice.
    const QStringList category = OpenHistory(store, 4, QStringLiteral("movie"));
    // The match ignores case and keeps the preset's spelling: "movie" neither adds an entry nor
    // changes "Movie".
    EXPECT_EQ(category, CategoryPresets());
    EXPECT_EQ(category.size(), 17);
    EXPECT_EQ(category.last(), QStringLiteral("TV Series"));

    // A stored Category history replaces the presets.
    Store(store, QStringLiteral("Category"), {{"01", "Home"}});
    EXPECT_EQ(OpenHistory(store, 4, QStringLiteral("Home")), L({"Home"}));

    // A template missing from the list goes first; Search and Replace lists are sorted.
    Store(store, QStringLiteral("Title"), {{"01", "{F} {C}"}, {"02", "{F}"}});
    // Slot 0 reads the Title section and keeps the stored order, with no sorting. The next call no
    // longer sees {N}, so opening a history does not store the template.
    EXPECT_EQ(OpenHistory(store, 0, QStringLiteral("{N}")), L({"{N}", "{F} {C}", "{F}"}));
    EXPECT_EQ(OpenHistory(store, 0, QStringLiteral("{f}")), L({"{F} {C}", "{F}"}));
    Store(store, QStringLiteral("Search"), {{"01", "pear"}, {"02", "Apple"}, {"03", "fig"}});
    EXPECT_EQ(OpenHistory(store, kSearchSlot, QStringLiteral("fig")), L({"Apple", "fig", "pear"}));
}

// For slots 0 and 5 the flag and the text matter: an empty text or a false flag prevents
// recording. The search and replace slots are recorded even with a false flag and an empty text.
TEST(HistoryList, WhichSlotsAreRecorded)
{
    EXPECT_TRUE(ShouldRecordHistory(0, true, QStringLiteral("{F}")));
    EXPECT_FALSE(ShouldRecordHistory(0, true, QString()));
    EXPECT_FALSE(ShouldRecordHistory(5, false, QStringLiteral("{N}")));
    EXPECT_TRUE(ShouldRecordHistory(kSearchSlot, false, QString()));
    EXPECT_TRUE(ShouldRecordHistory(kReplaceSlot, false, QString()));
    // Slots 4 and 5 may hold 100 entries, while slot 3 and the search slot stop at 20.
    EXPECT_EQ(HistoryMaximum(3), 20);
    EXPECT_EQ(HistoryMaximum(4), 100);
    EXPECT_EQ(HistoryMaximum(5), 100);
    EXPECT_EQ(HistoryMaximum(kSearchSlot), 20);
}

TEST(EditSettings, DefaultsStoredValuesAndWhatIsWritten)
{
    MemorySettingsStore store;
    // An empty store must give the same values as a default-constructed EditSettings.
    EXPECT_EQ(LoadEditSettings(store), EditSettings{});

    const QString s = QStringLiteral("Settings");
    store.WriteInt(s, QStringLiteral("Counter From"), 7);
    store.WriteInt(s, QStringLiteral("Counter Step"), 3);
    store.WriteInt(s, QStringLiteral("Counter Digits"), 2);
    store.WriteInt(s, QStringLiteral("Case Change"), 4);
    store.WriteInt(s, QStringLiteral("Select 01"), 0);
    store.WriteInt(s, QStringLiteral("Select 03"), 1);
    store.WriteInt(s, QStringLiteral("Select 04"), 2); // only exactly 1 checks the box
    store.WriteString(s, QStringLiteral("Search"), QStringLiteral("_"));
    store.WriteString(s, QStringLiteral("Replace"), QStringLiteral(" "));
    EditSettings expected;
    expected.counterFrom = 7;
    expected.counterStep = 3;
    expected.counterDigits = 2;
    expected.caseChange = 4;
    // Index 0 stands for "Select 01", so the one true value at index 2 comes from "Select 03". The
    // keys 02, 05 and 06 were not stored and load as false.
    expected.checked = {false, false, true, false, false, false};
    expected.search = QStringLiteral("_");
    expected.replace = QStringLiteral(" ");
    const EditSettings loaded = LoadEditSettings(store);
    EXPECT_EQ(loaded, expected);

    MemorySettingsStore written;
    SaveEditSettings(written, loaded);
    // Loaded settings hold a search and a replace text, yet saving writes neither key. The six
    // Select keys are all written, including those that were absent before.
    EXPECT_EQ(written.Keys(),
              L({"Settings/Case Change", "Settings/Counter Digits", "Settings/Counter From",
                 "Settings/Counter Step", "Settings/Select 01", "Settings/Select 02",
                 "Settings/Select 03", "Settings/Select 04", "Settings/Select 05",
                 "Settings/Select 06"}));
    EXPECT_EQ(written.GetInt(s, QStringLiteral("Select 03"), -1), 1);
    // The stored 2 was loaded as unchecked and is written back as 0. The default of -1 tells a
    // written 0 from an absent key.
    EXPECT_EQ(written.GetInt(s, QStringLiteral("Select 04"), -1), 0);
}

// ParseCounter reports through its result and through value. Surrounding spaces are accepted, and
// 99999999999 does not fit an int, so it counts as not an integer instead of out of range.
TEST(EditSettings, CounterChecksAndMessages)
{
    struct Case
    {
        const char *text;
        CounterCheck check;
        int value;
    };
    const Case cases[] = {
        {"0", CounterCheck::Ok, 0},
        {"1024", CounterCheck::Ok, 1024},
        {" 12 ", CounterCheck::Ok, 12},
        {"2000", CounterCheck::OutOfRange, 2000}, // kept although out of range
        {"", CounterCheck::NotAnInteger, -5},
        {"12a", CounterCheck::NotAnInteger, -5},
        {"99999999999", CounterCheck::NotAnInteger, -5},
    };
    for (const Case &c : cases) {
        // Lies outside 0 to 1024, so finding -5 afterwards proves that a failed parse left the
        // variable alone.
        int value = -5;
        EXPECT_EQ(ParseCounter(QString::fromLatin1(c.text), 0, 1024, value), c.check) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // The bounds passed in do not appear in this message, unlike in the out-of-range one.
    EXPECT_EQ(CounterMessage(CounterCheck::NotAnInteger, 0, 1024),
              QStringLiteral("Enter an integer."));
    EXPECT_EQ(CounterMessage(CounterCheck::OutOfRange, 1, 255),
              QStringLiteral("Enter an integer between 1 and 255."));
    EXPECT_TRUE(CounterMessage(CounterCheck::Ok, 1, 255).isEmpty());
}
