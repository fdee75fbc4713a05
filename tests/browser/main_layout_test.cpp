// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/main_layout.h"

#include "tests/support/memory_settings_store.h"

#include <gtest/gtest.h>

namespace MainId = qm::browser::MainId;
using qm::browser::MainWindowLayout;
using qm::browser::PlacementOf;
using qm::browser::RestorePlacement;
using qm::browser::WindowPlacement;

namespace {

TEST(MainWindowLayout, SplitsAClientAreaOf900IntoThirds)
{
    // A third of 900 is 300: the tree runs from 10 to 300, and the list from 310 to 890, which
    // leaves a margin of 10. In height the list ends at 500 and the tag group takes 510 to 690.
    const auto layout = MainWindowLayout(900, 700);
    EXPECT_EQ(PlacementOf(layout, MainId::FolderTree), QRect(10, 40, 290, 650));
    EXPECT_EQ(PlacementOf(layout, MainId::FileList), QRect(310, 40, 580, 460));
    EXPECT_EQ(PlacementOf(layout, MainId::PathText), QRect(60, 10, 830, 20));
    EXPECT_EQ(PlacementOf(layout, MainId::TagGroup), QRect(310, 510, 580, 180));
    // Rows are 25 apart, so field 3 is at 530 + 75 = 605. The last two fields are 100 narrower,
    // because the button stands beside them from 790 to 880 and covers both rows, 630 to 675.
    EXPECT_EQ(PlacementOf(layout, qm::common::FieldAt(0).controlId), QRect(400, 530, 480, 20));
    EXPECT_EQ(PlacementOf(layout, qm::common::FieldAt(3).controlId), QRect(400, 605, 480, 20));
    EXPECT_EQ(PlacementOf(layout, qm::common::FieldAt(4).controlId), QRect(400, 630, 380, 20));
    EXPECT_EQ(PlacementOf(layout, qm::common::FieldAt(5).controlId), QRect(400, 655, 380, 20));
    EXPECT_EQ(PlacementOf(layout, qm::common::FieldAt(5).labelId), QRect(320, 655, 75, 20));
    EXPECT_EQ(PlacementOf(layout, MainId::EditTags), QRect(790, 630, 90, 45));
    EXPECT_EQ(layout.size(), 18);
}

TEST(MainWindowLayout, TruncatesTheThird)
{
    // 901 / 3 is 300: the remainder goes to the right-hand side.
    const auto layout = MainWindowLayout(901, 606);
    EXPECT_EQ(PlacementOf(layout, MainId::FolderTree).width(), 290);
    EXPECT_EQ(PlacementOf(layout, MainId::FileList), QRect(310, 40, 581, 366));
}

struct PlacementCase
{
    const char *what;
    QList<std::pair<const char *, int>> stored;
    WindowPlacement expected;
};

TEST(RestorePlacement, DefaultsRaisesAndMaximizes)
{
    const QRect centred(100, 80, 760, 600);
    // Without saved values the centred place and size each grow by one, then the size is raised to
    // 800 by 606: 760 gives 761 and then 800, 600 gives 601 and then 606. A negative edge returns
    // the centred rectangle untouched and ignores a saved size.
    const PlacementCase cases[] = {
        {"first start: centred + 1, raised to the minimum", {}, {QRect(101, 81, 800, 606), false}},
        {"saved place and size",
         {{"Position X", 5}, {"Position Y", 6}, {"Size X", 1000}, {"Size Y", 700}},
         {QRect(5, 6, 1000, 700), false}},
        {"too small a saved size",
         {{"Size X", 500}, {"Size Y", 20}},
         {QRect(101, 81, 800, 606), false}},
        {"left edge negative: maximized", {{"Position X", -8}, {"Size X", 500}}, {centred, true}},
        {"top edge negative: maximized", {{"Position Y", -32000}}, {centred, true}},
    };
    for (const PlacementCase &c : cases) {
        // A new store for each case keeps the values of one from reaching the next.
        MemorySettingsStore settings;
        for (const auto &[name, value] : c.stored) {
            settings.WriteInt(QStringLiteral("Settings"), QString::fromUtf8(name), value);
        }
        EXPECT_EQ(RestorePlacement(settings, centred), c.expected) << c.what;
    }
}

} // namespace
