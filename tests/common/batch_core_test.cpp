// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/batch_core.h"
#include "common/core/progress_sink.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

using namespace qm::common;

namespace {

struct RecordingProgress : ProgressSink
{
    QStringList calls;
    /// Asks to stop once this many positions were set (-1: never).
    int stopAfter = -1;
    void SetRange(int count) override { calls.append(QStringLiteral("range %1").arg(count)); }
    void SetText(const QString &text) override { calls.append(text); }
    void SetPosition(int position) override { calls.append(QStringLiteral("at %1").arg(position)); }
    bool CancelRequested() const override
    {
        return stopAfter >= 0 && calls.filter(QStringLiteral("at ")).size() >= stopAfter;
    }
};

QString Q(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

// New values: Title from the position, Comment the old Title when `keepOld` is set.
ValueMaker Maker(bool keepOld)
{
    return [keepOld](int position, const QString &, const OldTagSource &oldValue, QString &) {
        TagTexts tags;
        tags[0] = QStringLiteral("Clip %1").arg(position + 1);
        if (keepOld) {
            tags[3] = oldValue(0);
        }
        return std::optional<TagTexts>(tags);
    };
}

} // namespace

TEST(BatchCore, PlanReadsEachFileWithItsStampAndRefusesWhatCannotBeRead)
{
    qm::test::TempFolder folder;
    qm::test::AviRecipe recipe;
    recipe.info = {{"INAM", "Old"}};
    qm::test::WriteFileBytes(folder / "a.avi", qm::test::BuildAvi(recipe));
    qm::test::WriteFileBytes(folder / "text.avi", "not RIFF at all");
    CReelcapctrl tagCtrl;

    const BatchItem plain = PlanItem(tagCtrl, Q(folder / "a.avi"), 4, Maker(false));
    EXPECT_EQ(plain.newTags[0], QStringLiteral("Clip 5"));
    EXPECT_FALSE(plain.dependsOnOld);
    EXPECT_TRUE(plain.stamp.has_value());
    EXPECT_FALSE(CheckItem(plain).has_value());

    const BatchItem kept = PlanItem(tagCtrl, Q(folder / "a.avi"), 0, Maker(true));
    EXPECT_TRUE(kept.dependsOnOld);
    ASSERT_TRUE(kept.oldTags.has_value());
    EXPECT_EQ((*kept.oldTags)[0], QStringLiteral("Old"));
    EXPECT_EQ(kept.newTags[3], QStringLiteral("Old"));
    EXPECT_FALSE(CheckItem(kept).has_value());

    // A file whose tags cannot be read is refused before anything is written.
    const BatchItem unreadable = PlanItem(tagCtrl, Q(folder / "text.avi"), 1, Maker(false));
    EXPECT_FALSE(unreadable.readError.isEmpty());
    const std::optional<BatchResult> refusal = CheckItem(unreadable);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->outcome, BatchOutcome::Refused);
    EXPECT_EQ(refusal->reason, unreadable.readError);

    // So is a file for which no values could be worked out, with the maker's reason.
    const ValueMaker refuse = [](int, const QString &, const OldTagSource &, QString &reason) {
        reason = QStringLiteral("too long");
        return std::optional<TagTexts>();
    };
    const BatchItem declined = PlanItem(tagCtrl, Q(folder / "a.avi"), 2, refuse);
    EXPECT_EQ(CheckItem(declined),
              (BatchResult{declined.path, BatchOutcome::Refused, QStringLiteral("too long"), {}}));
}

