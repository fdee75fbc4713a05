// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/cli_commands.h"
#include "app/cli/cli_options.h"
#include "tagstore/info/info_names.h"

#include <gtest/gtest.h>

namespace qm::cli {
namespace {

using qm::tagstore::ItemText;

std::uint32_t Id(const char *name)
{
    return *qm::tagstore::InfoIdByName(name);
}

// set's item maker: each --item template with the same tokens as the six fields, "{N}" the
// item's old value as a read shows it, case and search/replace only where --apply-to says.
TEST(CliSetItems, EachItemTemplateIsExpandedFromItsOwnOldValue)
{
    CliOptions options;
    options.settings.templates.fill(QStringLiteral("{N}"));
    options.settings.caseMode = qm::editor::CaseMode::AllUppercase;
    options.items = {{Id("ICRD"), QStringLiteral("{N}-05 #{C}"), false},
                     {Id("IKEY"), QStringLiteral("{N}, {F}"), true},
                     {Id("ISRC"), QString(), false},
                     {Id("ABCD"), QStringLiteral("x{N}"), false}};
    const qm::common::Remake make = SetMakers(options);
    ASSERT_TRUE(make.items);
    const std::vector<ItemText> old{
        {Id("ICRD"), u"2020"}, {Id("IKEY"), u"old"}, {Id("IKEY"), u"road"}, {Id("ISRC"), u"tape"}};
    QString reason;
    const auto items = make.items(1, QStringLiteral("/videos/trip.avi"), old, reason);
    ASSERT_TRUE(items) << reason.toStdString();
    EXPECT_EQ(*items, (std::vector<ItemText>{{Id("ICRD"), u"2020-05 #2"},
                                             {Id("IKEY"), u"ROAD, TRIP"},
                                             {Id("ISRC"), u""},
                                             {Id("ABCD"), u"x"}}));

    // A template that could make a value too long for a tag refuses the file, naming the item.
    options.items = {{Id("ICRD"), QStringLiteral("{N}{N}{N}{N}"), false}};
    const std::vector<ItemText> huge{{Id("ICRD"), std::u16string(8U << 20, u'x')}};
    EXPECT_FALSE(SetMakers(options).items(0, QStringLiteral("/videos/a.avi"), huge, reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("Date"))) << reason.toStdString();

    // Without --item, only the six fields are worked out.
    options.items.clear();
    EXPECT_FALSE(SetMakers(options).items);
}

} // namespace
} // namespace qm::cli
