// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "table/core/csv_table.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace qm::table;

namespace {

// Checks ParseCsv and CsvLine against each other and against fixed cases: inputs that must give
// certain records, inputs that must be refused with a line and a message, and cells that are
// written and parsed again. The two case tables feed parameterised tests, where a case's `name`
// becomes the end of the test name. Lines are counted from 1 in the text itself, so a record that
// follows a quoted line break begins further down than its index suggests.
struct ParseCase
{
    // Must be unique within its suite and hold letters, digits and underscores alone, since
    // GoogleTest builds the test name from it.
    const char *name;
    QByteArray bytes;
    QList<CsvRecord> records;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. Without it a failure would print the object's raw bytes.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

QList<CsvRecord> Records(std::initializer_list<std::pair<int, QStringList>> list)
{
    QList<CsvRecord> records;
    for (const auto &[line, cells] : list) {
        records.append({line, cells});
    }
    return records;
}

// Decodes as UTF-8, so "\xC2\xA9" becomes one character, as the parser is expected to give it.
QStringList S(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts) {
        list.append(QString::fromUtf8(text));
    }
    return list;
}

class CsvParse : public testing::TestWithParam<ParseCase>
{};

TEST_P(CsvParse, GivesEachRecordWithTheLineItBeginsOn)
{
    TableError error;
    const std::optional<QList<CsvRecord>> records = ParseCsv(GetParam().bytes, error);
    // Stops the test here on a refusal, because the next line dereferences the optional.
    ASSERT_TRUE(records) << "line " << error.line << ": " << error.message.toStdString();
    EXPECT_EQ(*records, GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    WellFormed, CsvParse,
    testing::Values(ParseCase{"lf", "a,b\nc,d\n",
                              Records({{1, S({"a", "b"})}, {2, S({"c", "d"})}})},
                    ParseCase{"crlf_no_final_break", "a,b\r\nc,d",
                              Records({{1, S({"a", "b"})}, {2, S({"c", "d"})}})},
                    ParseCase{"bom_dropped",
                              "\xEF\xBB\xBF"
                              "File\r\nx\r\n",
                              Records({{1, S({"File"})}, {2, S({"x"})}})},
                    ParseCase{"quoted_comma_quote_and_breaks", "\"a,\"\"b\"\"\r\nc\nd\",e\nf,g\n",
                              Records({{1, S({"a,\"b\"\r\nc\nd", "e"})}, {4, S({"f", "g"})}})},
                    ParseCase{"empty_cells", "a,,\"\"\n,\n",
                              Records({{1, S({"a", "", ""})}, {2, S({"", ""})}})},
                    ParseCase{"blank_lines_skipped", "\na\r\n\r\n\nb\n\n",
                              Records({{2, S({"a"})}, {5, S({"b"})}})},
                    ParseCase{"utf8_and_blanks_kept", "\xC2\xA9 2020 , \xE6\x97\xA5\n",
                              Records({{1, S({"\xC2\xA9 2020 ", " \xE6\x97\xA5"})}})}),
    [](const testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

struct BadCase
{
    const char *name;
    QByteArray bytes;
    int line;
    // A fragment the message must contain, so the rest of the wording may change.
    const char *message;
};

void PrintTo(const BadCase &c, std::ostream *os)
{
    *os << c.name;
}

class CsvMalformed : public testing::TestWithParam<BadCase>
{};

TEST_P(CsvMalformed, IsRefusedWithTheLineOfTheFault)
{
    TableError error;
    EXPECT_FALSE(ParseCsv(GetParam().bytes, error));
    EXPECT_EQ(error.line, GetParam().line);
    EXPECT_TRUE(error.message.contains(QString::fromUtf8(GetParam().message)))
        << error.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CsvMalformed,
    testing::Values(
        // The unclosed quote is named where it opens, not at the end of a 10 MB cell.
        BadCase{"unclosed_quote_10mb", "File\nok\n\"" + QByteArray(10 << 20, 'x') + "\nend\n", 3,
                "never closed"},
        BadCase{"unclosed_quote_in_crlf_text", "a\r\n\"b\r\nc\r\nd\r\n", 2, "never closed"},
        BadCase{"quote_in_bare_cell", "a,b\nc,d\"e\n", 2, "does not begin with one"},
        BadCase{"text_after_closing_quote", "a\n\"b\nc\"d\n", 3, "follows the closing"},
        BadCase{"bare_cr", "a\rb\n", 1, "carriage return"},
        BadCase{"latin1_text", "a\nb\n\xE9t\xE9\n", 3, "not UTF-8"},
        BadCase{"utf16_bom",
                "\xFF\xFE"
                "F\0i\0",
                1, "UTF-16"}),
    [](const testing::TestParamInfo<BadCase> &info) { return std::string(info.param.name); });

TEST(CsvLine, QuotesOnlyWhatNeedsItAndReadsBackTheSameCells)
{
    const QStringList cells = S({"plain", "a,b", "say \"hi\"", "two\nlines", "cr\r", " blank", "",
                                 "\xC2\xA9 \xE6\x97\xA5"});
    const QByteArray line = CsvLine(cells);
    EXPECT_TRUE(line.startsWith("plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\""));
    // The empty cell appears as nothing between two commas, and a blank inside a cell does not
    // cause quotes.
    EXPECT_TRUE(line.endsWith(",,"
                              "\xC2\xA9 \xE6\x97\xA5\r\n"));
    TableError error;
    const std::optional<QList<CsvRecord>> records = ParseCsv(line + CsvLine(S({"x"})), error);
    ASSERT_TRUE(records);
    EXPECT_EQ(*records, Records({{1, cells}, {3, S({"x"})}}));

    // U+FEFF opening a cell is text: kept in any cell, and quoted where it would open the table.
    // (Built by hand: QString::fromUtf8 would drop the mark.)
    const QStringList marked = {QChar(0xFEFF) + QStringLiteral("first"),
                                QChar(0xFEFF) + QStringLiteral("second")};
    // If the first mark were written bare, the parser would drop it as a byte order mark and the
    // cell would come back as "first".
    const std::optional<QList<CsvRecord>> reread = ParseCsv(CsvLine(marked), error);
    ASSERT_TRUE(reread);
    EXPECT_EQ(*reread, Records({{1, marked}}));
}

} // namespace
