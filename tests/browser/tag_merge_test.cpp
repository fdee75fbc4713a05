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
    TagTexts displayed;
    MergeTags(displayed, {QStringLiteral("T"), QStringLiteral("A"), {}, {}, {}, {}});
    MergeTags(displayed,
              {QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("C"), {}, {}, {}});
    const TagTexts expected = {QStringLiteral("T"), QStringLiteral(" "), QStringLiteral("C"),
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
        return !positions.isEmpty() && positions.last() >= m_stopAt;
    }
    QList<int> positions;

private:
    int m_stopAt;
};

// Four files: Title A, B, A and one that is not an AVI; Comment "x" in the first two.
struct Selection
{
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
                recipe.info.emplace_back("ICMT", "x\0"s);
            }
            qm::test::WriteFileBytes(temp / names[int(i)].toStdString(),
                                     qm::test::BuildAvi(recipe));
        }
        qm::test::WriteFileBytes(temp / "4.avi", "not a video");
    }
};

} // namespace

TEST(ReadMergedTags, MergesInListOrderNamesTheUnreadAndKeepsEachReadWithItsStamp)
{
    Selection selection;
    CReelcapctrl tagCtrl;
    for (const int workers : {1, 8}) {
        qm::browser::SelectionRead read(tagCtrl, selection.folder, selection.names, workers);
        NoProgress progress;
        // Slices of no time at all still move on, a file each.
        int slices = 0;
        while (!read.Continue(0, progress)) {
            ++slices;
        }
        EXPECT_GE(slices, 3);
        const qm::browser::ReadTagsResult result = read.Result();
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.read, 4);
        EXPECT_EQ(result.tags,
                  (TagTexts{QStringLiteral(" "), {}, {}, QStringLiteral(" "), {}, {}}));
        ASSERT_EQ(result.unread.size(), 1);
        EXPECT_EQ(result.unread[0].name, QStringLiteral("4.avi"));
        EXPECT_FALSE(result.unread[0].error.isEmpty());
        ASSERT_EQ(read.Reads().size(), 4);
        CReelcapctrl fresh;
        for (int i = 0; i < 3; ++i) {
            fresh.FileName(selection.temp / selection.names[i].toStdString());
            EXPECT_EQ(read.Reads()[i].stamp, fresh.GetStamp()) << i;
        }
    }
}

TEST(ReadMergedTags, AStoppedReadIsTheIncompleteMergeOfTheFilesRead)
{
    Selection selection;
    CReelcapctrl tagCtrl;
    StopAfter stop(2);
    const qm::browser::ReadTagsResult result =
        qm::browser::ReadMergedTags(tagCtrl, selection.folder, selection.names, stop);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.read, 2);
    EXPECT_EQ(stop.positions, QList<int>({1, 2}));
    EXPECT_EQ(result.tags, (TagTexts{QStringLiteral(" "), {}, {}, QStringLiteral("x"), {}, {}}));
    EXPECT_TRUE(result.unread.isEmpty());
}