TEST(BatchCore, ApplyGivesEveryFileItsOutcomeInOrder)
{
    qm::test::TempFolder folder;
    qm::test::AviRecipe recipe;
    recipe.info = {{"INAM", "Old"}};
    for (const char *name : {"a.avi", "same.avi"}) {
        qm::test::WriteFileBytes(folder / name, qm::test::BuildAvi(recipe));
    }
    qm::test::WriteFileBytes(folder / "text.avi", "not RIFF at all");
    CReelcapctrl tagCtrl;
    QList<BatchItem> items;
    for (const char *name : {"a.avi", "missing.avi", "text.avi", "same.avi"}) {
        items.append(PlanItem(tagCtrl, Q(folder / name), int(items.size()), Maker(true)));
    }
    items[3].newTags = *items[3].oldTags; // what the file already holds
    // As the preview hands them over: values only, nothing read and so no refusal yet.
    for (qsizetype i = 1; i <= 2; ++i) {
        items[i].refusal.clear();
        items[i].readError.clear();
    }

    RecordingProgress progress;
    const QList<BatchResult> results = ApplyBatch(items, tagCtrl, progress);
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(results[0].path, items[0].path);
    EXPECT_EQ(results[0].outcome, BatchOutcome::Written);
    EXPECT_TRUE(results[0].reason.isEmpty());
    EXPECT_TRUE(results[0].stamp.has_value()); // what our own write left
    EXPECT_EQ(results[1].outcome, BatchOutcome::Refused);
    EXPECT_EQ(results[2].outcome, BatchOutcome::Refused);
    EXPECT_FALSE(results[1].reason.isEmpty());
    EXPECT_EQ(results[3].outcome, BatchOutcome::Unchanged);
    EXPECT_EQ(qm::test::ReadFileBytes(folder / "text.avi"), "not RIFF at all");
    // Positions 0 to 3 of a range of 4: the bar never shows full before it closes.
    EXPECT_EQ(progress.calls.first(), QStringLiteral("range 4"));
    EXPECT_EQ(progress.calls.filter(QStringLiteral("at ")),
              (QStringList{QStringLiteral("at 0"), QStringLiteral("at 1"), QStringLiteral("at 2"),
                           QStringLiteral("at 3")}));
    EXPECT_EQ(progress.calls[1], QStringLiteral("Saving tags...\r\na.avi"));

    CReelcapctrl fresh;
    fresh.FileName(folder / "a.avi");
    EXPECT_EQ(fresh.GetTags()[0], u"Clip 1");
    EXPECT_EQ(fresh.GetTags()[3], u"Old");

    const BatchReport report = SummarizeBatch(results, items.size());
    EXPECT_EQ(report.written, 1);
    EXPECT_EQ(report.unchanged, 1);
    EXPECT_EQ(report.problems.size(), 2);
    EXPECT_EQ(report.notReached, 0);

    // Every value lands in its own field, though the component takes Comment last.
    items = {items[0]};
    items[0].stamp.reset();
    items[0].newTags = {QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("C"),
                        QStringLiteral("M"), QStringLiteral("K"), QString()};
    ApplyBatch(items, tagCtrl, progress);
    fresh.FileName(folder / "a.avi");
    EXPECT_EQ(fresh.GetTags().values,
              (std::array<std::u16string, 6>{u"T", u"A", u"C", u"M", u"K", u""}));
}

TEST(BatchCore, NoItemsGiveAnEmptyRange)
{
    CReelcapctrl tagCtrl;
    RecordingProgress progress;
    EXPECT_TRUE(ApplyBatch({}, tagCtrl, progress).isEmpty());
    EXPECT_EQ(progress.calls, QStringList{QStringLiteral("range 0")});
}

TEST(BatchCore, AStopRequestEndsTheBatchAfterTheFileInHand)
{
    qm::test::TempFolder folder;
    QList<BatchItem> items;
    CReelcapctrl tagCtrl;
    for (const char *name : {"a.avi", "b.avi", "c.avi"}) {
        qm::test::WriteFileBytes(folder / name, qm::test::BuildAvi(qm::test::AviRecipe()));
        items.append(PlanItem(tagCtrl, Q(folder / name), int(items.size()), Maker(false)));
    }
    const std::string untouched = qm::test::ReadFileBytes(folder / "c.avi");
    RecordingProgress progress;
    progress.stopAfter = 2;
    const QList<BatchResult> results = ApplyBatch(items, tagCtrl, progress);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[1].outcome, BatchOutcome::Written);
    EXPECT_EQ(qm::test::ReadFileBytes(folder / "c.avi"), untouched);
    EXPECT_EQ(SummarizeBatch(results, items.size()).notReached, 1);
}
