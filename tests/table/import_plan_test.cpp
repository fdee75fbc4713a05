// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "table/core/import_plan.h"

#include "common/core/progress_sink.h"
#include "tagstore/reelcap_ctrl.h"
#include "tagstore/riff/bytes.h"
#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qm::table;

namespace {

// Checks how PlanImport turns table rows into batch items, or into problems that name the row's
// line, with small AVI files in a temporary folder. The fixture writes the files, a test builds
// rows and plans them, and then compares the items, the problem lines and the reasons. One test
// goes on to ApplyBatch and reads the file back, so plan and write are seen to agree. In these
// rows an absent optional keeps a tag and an empty text clears it.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

class ImportPlanTest : public testing::Test
{
protected:
    // Runs before each test, so a test that writes to a.avi or adds files does not affect the
    // others.
    void SetUp() override
    {
        qm::test::AviRecipe recipe;
        recipe.info = {{"INAM", "Old title"}, {"IART", "Ann"}, {"IGNR", "Drama"}};
        for (const char *name : {"a.avi", "b.avi", "c.avi"}) {
            qm::test::WriteFileBytes(m_folder / name, qm::test::BuildAvi(recipe));
        }
        // Exists but is no RIFF file, so its row fails for another reason than a missing file
        // would.
        qm::test::WriteFileBytes(m_folder / "text.avi", "not RIFF at all");
    }

    QString Base() const { return QString::fromStdString(m_folder.Path().string()); }

    // Sets Title (index 0) and Genre (index 5) and leaves the other four fields absent. Pass
    // std::nullopt for a column the table lacks and QString() for an empty cell.
    static TableRow Row(int line, const char *file, std::optional<QString> title,
                        std::optional<QString> genre = std::nullopt)
    {
        TableRow row;
        row.line = line;
        row.file = U(file);
        row.tags[0] = std::move(title);
        row.tags[5] = std::move(genre);
        return row;
    }

    qm::test::TempFolder m_folder;
    // Shared by planning, writing and reading back. The code page one test sets goes away with its
    // fixture.
    CReelcapctrl m_tagCtrl;
};

TEST_F(ImportPlanTest, PresentColumnsChangeEmptyCellsClearMissingOnesKeep)
{
    const QList<TableRow> rows = {Row(2, "a.avi", U("New"), QString())};
    const std::string before = qm::test::ReadFileBytes(m_folder / "a.avi");
    const ImportPlan plan = PlanImport(rows, m_tagCtrl, Base());
    ASSERT_TRUE(plan.problems.isEmpty());
    ASSERT_EQ(plan.items.size(), 1);
    const qm::common::BatchItem &item = plan.items.first();
    // The file held "Old title", "Ann" and "Drama". The row replaces the title, has no Author
    // column, so "Ann" stays, and its empty Genre cell clears "Drama".
    EXPECT_EQ(item.newTags,
              (TagTexts{U("New"), U("Ann"), QString(), QString(), QString(), QString()}));
    // Four fields are absent from the row, so the planned tags rest partly on what the file held.
    EXPECT_TRUE(item.dependsOnOld);

    NoProgress progress;
    const QList<qm::common::BatchResult> results =
        qm::common::ApplyBatch(plan.items, m_tagCtrl, progress, ImportValues(rows));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].outcome, qm::common::BatchOutcome::Written)
        << results[0].reason.toStdString();
    m_tagCtrl.FileName(m_folder / "a.avi");
    // Read back through the file, and the bytes are compared as well, so a result of Written
    // without a real change would be noticed.
    EXPECT_EQ(FromTagSet(m_tagCtrl.GetTags()), item.newTags);
    EXPECT_NE(qm::test::ReadFileBytes(m_folder / "a.avi"), before);
}

TEST_F(ImportPlanTest, RowsThatCannotBeWrittenAreNamedByLineAndLeftOut)
{
    std::filesystem::create_directory(m_folder / "sub");
    std::filesystem::create_symlink(m_folder / "b.avi", m_folder / "sub" / "link.avi");
    QList<TableRow> rows = {
        Row(2, "a.avi", U("A")),   Row(3, "missing.avi", U("x")),
        Row(4, "b.avi", U("B1")),  Row(5, "text.avi", U("x")),
        Row(6, "", U("x")),        Row(7, "sub/../sub/link.avi", U("B2")),
        Row(9, "./c.avi", U("C")), Row(10, "sub", U("x")),
        Row(11, "a.avi", U("x")),
    };
    // Refused by the table itself: it does not count as a second row of a.avi.
    rows.last().refusal = U("the table says so");
    const ImportPlan plan = PlanImport(rows, m_tagCtrl, Base());
    ASSERT_EQ(plan.items.size(), 2);
    EXPECT_EQ(plan.items[0].path, Base() + U("/a.avi"));
    EXPECT_EQ(plan.items[0].position, 0);
    EXPECT_EQ(plan.items[1].path, Base() + U("/c.avi"));
    EXPECT_EQ(plan.items[1].position, 6);

    QList<int> lines;
    for (const RowProblem &problem : plan.problems) {
        lines.append(problem.line);
        EXPECT_FALSE(problem.reason.isEmpty()) << problem.line;
    }
    EXPECT_EQ(lines, (QList<int>{3, 4, 5, 6, 7, 10, 11}));
    EXPECT_EQ(plan.problems[6].reason, U("the table says so"));
    EXPECT_EQ(plan.problems[0].reason, U("Cannot find file"));
    EXPECT_EQ(plan.problems[1].reason, U("the file is also named on line 7; none of its rows is "
                                         "written"));
    // The problem repeats the name as the row gave it, not the path it resolves to, so the user
    // can find it in the table.
    EXPECT_EQ(plan.problems[4].file, U("sub/../sub/link.avi"));
    EXPECT_TRUE(plan.problems[4].reason.contains(U("line 4")));
    EXPECT_EQ(plan.problems[3].reason, U("the row names no file"));
}

