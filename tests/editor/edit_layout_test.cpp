// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/edit_layout.h"
#include "editor/core/token_labels.h"
#include "tests/support/memory_settings_store.h"

#include <gtest/gtest.h>

using namespace qm::editor;
using namespace qm::common;

// The trailing notes use letters for shares of the width, in whole numbers: h is 900 / 2 = 450 and
// t is 900 / 3 = 300. The others follow from the figures: l = 137, w = 79, c = 211 and a = t + l =
// 437. So control 1022 starts at 300 + 137 + 2 * 79 + 194 = 789.
TEST(EditLayout, FiguresAtAClientWidthOfNineHundred)
{
    const QList<ControlPlacement> layout = EditLayout(900, 700);
    // Placing one control more or fewer fails here even when every rectangle checked below stays
    // the same.
    EXPECT_EQ(layout.size(), 34);
    EXPECT_EQ(PlacementOf(layout, 1043), QRect(115, 130, 325, 200)); // Category: h - 125
    EXPECT_EQ(PlacementOf(layout, 1044), QRect(550, 130, 340, 200)); // Genre: h + 100, h - 110
    EXPECT_EQ(PlacementOf(layout, 1010), QRect(465, 130, 80, 20));
    EXPECT_EQ(PlacementOf(layout, 1018), QRect(323, 169, 137, 30));  // t + 23, l
    EXPECT_EQ(PlacementOf(layout, 1019), QRect(517, 174, 79, 20));   // t + l + 80, w
    EXPECT_EQ(PlacementOf(layout, 1022), QRect(789, 174, 94, 200));  // t + l + 2w + 194, w + 15
    EXPECT_EQ(PlacementOf(layout, 1036), QRect(16, 221, 221, 30));   // c + 10
    EXPECT_EQ(PlacementOf(layout, 1016), QRect(241, 221, 199, 30));  // c + 30, c - 12
    EXPECT_EQ(PlacementOf(layout, 1029), QRect(517, 258, 362, 200)); // a + 80, a - 75
    // The width leaves 10 on each side, 900 - 20 = 880, and the lower edge at 300 + 355 = 655
    // leaves 8 above the button at 663.
    EXPECT_EQ(PlacementOf(layout, 1030), QRect(10, 300, 880, 355));
    EXPECT_EQ(PlacementOf(layout, 1), QRect(400, 663, 100, 30));
    EXPECT_TRUE(PlacementOf(layout, 1000).isNull()); // the hidden control keeps its place
}

TEST(EditLayout, TagFieldRowsInPlaceAndOrder)
{
    // Check boxes first, then the template boxes, then Genre beside Category: the order the
    // controls are placed in, and every pixel of the rows.
    const QList<ControlPlacement> expected = {
        {1005, QRect(10, 10, 100, 20)},    {1006, QRect(10, 40, 100, 20)},
        {1007, QRect(10, 70, 100, 20)},    {1008, QRect(10, 100, 100, 20)},
        {1009, QRect(10, 130, 100, 20)},   {1021, QRect(115, 10, 775, 200)},
        {1039, QRect(115, 40, 775, 200)},  {1041, QRect(115, 70, 775, 200)},
        {1042, QRect(115, 100, 775, 200)}, {1043, QRect(115, 130, 325, 200)},
        {1010, QRect(465, 130, 80, 20)},   {1044, QRect(550, 130, 340, 200)},
    };
    const QList<ControlPlacement> layout = EditLayout(900, 700);
    // ASSERT rather than EXPECT: the loop indexes the layout by position, so a shorter list has to
    // end the test first.
    ASSERT_GE(layout.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // A wrong id is reported by its position, since the order is at fault; a wrong rectangle
        // is reported by its control.
        EXPECT_EQ(layout[i].id, expected[i].id) << i;
        EXPECT_EQ(layout[i].rect, expected[i].rect) << expected[i].id;
    }
    // The group box below the fields comes right after them.
    EXPECT_EQ(layout[expected.size()].id, 1031);
}

