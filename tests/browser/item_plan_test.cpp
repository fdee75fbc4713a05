// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/item_plan.h"

#include "common/core/path_text.h"
#include "editor/core/template_engine.h"
#include "tagstore/info/info_list.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstring>

using namespace std::string_literals;

using qm::browser::ChooseItem;
using qm::browser::ItemPlan;
using qm::browser::ItemRow;
using qm::common::FileRead;

namespace {

// The text must hold at least four characters, because memcpy copies four bytes without looking
// for an end. "ICRD" is the bytes 49 43 52 44, which a little-endian machine reads as 0x44524349.
std::uint32_t Id(const char *text)
{
    std::uint32_t id = 0;
    std::memcpy(&id, text, 4); // little-endian, as the file stores it
    return id;
}

/// A sound read of a file with title `title` and INFO items (id, bytes as stored).
FileRead ReadOf(const QString &title,
                const std::vector<std::pair<const char *, std::string>> &items, std::uint64_t inode)
{
    auto result = std::make_shared<qm::tagstore::ReadResult>();
    result->status = qm::tagstore::TagStatus::Read;
    result->tags[0] = title.toStdU16String();
    // The title goes in twice, as the decoded tag and as the stored INAM bytes with their closing
    // NUL, so that both views of the read agree. The other items are stored exactly as given:
    // "2024" with and without a NUL must both come out as 2024.
    result->items.push_back({Id("INAM"), title.toStdString() + '\0'});
    for (const auto &[id, bytes] : items) {
        result->items.push_back({Id(id), bytes});
    }
    result->stamp.inode = inode;
    FileRead read;
    read.tags = TagTexts{title};
    read.result = result;
    return read;
}

// Sets the error alone and leaves tags and result unset. The text comes back later as the refusal
// of the file's row and as the reason CheckItem gives.
FileRead FailedRead()
{
    FileRead read;
    read.error = QStringLiteral("It is not an AVI file.");
    return read;
}

TEST(ChooseItem, TakesNamesAndIdsAndSendsTheSixFieldsToTheEditor)
{
    struct Case
    {
        QString typed;
        const char *id;      // nullptr: refused
        const char *refusal; // a piece of the refusal
    };
    // Blanks around the text are dropped and case does not matter for a known item, so "icrd"
    // becomes ICRD. Four ASCII letters that name no known item are an id as typed: "abcd" keeps
    // its case. The six tag fields are refused by name and by id.
    const Case cases[] = {
        {QStringLiteral("Date"), "ICRD", ""},
        {QStringLiteral("source form"), "ISRF", ""},
        {QStringLiteral("icrd"), "ICRD", ""},
        {QStringLiteral("abcd"), "abcd", ""},
        {QStringLiteral(" Date "), "ICRD", ""},
        {QStringLiteral("Title"), nullptr, "Edit Tag(s)"},
        {QStringLiteral("inam"), nullptr, "Title is one of the six"},
        {QStringLiteral("ISBJ"), nullptr, "Category is one of the six"},
        {QString(), nullptr, "Choose an item"},
        {QStringLiteral("Datum"), nullptr, "neither the name"},
        {QStringLiteral("ICR"), nullptr, "neither the name"},
        // Four letters, but not four bytes of ASCII.
        {QStringLiteral("Dät\u00e9"), nullptr, "neither the name"},
    };
    for (const Case &c : cases) {
        const qm::browser::ItemChoice choice = ChooseItem(c.typed);
        const std::string name = c.typed.toStdString();
        if (c.id != nullptr) {
            // An id and a refusal exclude each other, so both are checked: the optional id must
            // hold a value and the refusal must be empty.
            EXPECT_EQ(choice.id, Id(c.id)) << name;
            EXPECT_TRUE(choice.refusal.isEmpty()) << name;
        } else {
            EXPECT_EQ(choice.id, std::nullopt) << name;
            // An empty piece is contained in any text, so a refused case needs some words here to
            // prove anything.
            EXPECT_TRUE(choice.refusal.contains(QString::fromUtf8(c.refusal)))
                << name << ": " << choice.refusal.toStdString();
        }
    }
}

// GoogleTest builds a new fixture for each test, so results noted in the plan or a file read again
// in one test do not reach the next.
class ItemPlanTest : public ::testing::Test
{
protected:
    // a.avi holds Date 2024, b.avi no Date, c.avi cannot be read, and the name of the fourth
    // file is not UTF-8.
    const QStringList paths = {QStringLiteral("/v/a.avi"), QStringLiteral("/v/b.avi"),
                               QStringLiteral("/v/c.avi"), PathFromBytes("/v/d\xff.avi")};
    const QList<FileRead> reads = {ReadOf(QStringLiteral("A"), {{"ICRD", "2024\0"s}}, 1),
                                   ReadOf(QStringLiteral("B"), {{"IKEY", "k"}}, 2), FailedRead(),
                                   ReadOf(QStringLiteral("D"), {{"ICRD", "2024"}}, 4)};
    // Built from the two lists above, so it must be declared after them. Both lists share one
    // index: reads[i] is the read of paths[i].
    ItemPlan plan{paths, reads, 1252};
    const std::uint32_t date = Id("ICRD");
};

TEST_F(ItemPlanTest, MergesTheFilesThatWereRead)
{
    // Date is in a.avi and d.avi but not in b.avi, so it is missing once; Keywords is in b.avi
    // alone, so it is missing twice. c.avi counts in neither figure, only in Unread(), and the
    // title every sound read holds is not listed.
    const QList<qm::browser::MergedItem> merged = plan.Merge();
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged[0], (qm::browser::MergedItem{date, QStringLiteral("Date"), {}, false, 1}));
    EXPECT_EQ(merged[1].label, QStringLiteral("Keywords"));
    EXPECT_EQ(merged[1].missing, 2);
    EXPECT_EQ(plan.Unread(), 1);
}