TEST_F(ImportPlanTest, ManyRowsNamingOneFileAreEachNamedOnceWithTheFirstOtherLine)
{
    // Rows 2 to 5001 name a.avi (also as ./a.avi); row 5002 names c.avi.
    QList<TableRow> rows;
    for (int line = 2; line <= 5001; ++line) {
        // Even lines use one spelling and odd lines the other, so all 5000 rows must be matched as
        // one file.
        rows.append(Row(line, line % 2 == 0 ? "a.avi" : "./a.avi", U("x")));
    }
    rows.append(Row(5002, "c.avi", U("C")));
    const ImportPlan plan = PlanImport(rows, m_tagCtrl, Base());
    ASSERT_EQ(plan.items.size(), 1);
    EXPECT_EQ(plan.items[0].path, Base() + U("/c.avi"));
    ASSERT_EQ(plan.problems.size(), 5000);
    EXPECT_EQ(plan.problems[0].reason,
              U("the file is also named on line 3; none of its rows is written"));
    for (qsizetype k = 1; k < plan.problems.size(); ++k) {
        ASSERT_EQ(plan.problems[k].line, k + 2);
        ASSERT_EQ(plan.problems[k].reason,
                  U("the file is also named on line 2; none of its rows is written"));
    }
}

// Reads the first four bytes as a little-endian number, the form in which items carry their id.
// `text` must hold at least four bytes.
std::uint32_t Id(const char *text)
{
    return qm::tagstore::GetLe32(text);
}

// An item cell equal to the value as read (decoded with the read encoding) plans no change, so
// the item keeps its bytes; any other cell replaces it, an empty one removes it.
TEST_F(ImportPlanTest, OnlyItemCellsThatDifferFromTheValueAsReadArePlanned)
{
    qm::test::AviRecipe recipe;
    // The explicit length keeps the NUL inside the first ICRD value. ICRD is given twice, and the
    // later value, "2025", is the one the row is compared with.
    recipe.info = {{"INAM", "T"},
                   {"ICRD", std::string("2024\0", 5)},
                   {"IKEY", "a"},
                   {"ISFT", "\x80 5"},
                   {"ICRD", "2025"}};
    qm::test::WriteFileBytes(m_folder / "items.avi", qm::test::BuildAvi(recipe));
    TableRow row = Row(2, "items.avi", std::nullopt);
    // ICRD and ISFT equal what is read (0x80 decodes to the euro sign), so they plan nothing. IKEY
    // holds "a" and is to be removed. IDPI is empty and the file has none, so there is nothing to
    // remove. ISRC is new and is added.
    row.items = {{Id("ICRD"), u"2025"},
                 {Id("IKEY"), u""},
                 {Id("ISFT"), u"\u20AC 5"},
                 {Id("IDPI"), u""},
                 {Id("ISRC"), u"new"}};
    const QList<TableRow> rows = {row};

    const ImportPlan plan = PlanImport(rows, m_tagCtrl, Base());
    ASSERT_EQ(plan.items.size(), 1) << plan.problems.value(0).reason.toStdString();
    EXPECT_EQ(plan.items[0].newItems,
              (std::vector<qm::tagstore::ItemText>{{Id("IKEY"), u""}, {Id("ISRC"), u"new"}}));
    EXPECT_EQ(plan.items[0].newTags[0], U("T"));

    // Read as ISO-8859-1, the byte 0x80 is no euro sign: the cell now changes the item.
    m_tagCtrl.SetFallbackCodePage(28591);
    // The rows are the same; only the decoding of the old value differs, so ISFT now joins the two
    // earlier changes, in the order of the row's items.
    const ImportPlan latin1 = PlanImport(rows, m_tagCtrl, Base());
    ASSERT_EQ(latin1.items.size(), 1);
    EXPECT_EQ(latin1.items[0].newItems,
              (std::vector<qm::tagstore::ItemText>{
                  {Id("IKEY"), u""}, {Id("ISFT"), u"\u20AC 5"}, {Id("ISRC"), u"new"}}));
}

} // namespace
