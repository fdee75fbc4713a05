// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "table/core/tag_table.h"

#include "common/core/path_text.h"
#include "table/core/table_export.h"
#include "tagstore/riff/bytes.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace qm::table;

namespace {

// Checks the readers that turn CSV and JSON text into TableRow values, and the CSV writer whose
// output the CSV reader must take back. A fault in the table's form refuses the whole table with
// one line and message, while a JSON entry whose text cannot be written is returned as a row with
// its own `refusal`, and its neighbours stay usable. Both readers share the convention for tags:
// absent keeps, empty clears. The parameterised suites hold the faults, and the plain tests cover
// column matching, guarded cells, line numbers and INFO items.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(CsvTable, ColumnsInAnyOrderAndCaseAndMissingOnesKeep)
{
    TableError error;
    // The header mixes order, letter case and blanks around FILE, and columns must still be found
    // by name. The first row ends in a comma, so its Title cell is present but empty.
    const std::optional<QList<TableRow>> rows =
        ReadCsvTable("genre, FILE ,title\r\nDrama,a.avi,\r\n\"Road, trip\",sub/b.avi,B\r\n", error);
    ASSERT_TRUE(rows) << error.message.toStdString();
    ASSERT_EQ(rows->size(), 2);
    const TableRow &a = (*rows)[0];
    EXPECT_EQ(a.line, 2);
    EXPECT_EQ(a.file, U("a.avi"));
    EXPECT_EQ(a.tags[0], QString()); // an empty cell clears Title
    EXPECT_FALSE(a.tags[1]);         // no Author column: kept
    EXPECT_EQ(a.tags[5], U("Drama"));
    // The comma is inside quotes and must not start a new cell; otherwise the row would have four
    // cells under three headings.
    EXPECT_EQ((*rows)[1].tags[5], U("Road, trip"));
    EXPECT_EQ((*rows)[1].line, 3);
}

struct BadTable
{
    const char *name;
    // Chooses the reader: true for ReadJsonTable, false for ReadCsvTable.
    bool json;
    QByteArray bytes;
    // Counted from 1; 0 stands for a fault of the table as a whole, as when it is empty.
    int line;
    // A part of the expected message, decoded as UTF-8.
    const char *message;
};

void PrintTo(const BadTable &c, std::ostream *os)
{
    *os << c.name;
}

class TableMalformed : public testing::TestWithParam<BadTable>
{};

// Serves the CSV and JSON suites alike. Several cases put good rows before the bad one, and the
// reader must still return nothing rather than the rows read so far.
TEST_P(TableMalformed, IsRefusedWholeWithTheLine)
{
    TableError error;
    EXPECT_FALSE(GetParam().json ? ReadJsonTable(GetParam().bytes, error)
                                 : ReadCsvTable(GetParam().bytes, error));
    EXPECT_EQ(error.line, GetParam().line);
    EXPECT_TRUE(error.message.contains(U(GetParam().message))) << error.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Csv, TableMalformed,
    testing::Values(
        BadTable{"empty", false, "\xEF\xBB\xBF\r\n", 0, "the table is empty"},
        BadTable{"unknown_column", false, "File,Titel\na.avi,x\n", 1, "unknown column \"Titel\""},
        BadTable{"repeated_column", false, "File,Title,title\n", 1, "\"title\" appears twice"},
        BadTable{"no_file_column", false, "Title,Genre\nx,y\n", 1, "no File column"},
        BadTable{"short_row_after_bom_and_crlf", false,
                 "\xEF\xBB\xBF"
                 "File,Title\r\na.avi,\"x\r\ny\"\r\nb.avi\r\n",
                 4, "1 cells where the header row has 2"},
        BadTable{"long_row", false, "File\na.avi\nb.avi,x\n", 3,
                 "2 cells where the header row has 1"},
        BadTable{"bad_csv", false, "File\n\"a.avi\n", 2, "never closed"},
        BadTable{"nul_in_a_cell", false, QByteArray("File,Title\na.avi,x\nb.avi,\"y\0z\"\n", 31), 3,
                 "holds a NUL character"},
        // An item by its name and by its id is one column; so is a field by its id.
        BadTable{"item_by_name_and_id", false, "File,Date,icrd\n", 1, "\"icrd\" appears twice"},
        BadTable{"field_by_name_and_id", false, "File,Title,INAM\n", 1, "\"INAM\" appears twice"},
        BadTable{"neither_field_nor_item", false, "File,Datum\n", 1,
                 "unknown column \"Datum\"; the columns are File, Title, Author, Copyright, "
                 "Comment, Category, Genre and other INFO items by name or by an id of four "
                 "characters (such as Date or ICRD)"},
        BadTable{"escape_not_as_written", false, "File,IC\\x0a\\x01\n", 1, "unknown column"}),
    [](const testing::TestParamInfo<BadTable> &info) { return std::string(info.param.name); });

// Spreadsheets may run a cell that begins like a formula, so the writer puts an apostrophe before
// it and the reader takes that one off. The two must follow the same rule, or a value would gain
// or lose an apostrophe on each trip.
TEST(CsvTable, FormulaLikeCellsAreWrittenAsTextAndReadBackAsTheyWere)
{
    // Besides the formula starts, the list holds texts that already begin with apostrophes. "'=x"
    // looks like a guarded "=x", so it needs one more, while "'tis" has no formula sign after the
    // apostrophe and stays as it is.
    const QStringList values = {U("=1+1"), U("+49 30"), U("-5"),   U("@SUM(A1)"),
                                U("\tx"),  U("'=x"),    U("''+y"), U("'tis"),
                                U("'"),    U("a=b"),    U(""),     U("\xC2\xA9 2020")};
    QByteArray table = CsvTableHeader();
    EXPECT_TRUE(table.startsWith("\xEF\xBB\xBF"
                                 "File,Title,Author,Copyright,Comment,Category,"
                                 "Genre\r\n"));
    for (const QString &value : values) {
        TagTexts tags;
        tags.fill(value);
        // The "-" before the file name makes the File cell formula-like for each value, so the
        // guard is tested in that column as well as in the six tags.
        table += CsvTableRow(U("-") + value, tags);
    }
    EXPECT_TRUE(table.contains("\r\n'-=1+1,'=1+1,'=1+1,"));
    EXPECT_TRUE(table.contains("\r\n'-'tis,'tis,'tis,"));
    // "'=x" goes out as "''=x"; taking one apostrophe off gives "'=x" again. Written unguarded, it
    // would be read back as "=x".
    EXPECT_TRUE(table.contains("\r\n'-'=x,''=x,''=x,"));

    TableError error;
    const std::optional<QList<TableRow>> rows = ReadCsvTable(table, error);
    ASSERT_TRUE(rows) << error.message.toStdString();
    ASSERT_EQ(rows->size(), values.size());
    for (qsizetype k = 0; k < values.size(); ++k) {
        EXPECT_EQ((*rows)[k].file, U("-") + values[k]);
        for (const std::optional<QString> &tag : (*rows)[k].tags) {
            EXPECT_EQ(tag, values[k]);
        }
    }
}

TEST(JsonTable, ReadsShowJsonShapeWithTheLineOfEachEntry)
{
    // The title holds escaped quotes, a brace and an escaped line break, and the comment holds
    // brackets. None of these may disturb the search for where an entry begins. The "\\n" is two
    // characters in the JSON, so it adds no line.
    const QByteArray json = "\xEF\xBB\xBF[\n"
                            "    {\n"
                            "        \"file\": \"a.avi\",\n"
                            "        \"title\": \"A \\\"quoted\\\" {\\n\",\n"
                            "        \"genre\": \"\"\n"
                            "    },\n"
                            "    {\"file\": \"b.avi\", \"comment\": \"[x], {y}\"}\n"
                            "]\n";
    TableError error;
    const std::optional<QList<TableRow>> rows = ReadJsonTable(json, error);
    ASSERT_TRUE(rows) << error.message.toStdString();
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ((*rows)[0].line, 2);
    EXPECT_EQ((*rows)[0].tags[0], U("A \"quoted\" {\n"));
    // An empty text is present and clears Genre; the next check covers a key that is absent.
    EXPECT_EQ((*rows)[0].tags[5], QString());
    EXPECT_FALSE((*rows)[0].tags[1]);
    EXPECT_EQ((*rows)[1].line, 7);
    EXPECT_EQ((*rows)[1].file, U("b.avi"));
    EXPECT_EQ((*rows)[1].tags[3], U("[x], {y}"));
    // The text begins with a byte order mark, which must not hide the bracket.
    EXPECT_TRUE(LooksLikeJson(json));
    EXPECT_FALSE(LooksLikeJson("File,Title\n"));
}

// Keys of "items" are ids, not the names CSV headings may use. "Date" passes because it has four
// characters, so the message names "Keywords". U+0100 does not fit the single byte an id character
// has. The six fields have their own keys, so ISBJ is refused here to keep one way of giving the
// Category. In item_repeated the line is that of the second key, 3, not that of the entry.
INSTANTIATE_TEST_SUITE_P(
    JsonItems, TableMalformed,
    testing::Values(
        BadTable{"items_not_object", true, "[{\"file\": \"a.avi\", \"items\": [\"ICRD\"]}]", 1,
                 "\"items\" is not an object"},
        BadTable{"item_key_not_an_id", true,
                 "[{\"file\": \"a.avi\", \"items\": {\"Date\": \"x\", \"Keywords\": \"y\"}}]", 1,
                 "the key \"Keywords\" of \"items\" is no item id"},
        BadTable{"item_key_beyond_a_byte", true,
                 "[{\"file\": \"a.avi\", \"items\": {\"IC\\u0100D\": \"x\"}}]", 1, "is no item id"},
        BadTable{"item_of_the_six", true, "[{\"file\": \"a.avi\", \"items\": {\"ISBJ\": \"x\"}}]",
                 1, "the item \"ISBJ\" is the Category; give it as \"category\""},
        BadTable{"item_number", true, "[{\"file\": \"a.avi\", \"items\": {\"ICRD\": 2024}}]", 1,
                 "\"ICRD\" is not a text"},
        BadTable{"item_repeated", true,
                 "[{\"file\": \"a.avi\",\n \"items\": {\"ICRD\": \"x\",\n \"ICRD\": \"y\"}}]", 3,
                 "\"ICRD\" appears twice"}),
    [](const testing::TestParamInfo<BadTable> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Json, TableMalformed,
    testing::Values(BadTable{"invalid", true, "[\n{\"file\": \"a.avi\"},\n{\"file\" \"b.avi\"}\n]",
                             3, "the JSON is not valid"},
                    BadTable{"object", true, "{\"file\": \"a.avi\"}", 1, "array of objects"},
                    BadTable{"entry_not_object", true, "[\n{\"file\": \"a.avi\"},\n\"b.avi\"\n]", 3,
                             "not an object"},
                    BadTable{"number_value", true, "[{\"file\": \"a.avi\", \"title\": 7}]", 1,
                             "\"title\" is not a text"},
                    BadTable{"null_file", true, "[{\"file\": \"a.avi\"},\n {\"file\": null}]", 2,
                             "without \"file\""},
                    BadTable{"no_file", true, "[{\"file\": \"a.avi\"},\n {\"title\": \"x\"}]", 2,
                             "without \"file\""},
                    BadTable{"repeated_key", true,
                             "[{\"file\": \"a.avi\"},\n {\"file\": \"b.avi\", \"title\": \"x\",\n"
                             "  \"title\": \"y\"}]",
                             3, "\"title\" appears twice"},
                    BadTable{"repeated_key_spelt_with_an_escape", true,
                             "[{\"file\": \"a.avi\", \"genre\": \"[x]\", \"g\\u0065nre\": \"y\"}]",
                             1, "\"genre\" appears twice"},
                    BadTable{
                        "nul_in_a_value", true,
                        "[{\"file\": \"a.avi\"},\n {\"file\": \"b.avi\", \"title\": \"x\\u0000\"}]",
                        2, "holds a NUL character"}),
    [](const testing::TestParamInfo<BadTable> &info) { return std::string(info.param.name); });

struct JsonRowCase
{
    const char *name;
    QByteArray entry;
    /// The tags the row gives (TagSet order), "-" for a tag it keeps.
    std::array<const char *, 6> tags;
    /// Words of the row's refusal; empty when it may be written.
    const char *refusal;
    /// The name's bytes, as a list file would give them.
    QByteArray file = "b.avi";
};

// Prints the case name on failure; GoogleTest finds it because it shares a namespace with
// JsonRowCase.
void PrintTo(const JsonRowCase &c, std::ostream *os)
{
    *os << c.name;
}

class JsonRow : public testing::TestWithParam<JsonRowCase>
{};

// Each entry stands on line 3, between two plain rows that must come through unharmed.
TEST_P(JsonRow, IsReadOrRefusedAloneWithItsLine)
{
    const QByteArray json = "[\n{\"file\": \"a.avi\", \"title\": \"A\"},\n" + GetParam().entry +
                            ",\n{\"file\": \"c.avi\", \"genre\": \"\"}\n]\n";
    TableError error;
    const std::optional<QList<TableRow>> rows = ReadJsonTable(json, error);
    // Must hold for the refused cases too: a refusal belongs to its row and leaves the table
    // readable.
    ASSERT_TRUE(rows) << error.message.toStdString();
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ((*rows)[0].tags[0], U("A"));
    EXPECT_EQ((*rows)[2].tags[5], QString());
    EXPECT_TRUE((*rows)[0].refusal.isEmpty());
    EXPECT_TRUE((*rows)[2].refusal.isEmpty());

    const TableRow &row = (*rows)[1];
    EXPECT_EQ(row.line, 3);
    EXPECT_EQ(row.file, PathFromBytes(GetParam().file));
    // Refused cases give `{}` for `tags`, which leaves its pointers null, so the tags may be
    // looked at in this branch alone.
    if (*GetParam().refusal == 0) {
        EXPECT_TRUE(row.refusal.isEmpty()) << row.refusal.toStdString();
        for (std::size_t field = 0; field < row.tags.size(); ++field) {
            const char *expected = GetParam().tags[field];
            // The view compares the characters; comparing the two pointers would say nothing about
            // the text.
            if (QByteArrayView(expected) == "-") {
                EXPECT_FALSE(row.tags[field]) << field;
            } else {
                // Tells an empty text from an absent one: a tag that was dropped by mistake is an
                // empty optional and does not equal "".
                EXPECT_EQ(row.tags[field], U(expected)) << field;
            }
        }
    } else {
        EXPECT_TRUE(row.refusal.contains(U(GetParam().refusal))) << row.refusal.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Json, JsonRow,
    testing::Values(
        // show --json prints each file's encoding: it says nothing of what to write.
        JsonRowCase{"show_json_entry_with_encoding",
                    "{\"file\": \"b.avi\", \"title\": \"T\", \"author\": \"\", \"copyright\": "
                    "\"\\u00a9\", \"comment\": \"\", \"category\": \"\", \"genre\": \"G\", "
                    "\"encoding\": \"utf-8\"}",
                    {"T", "", "\xC2\xA9", "", "", "G"},
                    ""},
        // Only an empty text removes a tag; null keeps it, as a missing key does.
        JsonRowCase{"null_keeps_the_tag",
                    "{\"file\": \"b.avi\", \"title\": null, \"genre\": \"\", \"encoding\": null}",
                    {"-", "-", "-", "-", "-", ""},
                    ""},
        JsonRowCase{"surrogate_pair_is_one_character",
                    "{\"file\": \"b.avi\", \"title\": \"\\ud83c\\udfac\"}",
                    {"\xF0\x9F\x8E\xAC", "-", "-", "-", "-", "-"},
                    ""},
        JsonRowCase{"error_entry_of_show_json",
                    "{\"file\": \"b.avi\", \"title\": null, \"author\": null, \"copyright\": null, "
                    "\"comment\": null, \"category\": null, \"genre\": null, "
                    "\"error\": \"Cannot open file\"}",
                    {},
                    "could not be read (Cannot open file)"},
        JsonRowCase{"lone_high_surrogate",
                    "{\"file\": \"b.avi\", \"title\": \"\\ud800x\"}",
                    {},
                    "\"title\" holds \\ud800"},
        JsonRowCase{"lone_low_surrogate_at_the_end",
                    "{\"file\": \"b.avi\", \"comment\": \"ok\", \"genre\": \"x\\uDC00\"}",
                    {},
                    "\"genre\" holds \\udc00"},
        JsonRowCase{"two_high_halves",
                    "{\"file\": \"b.avi\", \"author\": \"\\ud83c\\ud83c\"}",
                    {},
                    "\"author\" holds \\ud83c"},
        JsonRowCase{"file_name_of_raw_bytes",
                    "{\"file\": \"caf\\udce9.avi\", \"title\": \"x\"}",
                    {},
                    "name is not valid text (UTF-8)",
                    "caf\xE9.avi"}),
    [](const testing::TestParamInfo<JsonRowCase> &info) { return std::string(info.param.name); });

// Packs the first four bytes into an item id, little-endian. The text must have at least four
// bytes, which may be written as escapes, as in "X\x01YZ".
std::uint32_t Id(const char *text)
{
    return qm::tagstore::GetLe32(text);
}

// export --all writes a column per item, headed as show --all heads it; the CSV reader takes
// the same headings (names in any letter case, ids, escaped ids) back to the same items.
TEST(CsvTable, ItemColumnsGoOutUnderTheirLabelsAndComeBackAsTheSameItems)
{
    ExportRow first{U("a.avi"), {U("T"), {}, {}, {}, {}, {}}, {}};
    // Deliberately not in column order. The header must put the named items first (Date, Keywords,
    // Software) and then the others as they appear: X\x01YZ from the first row, ABCD from the
    // second.
    first.items = {{Id("X\x01YZ"), u"odd"},
                   {Id("IKEY"), u"=sum"},
                   {Id("ICRD"), u"2023"},
                   {Id("ICRD"), u"2024-05-01"}};
    ExportRow second{U("b.avi"), {}, {{Id("ABCD"), u"x"}, {Id("ISFT"), u"Lavf"}}};
    // The second argument asks for the item columns; the later call without it must give the six
    // fields alone.
    const QByteArray table = CsvTable({first, second}, true);
    EXPECT_TRUE(table.startsWith("\xEF\xBB\xBF"
                                 "File,Title,Author,Copyright,Comment,Category,Genre,Date,Keywords,"
                                 "Software,X\\x01YZ,ABCD\r\n"))
        << table.toStdString();
    // The last of two items with one id, as for the six fields; formula-like cells guarded.
    EXPECT_TRUE(table.contains("\r\na.avi,T,,,,,,2024-05-01,'=sum,,odd,\r\n"));
    EXPECT_EQ(CsvTable({first, second}), CsvTableHeader() + CsvTableRow(U("a.avi"), first.tags) +
                                             CsvTableRow(U("b.avi"), second.tags));

    TableError error;
    const std::optional<QList<TableRow>> rows = ReadCsvTable(table, error);
    ASSERT_TRUE(rows) << error.message.toStdString();
    ASSERT_EQ(rows->size(), 2);
    // The items follow the columns, not the order of export. ISFT and ABCD, which a.avi lacked,
    // come back as empty texts because the table has columns for them; PlanImport plans no change
    // for an empty cell whose item the file does not have.
    const std::vector<qm::tagstore::ItemText> expected = {{Id("ICRD"), u"2024-05-01"},
                                                          {Id("IKEY"), u"=sum"},
                                                          {Id("ISFT"), u""},
                                                          {Id("X\x01YZ"), u"odd"},
                                                          {Id("ABCD"), u""}};
    EXPECT_EQ((*rows)[0].items, expected);

    // "dots per inch" is found by name and "idim" by id, both in any letter case. "Abcd" is no
    // known id, so its case is kept as written. "inam" is the id of Title and fills the tag
    // instead of becoming an item.
    const std::optional<QList<TableRow>> spelt =
        ReadCsvTable("file,dots per inch,idim,Abcd,inam\nc.avi,300,2x3,y,T\n", error);
    ASSERT_TRUE(spelt) << error.message.toStdString();
    EXPECT_EQ((*spelt)[0].tags[0], U("T"));
    EXPECT_EQ((*spelt)[0].items,
              (std::vector<qm::tagstore::ItemText>{
                  {Id("IDPI"), u"300"}, {Id("IDIM"), u"2x3"}, {Id("Abcd"), u"y"}}));
}

TEST(JsonTable, ItemsAreReadByTheirIdsAsShowJsonWritesThem)
{
    // The escapes in the third key each give one byte, so the id is X, 0x01, 0xFF, Z. ISFT is null
    // and is left out, which keeps the item, while the empty IKEY is kept as a request to remove
    // it.
    const QByteArray json =
        "[{\"file\": \"a.avi\", \"items\": {\"ICRD\": \"2024\", \"IKEY\": \"\", "
        "\"X\\u0001\\u00ffZ\": \"odd\", \"ISFT\": null}},\n"
        " {\"file\": \"b.avi\", \"items\": {}},\n"
        " {\"file\": \"c.avi\", \"items\": null, \"title\": \"T\"},\n"
        " {\"file\": \"d.avi\", \"items\": {\"IPRD\": \"\\ud800\"}}]";
    TableError error;
    const std::optional<QList<TableRow>> rows = ReadJsonTable(json, error);
    ASSERT_TRUE(rows) << error.message.toStdString();
    ASSERT_EQ(rows->size(), 4);
    EXPECT_EQ((*rows)[0].items, (std::vector<qm::tagstore::ItemText>{
                                    {Id("ICRD"), u"2024"},
                                    {Id("IKEY"), u""},
                                    {Id("X\x01\xFFZ"), u"odd"},
                                }));
    EXPECT_TRUE((*rows)[1].items.empty());
    // A null "items" counts as absent and does not spoil the row: its title is still read.
    EXPECT_TRUE((*rows)[2].items.empty());
    EXPECT_EQ((*rows)[2].tags[0], U("T"));
    // Half a surrogate pair in an item refuses its row just as one in a tag does, and the three
    // rows before it remain.
    EXPECT_TRUE((*rows)[3].refusal.contains(U("\"IPRD\" holds \\ud800")))
        << (*rows)[3].refusal.toStdString();
}

TEST(ItemColumns, NamedItemsComeFirstInTheirOrderThenOthersAsTheyAppear)
{
    // Six ids go in and four come out: ICRD moves ahead of ITRK by the fixed order of named items,
    // while ZZZZ stays before AAAA because it appeared first, not by the alphabet. Repeats of ZZZZ
    // and ICRD add no second column.
    EXPECT_EQ(ItemColumns({Id("ZZZZ"), Id("ITRK"), Id("ICRD"), Id("AAAA"), Id("ZZZZ"), Id("ICRD")}),
              (QList<quint32>{Id("ICRD"), Id("ITRK"), Id("ZZZZ"), Id("AAAA")}));
    EXPECT_TRUE(ItemColumns({}).isEmpty());
}

} // namespace