TEST(EditLayout, OddWidthsTruncateAndNothingOverlapsAtTheMinimum)
{
    // 601 divides evenly by neither 2 nor 3, so both fractions have a remainder to drop: 300.5
    // becomes 300 and 400.67 becomes 400.
    const QList<ControlPlacement> odd = EditLayout(601, 500);
    EXPECT_EQ(PlacementOf(odd, 1043).width(), 300 - 125); // 601 / 2 = 300
    EXPECT_EQ(PlacementOf(odd, 1032).width(), 400 - 25);  // (2 * 601) / 3 = 400

    // At the smallest window the preview still has room and the button sits below it.
    const QList<ControlPlacement> small = EditLayout(584, 461);
    EXPECT_GT(PlacementOf(small, 1030).height(), 100);
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so a strict
    // comparison means the two share no row.
    EXPECT_LT(PlacementOf(small, 1030).bottom(), PlacementOf(small, 1).top());
    // The counter row stays inside its group box.
    EXPECT_LE(PlacementOf(small, 1022).right(), PlacementOf(small, 1032).right());
}

TEST(EditGeometry, RestoreDefaultsMinimumAndMaximized)
{
    const QString s = QStringLiteral("Settings");
    const QRect centred(200, 150, 520, 480);
    // An empty store makes the centred rectangle the source: 520 + 1 and 480 + 1 fall short of the
    // minimum and are raised to 600 and 500.
    MemorySettingsStore none;
    // Centred, one pixel added to each figure, at least 600 by 500.
    EXPECT_EQ(RestoreEditGeometry(none, centred),
              (WindowPlacement{QRect(201, 151, 600, 500), false}));
    // 701 and 601 are above the minimum, so only the added pixel shows.
    EXPECT_EQ(RestoreEditGeometry(none, QRect(10, 20, 700, 600)),
              (WindowPlacement{QRect(11, 21, 701, 601), false}));

    // Stored figures replace the centred ones and get no extra pixel: 30 and 40 come back as they
    // are. The minimum still applies to them, so 300 by 200 becomes 600 by 500.
    MemorySettingsStore small;
    small.WriteInt(s, QStringLiteral("Position X1"), 30);
    small.WriteInt(s, QStringLiteral("Position Y1"), 40);
    small.WriteInt(s, QStringLiteral("Size X1"), 300);
    small.WriteInt(s, QStringLiteral("Size Y1"), 200);
    EXPECT_EQ(RestoreEditGeometry(small, centred),
              (WindowPlacement{QRect(30, 40, 600, 500), false}));

    // A stored top of -8 is enough to restore the window maximized; no other key is needed.
    MemorySettingsStore maximized;
    maximized.WriteInt(s, QStringLiteral("Position Y1"), -8);
    EXPECT_TRUE(RestoreEditGeometry(maximized, centred).maximized);

    // Storing applies no limits: -1 is kept, and so is a height of 480, which a restore would
    // raise to 500. Neither equals the fallback of 0, so a key that was not written fails the
    // test.
    MemorySettingsStore written;
    StoreEditPosition(written, QPoint(-1, 5));
    StoreEditSize(written, QSize(640, 480));
    EXPECT_EQ(written.GetInt(s, QStringLiteral("Position X1"), 0), -1);
    EXPECT_EQ(written.GetInt(s, QStringLiteral("Size Y1"), 0), 480);
}

TEST(TokenLabels, TokensAndInsertion)
{
    EXPECT_EQ(PlainToken(0), QStringLiteral("{F}"));
    EXPECT_EQ(PlainToken(2), QStringLiteral("{N}"));
    EXPECT_EQ(PlainToken(4), QStringLiteral("{C}"));
    // Positions count from 0 but tokens count from 1, so both ends go up by one: 7 and 10 become 8
    // and 11.
    EXPECT_EQ(RangeToken(kFileRangeLabel, 7, 10), QStringLiteral("{F8-11}"));
    EXPECT_EQ(RangeToken(kOldValueRangeLabel, 0, 2), QStringLiteral("{N1-3}"));

    struct Case
    {
        // The selection runs from start up to but not including end; equal values are a bare
        // caret.
        int start, end;
        const char *text;
        // The caret lands right after the inserted token, at start + 3 for "{C}", whatever length
        // was selected.
        int caret;
    };
    const Case cases[] = {
        {3, 3, "abc{C}", 6}, // caret at the end
        {2, 2, "ab{C}c", 5}, // caret between b and c
        {1, 2, "a{C}c", 4},  // b selected
        {0, 3, "{C}", 3},    // everything selected
    };
    for (const Case &c : cases) {
        EXPECT_EQ(InsertToken(QStringLiteral("abc"), c.start, c.end, QStringLiteral("{C}")),
                  (TokenInsertion{QString::fromLatin1(c.text), c.caret}))
            << c.text;
    }
}

