// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/edit_seed.h"
#include "browser/core/tag_merge.h"

#include <gtest/gtest.h>

using qm::browser::DisplayedTags;
using qm::browser::MergeTags;
using qm::browser::MergeTagValue;
using qm::browser::SeedTemplate;

namespace {

TEST(MergeTagValue, FoldsTheSelectionInListOrder)
{
    const std::pair<QStringList, const char *> cases[] = {
        {{QStringLiteral("A")}, "A"},
        {{QStringLiteral("A"), QStringLiteral("A")}, "A"},
        {{QStringLiteral("A"), QStringLiteral("B")}, " "},
        {{QStringLiteral("A"), QStringLiteral("a")}, " "},
        {{QString(), QStringLiteral("A")}, "A"},
        {{QStringLiteral("A"), QString()}, " "},
        {{QString(), QString()}, ""},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")}, " "},
        {{QString(), QStringLiteral("A"), QStringLiteral("A")}, "A"},
    };
    for (const auto &[values, merged] : cases) {
        QString displayed;
        for (const QString &value : values) {
            MergeTagValue(displayed, value);
        }
        EXPECT_EQ(displayed, QString::fromUtf8(merged))
            << values.join(QLatin1Char('|')).toStdString();
    }
}

TEST(MergeTags, MergesEachFieldOnItsOwn)
{
    DisplayedTags displayed;
    MergeTags(displayed, {QStringLiteral("T"), QStringLiteral("A"), {}, {}, {}, {}});
    MergeTags(displayed,
              {QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("C"), {}, {}, {}});
    const DisplayedTags expected = {QStringLiteral("T"), QStringLiteral(" "), QStringLiteral("C"),
                                    QString(),           QString(),           QString()};
    EXPECT_EQ(displayed, expected);
}

TEST(SeedTemplate, DifferingAndEmptyTagsGetFixedTemplates)
{
    const QString differs = QStringLiteral(" ");
    struct Case
    {
        int slot;
        QString displayed;
        QString seeded;
    };
    const Case cases[] = {
        {0, differs, QStringLiteral("{F}")},
        {0, QString(), QStringLiteral("{F}")},
        {0, QStringLiteral("Trip"), QStringLiteral("Trip")},
        {1, differs, QString()},
        {1, QString(), QString()},
        {1, QStringLiteral("Ann"), QStringLiteral("Ann")},
        {2, differs, QStringLiteral("\u00A9 2026")},
        {2, QString(), QString()},
        {2, QStringLiteral("\u00A9 1999"), QStringLiteral("\u00A9 1999")},
        {3, differs, QString()},
        {4, differs, QStringLiteral("Movie")},
        {4, QStringLiteral("Home"), QStringLiteral("Home")},
        {5, differs, QString()},
        {5, QStringLiteral("  "), QStringLiteral("  ")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SeedTemplate(c.slot, c.displayed, 2026), c.seeded)
            << c.slot << " '" << c.displayed.toStdString() << "'";
    }
    EXPECT_EQ(SeedTemplate(2, differs, 0), QStringLiteral("\u00A9 0"));
}

} // namespace
