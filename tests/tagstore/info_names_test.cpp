// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/info_list.h"
#include "tagstore/info/info_names.h"
#include "tagstore/riff/bytes.h"
#include "tagstore/tag_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace qm::tagstore {
namespace {

using namespace std::string_literals;

std::uint32_t Id(const std::string &text)
{
    return GetLe32(text.data());
}

TEST(InfoNamesTest, EveryNamedItemIsAnotherItemThanTheSixAndReadsBackByItsName)
{
    std::set<std::string> ids;
    for (const InfoItemName &entry : InfoItemNames()) {
        SCOPED_TRACE(entry.name);
        const std::uint32_t id = Id(entry.id);
        EXPECT_TRUE(ids.insert(entry.id).second) << "listed twice";
        EXPECT_TRUE(PrintableId(id));
        EXPECT_EQ(FieldOfId(id), -1);
        EXPECT_EQ(InfoIdByName(entry.name), id);
        EXPECT_EQ(InfoItemLabel(id), entry.name);
        EXPECT_EQ(IdText(id), entry.id);
    }
    EXPECT_EQ(ids.size(), 20U);
}

TEST(InfoNamesTest, NamesAndIdsGiveTheirItemInAnyLetterCase)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"Date", "ICRD"},
        {"dOTS pER iNCH", "IDPI"},
        {"source form", "ISRF"},
        {"icrd", "ICRD"},
        {"Title", "INAM"},
        {"CATEGORY", "ISBJ"},
        {"isbj", "ISBJ"},
        // Any four printable characters are an id, as they are: no known id to match.
        {"abcd", "abcd"},
        {"X Y.", "X Y."},
        {"ICR", std::nullopt},
        {"ICRDX", std::nullopt},
        {"", std::nullopt},
        {"Datum", std::nullopt},
        {"SourceForm", std::nullopt},
        {"IC\tD", std::nullopt},
        {"I\xC3\xA4R", std::nullopt},
    };
    for (const auto &[name, id] : cases) {
        SCOPED_TRACE(name);
        const std::optional<std::uint32_t> found = InfoIdByName(name);
        ASSERT_EQ(found.has_value(), id.has_value());
        if (id) {
            EXPECT_EQ(IdText(*found), *id);
        }
    }
}

TEST(InfoNamesTest, EveryLabelReadsBackAsItsId)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ICRD", "Date"},
        {"INAM", "Title"},
        {"ISBJ", "Category"},
        {"ABCD", "ABCD"},
        {"IC\0\x01"s, "IC\\x00\\x01"},
        {"\xFF\x7F z"s, "\\xFF\\x7F z"},
        // A printable backslash stays as it is: its label cannot be taken for an escape.
        {"\\x41"s, "\\x41"},
    };
    for (const auto &[id, label] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(PrintableId(Id(id)), label.find("\\x") == std::string::npos || id[0] == '\\');
        EXPECT_EQ(InfoItemLabel(Id(id)), label);
        EXPECT_EQ(InfoIdByLabel(label), Id(id));
    }
    // Only the form a label is written in: lower-case hex, short or long escapes are no id.
    for (const char *label : {"IC\\x0a\\x01", "IC\\x00", "IC\\x00\\x01\\x02", "IC\\x0\\x01"}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(InfoIdByLabel(label), std::nullopt);
    }
}

} // namespace
} // namespace qm::tagstore