TEST_F(ItemPlanTest, RowsWorkOutEachFilesValueFromItsOldValueAndName)
{
    const QString unread = reads[2].error;
    const QString badName = qm::editor::FileNameRefusal();
    struct Case
    {
        QString templ;
        QList<ItemRow> rows;
        int removals;
    };
    // An old value that is absent is a different thing from an empty one, so rows of files without
    // the item hold no value here.
    const std::optional<QString> old = QStringLiteral("2024");
    // {N} stands for the file's old value, so "{N}!" gives "2024!" for a.avi and just "!" for
    // b.avi, which has no Date. {F} stands for the file name without its suffix. The bool says
    // whether a save would change the file, and a refused row has it false.
    const Case cases[] = {
        {QStringLiteral("{N}!"),
         {{paths[0], old, QStringLiteral("2024!"), true, {}},
          {paths[1], {}, QStringLiteral("!"), true, {}},
          {paths[2], {}, {}, false, unread},
          {paths[3], old, QStringLiteral("2024!"), true, {}}},
         0},
        // The same value in place is no change; a name that is not UTF-8 cannot go in a tag.
        {QStringLiteral("{F}"),
         {{paths[0], old, QStringLiteral("a"), true, {}},
          {paths[1], {}, QStringLiteral("b"), true, {}},
          {paths[2], {}, {}, false, unread},
          {paths[3], old, PathFromBytes("d\xff"), false, badName}},
         0},
        {QStringLiteral("2024"),
         {{paths[0], old, QStringLiteral("2024"), false, {}},
          {paths[1], {}, QStringLiteral("2024"), true, {}},
          {paths[2], {}, {}, false, unread},
          {paths[3], old, QStringLiteral("2024"), false, {}}},
         0},
        // Empty removes the item where it is, and leaves the files without it alone.
        {QString(),
         {{paths[0], old, {}, true, {}},
          {paths[1], {}, {}, false, {}},
          {paths[2], {}, {}, false, unread},
          {paths[3], old, {}, true, {}}},
         2},
    };
    for (const Case &c : cases) {
        const QList<ItemRow> rows = plan.Rows(date, c.templ);
        EXPECT_EQ(rows, c.rows) << c.templ.toStdString();
        EXPECT_EQ(qm::browser::CountRemovals(rows), c.removals) << c.templ.toStdString();
    }
}

