// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/edit_seed.h"
#include "browser/core/tag_merge.h"
#include "common/core/progress_sink.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

using qm::browser::MergeTags;
using qm::browser::MergeTagValue;
using qm::browser::SeedTemplate;

namespace {

// `MergeTagValue` takes one value at a time and keeps its state in the displayed text and the
// flag. The order matters: an empty text followed by "A" gives "A" without a difference, while "A"
// followed by an empty text is a difference.
TEST(MergeTagValue, FoldsTheSelectionInListOrderAndFlagsADifference)
{
    const QString space = QStringLiteral(" ");
    struct Case
    {
        QStringList values;
        const char *merged;
        bool differs;
    };
    // Traced for A, B, A: the text is "A", then " " with the flag set, and the third value changes
    // nothing although it equals the first. Case counts as a difference.
    const Case cases[] = {
        {{QStringLiteral("A")}, "A", false},
        {{QStringLiteral("A"), QStringLiteral("A")}, "A", false},
        {{QStringLiteral("A"), QStringLiteral("B")}, " ", true},
        {{QStringLiteral("A"), QStringLiteral("a")}, " ", true},
        {{QString(), QStringLiteral("A")}, "A", false},
        {{QStringLiteral("A"), QString()}, " ", true},
        {{QString(), QString()}, "", false},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")}, " ", true},
        {{QString(), QStringLiteral("A"), QStringLiteral("A")}, "A", false},
        // A value of one space reads like the mark of a difference; only the flag tells.
        {{space}, " ", false},
        {{space, space, QString()}, " ", true},
        {{QString(), space, space}, " ", false},
        {{space, QStringLiteral("A")}, " ", true},
        {{QStringLiteral("A"), space}, " ", true},
        // Once the files differ, a later value equal to the mark does not undo it.
        {{QStringLiteral("A"), QStringLiteral("B"), space}, " ", true},
    };
    for (const Case &c : cases) {
        // Both start out blank, the state before the first file. They are declared inside the loop
        // so that no case inherits the flag of the one before.
        QString displayed;
        bool differs = false;
        for (const QString &value : c.values) {
            MergeTagValue(displayed, differs, value);
        }
        const std::string name = c.values.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(displayed, QString::fromUtf8(c.merged)) << name;
        EXPECT_EQ(differs, c.differs) << name;
    }
}

TEST(MergeTags, MergesEachFieldOnItsOwn)
{
    // The flags need the braces to start as false; the merge adds to what it finds there.
    TagTexts displayed;
    FieldMask differs{};
    MergeTags(displayed, differs,
              {QStringLiteral("T"), QStringLiteral("A"), {}, QStringLiteral(" "), {}, {}});
    MergeTags(displayed, differs,
              {QStringLiteral("T"),
               QStringLiteral("B"),
               QStringLiteral("C"),
               QStringLiteral(" "),
               {},
               {}});
    // Slots 1 and 3 both show one space, but for different reasons: "A" and "B" differ, while the
    // other slot holds a real space in both files. Slot 2 was empty in the first file and takes
    // "C" without a flag.
    const TagTexts expected = {QStringLiteral("T"), QStringLiteral(" "), QStringLiteral("C"),
                               QStringLiteral(" "), QString(),           QString()};
    EXPECT_EQ(displayed, expected);
    EXPECT_EQ(differs, (FieldMask{false, true, false, false, false, false}));
}

// What the seed is depends on the slot. Slot 0 falls back to {F} for a difference and for no
// value, slot 2 gets the year just for a difference, and a real value is passed on unchanged.
TEST(SeedTemplate, DifferingAndEmptyTagsGetFixedTemplates)
{
    const QString differs = QStringLiteral(" ");
    struct Case
    {
        int slot;
        QString displayed;
        QString seeded;
    };
    // The function sees the displayed text but no flag, so a single space stands for a difference
    // here. Two spaces are an ordinary value and come back as they are.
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
    // The year is put in as given, so 0 yields "© 0" and not an empty text.
    EXPECT_EQ(SeedTemplate(2, differs, 0), QStringLiteral("\u00A9 0"));
}

} // namespace