TEST(TokenLabels, RangeSamples)
{
    EXPECT_EQ(FileRangeCandidate(QStringLiteral("longer_name.avi")), QStringLiteral("longer_name"));
    EXPECT_EQ(FileRangeCandidate(QStringLiteral(".avi")), QString());
    // The longest candidate wins wherever it stands in the list; on equal lengths, as in the next
    // check, the first one is kept.
    EXPECT_EQ(RangeSample({QStringLiteral("a"), QStringLiteral("longer_name")}),
              QStringLiteral("longer_name"));
    EXPECT_EQ(RangeSample({QStringLiteral("abc"), QStringLiteral("xyz")}), QStringLiteral("abc"));
    // Qt treats null and empty strings as equal, so this only asks for a sample without text.
    EXPECT_EQ(RangeSample({}), QString());
}

TEST(TokenLabels, HitTestTakesTheFirstLabelAndExcludesRightAndBottomEdges)
{
    // The labels overlap from 5 to 9 both ways. The point (7, 7) is in both and goes to the first;
    // (10, 10) is just past the first and goes to the second; x = 15 is just past the second.
    const QList<QRect> labels = {QRect(0, 0, 10, 10), QRect(5, 5, 10, 10)};
    EXPECT_EQ(HitTestLabels(labels, QPoint(0, 0)), 0);
    EXPECT_EQ(HitTestLabels(labels, QPoint(7, 7)), 0);
    EXPECT_EQ(HitTestLabels(labels, QPoint(10, 10)), 1);
    EXPECT_EQ(HitTestLabels(labels, QPoint(15, 5)), -1);
}

// A label is inserted on release, not on press, and only if one is shown pressed then. Sliding
// with the button held moves the pressed look along, so the last label under the pointer counts,
// not the one first pressed.
TEST(TokenLabels, PressSlideAndRelease)
{
    // Each step: event, label under the pointer, expected change, label shown pressed after.
    enum class Ev
    {
        Press,
        Move,
        Drag,
        Release
    };
    struct Step
    {
        Ev event;
        int hit;
        // In order: the label to show released, the label to show pressed and the label to insert.
        // An empty pair of braces means nothing changes.
        LabelChange change;
        int pressed;
    };
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
    };
    // The same value HitTestLabels gives for a point on no label.
    const int none = -1;
    const Case cases[] = {
        {"click inserts",
         {{Ev::Press, 4, {none, 4, none}, 4}, {Ev::Release, 4, {4, none, 4}, none}}},
        {"off and release outside inserts nothing",
         {{Ev::Press, 4, {none, 4, none}, 4},
          {Ev::Drag, none, {4, none, none}, none},
          {Ev::Release, none, {}, none}}},
        {"off and back on inserts",
         {{Ev::Press, 4, {none, 4, none}, 4},
          {Ev::Drag, none, {4, none, none}, none},
          {Ev::Drag, 4, {none, 4, none}, 4},
          {Ev::Release, 4, {4, none, 4}, none}}},
        {"slide from F to N inserts N",
         {{Ev::Press, 0, {none, 0, none}, 0},
          {Ev::Drag, 2, {0, 2, none}, 2},
          {Ev::Release, 2, {2, none, 2}, none}}},
        {"press on the background then slide on",
         {{Ev::Press, none, {}, none},
          {Ev::Drag, 1, {none, 1, none}, 1},
          {Ev::Release, 1, {1, none, 1}, none}}},
        {"hover without the button presses nothing",
         {{Ev::Move, 3, {}, none}, {Ev::Release, 3, {}, none}}},
    };
    for (const Case &c : cases) {
        // A new tracker for each case, so that a label left pressed by one cannot affect the next.
        TokenLabelTracker tracker;
        for (const Step &step : c.steps) {
            LabelChange change;
            switch (step.event) {
            case Ev::Press:
                change = tracker.Press(step.hit);
                break;
            case Ev::Move:
                // Move and Drag call the same method and differ only in this flag, which says
                // whether the button is held.
                change = tracker.Move(step.hit, false);
                break;
            case Ev::Drag:
                change = tracker.Move(step.hit, true);
                break;
            case Ev::Release:
                change = tracker.Release(step.hit);
                break;
            }
            EXPECT_EQ(change, step.change) << c.name;
            EXPECT_EQ(tracker.Pressed(), step.pressed) << c.name;
        }
    }
}