TEST_F(ItemPlanTest, BatchItemsCarryTheReadAndSetTheItemOnlyWhereItChanges)
{
    const QList<ItemRow> rows = plan.Rows(date, QStringLiteral("2024"));
    const QList<qm::common::BatchItem> items = plan.BatchItems(rows, date);
    // a.avi and d.avi keep their value and are left out; c.avi goes in refused.
    ASSERT_EQ(items.size(), 2);
    const qm::common::BatchItem &b = items[0];
    EXPECT_EQ(b.path, paths[1]);
    // The position is the file's index in the whole list of paths, not in the batch: b.avi comes
    // first in the batch but keeps 1.
    EXPECT_EQ(b.position, 1);
    // New and old tags are equal, so the save touches the one item and leaves the six fields as
    // they were read.
    EXPECT_EQ(b.newTags, *reads[1].tags);
    EXPECT_EQ(b.oldTags, reads[1].tags);
    EXPECT_EQ(b.stamp, reads[1].Stamp());
    EXPECT_EQ(b.read, reads[1].result);
    EXPECT_EQ(b.newItems, (std::vector<qm::tagstore::ItemText>{{date, u"2024"}}));
    EXPECT_FALSE(qm::common::CheckItem(b));
    const qm::common::BatchItem &c = items[1];
    EXPECT_EQ(c.path, paths[2]);
    EXPECT_TRUE(c.newItems.empty());
    // CheckItem gives nothing for an item that may be written. The ASSERT must come before the
    // next line, which reads the reason out of the result.
    ASSERT_TRUE(qm::common::CheckItem(c));
    EXPECT_EQ(qm::common::CheckItem(c)->reason, reads[2].error);
}

TEST_F(ItemPlanTest, FilesASaveWroteAreLeftOutOfTheNextOne)
{
    const QList<ItemRow> rows = plan.Rows(date, QStringLiteral("{N}x"));
    const QList<qm::common::BatchItem> items = plan.BatchItems(rows, date);
    // Three files change ("2024x", "x", "2024x") and the unreadable c.avi goes along refused,
    // which makes four.
    ASSERT_EQ(items.size(), 4);
    using qm::common::BatchOutcome;
    plan.NoteResults(items, {{paths[0], BatchOutcome::Written, {}, {}},
                             {paths[1], BatchOutcome::ChangedSinceRead, QStringLiteral("no"), {}}});
    const QList<ItemRow> again = plan.Rows(date, QStringLiteral("{N}x"));
    // {N} does not build on the value just written.
    EXPECT_TRUE(again[0].written);
    EXPECT_EQ(again[0].newValue, QStringLiteral("2024x"));
    EXPECT_FALSE(again[1].written);
    const QList<qm::common::BatchItem> next = plan.BatchItems(again, date);
    ASSERT_EQ(next.size(), 3);
    EXPECT_EQ(next[0].path, paths[1]);
    // Another item of a file just written is not worked out from its old read.
    EXPECT_FALSE(plan.Rows(Id("IKEY"), QStringLiteral("k"))[0].refusal.isEmpty());

    // A new read replaces the old one at the same row, so {N} builds on 1999 from here on.
    plan.Reread(paths[1], ReadOf(QStringLiteral("B"), {{"ICRD", "1999"}}, 5));
    EXPECT_EQ(plan.Rows(date, QStringLiteral("{N}x"))[1].oldValue, QStringLiteral("1999"));
}

TEST(ItemPlanText, QuestionAndJournalLine)
{
    // The thousands separator follows the default locale, so it is fixed here to get "2,000".
    // EXPECT does not leave the test on failure, so the line that puts the system locale back is
    // reached in either case.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(qm::browser::RemovalQuestion(QStringLiteral("Date"), 1),
              QStringLiteral("Date is removed from 1 file. Save anyway?"));
    EXPECT_EQ(qm::browser::RemovalQuestion(QStringLiteral("Date"), 2000),
              QStringLiteral("Date is removed from 2,000 files. Save anyway?"));
    EXPECT_EQ(qm::browser::ItemSummary(QStringLiteral("Date"), QStringLiteral("{N} %1")),
              QStringLiteral("Date=\"{N} %1\""));
    QLocale::setDefault(QLocale::system());
}

} // namespace