namespace {

using namespace std::string_literals;

// Stops the loop once `stopAt` files are done; records the positions it was given.
class StopAfter final : public ProgressSink
{
public:
    explicit StopAfter(int stopAt) : m_stopAt(stopAt) {}
    void SetRange(int) override {}
    void SetText(const QString &) override {}
    void SetPosition(int position) override { positions.append(position); }
    bool CancelRequested() const override
    {
        // The empty test must come first, since `last()` may not be called on an empty list. It
        // also means that no stop is asked for before the first file has been reported.
        return !positions.isEmpty() && positions.last() >= m_stopAt;
    }
    QList<int> positions;

private:
    int m_stopAt;
};

// Four files: Title A, B, A and one that is not an AVI; Comment "x" in the first two.
struct Selection
{
    // `folder` is initialized from `temp`, and the constructor body uses `temp` and `names`, so
    // the order of these members has to stay.
    qm::test::TempFolder temp;
    QString folder = QString::fromStdString(temp.Path().string()) + u'/';
    QStringList names{QStringLiteral("1.avi"), QStringLiteral("2.avi"), QStringLiteral("3.avi"),
                      QStringLiteral("4.avi")};

    Selection()
    {
        const std::array<std::string, 3> titles{"A", "B", "A"};
        for (size_t i = 0; i < titles.size(); ++i) {
            qm::test::AviRecipe recipe;
            recipe.info = {{"INAM", titles[i] + '\0'}};
            if (i < 2) {
                // The `s` suffix makes a string of two characters including the NUL. As a plain C
                // string the value would end after the x.
                recipe.info.emplace_back("ICMT", "x\0"s);
            }
            qm::test::WriteFileBytes(temp / names[int(i)].toStdString(),
                                     qm::test::BuildAvi(recipe));
        }
        // The last file exists but is no AVI, so it takes part in the selection as one that cannot
        // be read.
        qm::test::WriteFileBytes(temp / "4.avi", "not a video");
    }
};

} // namespace

TEST(ReadMergedTags, MergesInListOrderNamesTheUnreadAndKeepsEachReadWithItsStamp)
{
    Selection selection;
    CReelcapctrl tagCtrl;
    // One worker and more workers than files must give the same result: the merge goes by list
    // order, whichever file is finished first.
    for (const int workers : {1, 8}) {
        qm::browser::SelectionRead read(tagCtrl, selection.folder, selection.names, workers);
        NoProgress progress;
        // Slices of no time at all still move on, a file each.
        int slices = 0;
        // `Continue` returns false while files are left. With one file for each slice, four files
        // need at least three such returns before the last call says true.
        while (!read.Continue(0, progress)) {
            ++slices;
        }
        EXPECT_GE(slices, 3);
        const qm::browser::ReadTagsResult result = read.Result();
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.read, 4);
        // The titles A, B, A differ. So do the comments, which run "x", "x" and then nothing in
        // 3.avi. The unreadable 4.avi has no part in either.
        EXPECT_EQ(result.tags,
                  (TagTexts{QStringLiteral(" "), {}, {}, QStringLiteral(" "), {}, {}}));
        EXPECT_EQ(result.differs, (FieldMask{true, false, false, true, false, false}));
        ASSERT_EQ(result.unread.size(), 1);
        EXPECT_EQ(result.unread[0].name, QStringLiteral("4.avi"));
        EXPECT_FALSE(result.unread[0].error.isEmpty());
        // The file that could not be read still has an entry, which keeps the index of a read
        // equal to that of its name.
        ASSERT_EQ(read.Reads().size(), 4);
        CReelcapctrl fresh;
        for (int i = 0; i < 3; ++i) {
            // A second control opens the file now and takes its stamp, so the stamp kept by the
            // read is compared with the file as it is on disk.
            fresh.FileName(selection.temp / selection.names[i].toStdString());
            EXPECT_EQ(read.Reads()[i].Stamp(), fresh.GetStamp()) << i;
        }
    }
}

TEST(ReadMergedTags, AStoppedReadIsTheIncompleteMergeOfTheFilesRead)
{
    Selection selection;
    CReelcapctrl tagCtrl;
    // The stop holds once position 2 is reported, so 1.avi and 2.avi are merged and 3.avi and
    // 4.avi are not reached.
    StopAfter stop(2);
    const qm::browser::ReadTagsResult result =
        qm::browser::ReadMergedTags(tagCtrl, selection.folder, selection.names, stop);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.read, 2);
    EXPECT_EQ(stop.positions, QList<int>({1, 2}));
    // Unlike in the full read, the comment is "x" without a difference, because 3.avi, which has
    // none, was not merged. The titles of the first two files already differ.
    EXPECT_EQ(result.tags, (TagTexts{QStringLiteral(" "), {}, {}, QStringLiteral("x"), {}, {}}));
    EXPECT_EQ(result.differs, (FieldMask{true, false, false, false, false, false}));
    // 4.avi was not reached, so it is not listed as unread: that list is for files that were tried
    // and failed.
    EXPECT_TRUE(result.unread.isEmpty());
}
