// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/batch_core.h"
#include "common/core/progress_sink.h"
#include "common/core/tag_write_step.h"
#include "tagstore/avi_reader.h"
#include "tagstore/info/info_names.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/slow_file_ops.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

// The item maker gets every item as read, in file order; items that would keep the value a
// read shows (the last of an id) are left out, so their bytes stay; a refusal refuses the file.
TEST(BatchCore, PlanWorksOutItemsAndLeavesOutThoseThatKeepTheirValue)
{
    using qm::tagstore::ItemText;
    qm::test::TempFolder folder;
    qm::test::AviRecipe recipe;
    recipe.info = {
        {"INAM", "Old"}, {"ICRD", "2020"}, {"IKEY", "a"}, {"ISRC", "tape"}, {"IKEY", "b"}};
    qm::test::WriteFileBytes(folder / "a.avi", qm::test::BuildAvi(recipe));
    CReelcapctrl tagCtrl;
    const auto id = [](const char *name) { return *qm::tagstore::InfoIdByName(name); };
    std::vector<ItemText> seen;
    const ItemMaker maker = [&](int, const QString &, const std::vector<ItemText> &old, QString &) {
        seen = old;
        return std::optional(std::vector<ItemText>{
            {id("ICRD"), u"2024"}, // changed
            {id("IKEY"), u"b"},    // the value a read shows: left out
            {id("IKEY"), u"c"},    // changed (the last of an id counts)
            {id("ISRC"), u""},     // removed
            {id("IENG"), u""},     // none to remove: left out
            {id("ITCH"), u"Bo"},   // new
        });
    };
    BatchItem item = PlanItem(tagCtrl, Q(folder / "a.avi"), 0, Maker(false), maker);
    EXPECT_EQ(seen, (std::vector<ItemText>{{id("INAM"), u"Old"},
                                           {id("ICRD"), u"2020"},
                                           {id("IKEY"), u"a"},
                                           {id("ISRC"), u"tape"},
                                           {id("IKEY"), u"b"}}));
    const std::vector<ItemText> changed{
        {id("ICRD"), u"2024"}, {id("IKEY"), u"c"}, {id("ISRC"), u""}, {id("ITCH"), u"Bo"}};
    EXPECT_EQ(item.newItems, changed);
    EXPECT_FALSE(CheckItem(item).has_value());
    // What the step hands the tag store: the planned values, items and recoding.
    item.recode = true;
    EXPECT_EQ(PlannedEdit(item), (qm::tagstore::InfoEdit{ToTagSet(item.newTags), changed, true}));

    const ItemMaker refuse = [](int, const QString &, const std::vector<ItemText> &,
                                QString &reason) {
        reason = QStringLiteral("too long");
        return std::optional<std::vector<ItemText>>();
    };
    const BatchItem declined = PlanItem(tagCtrl, Q(folder / "a.avi"), 0, Maker(false), refuse);
    EXPECT_EQ(declined.refusal, QStringLiteral("too long"));
    EXPECT_TRUE(declined.newItems.empty());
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
    // One file at a time: the stop falls between two files.
    const QList<BatchResult> results = ApplyBatch(items, tagCtrl, progress, {}, {}, {1});
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[1].outcome, BatchOutcome::Written);
    EXPECT_EQ(qm::test::ReadFileBytes(folder / "c.avi"), untouched);
    EXPECT_EQ(SummarizeBatch(results, items.size()).notReached, 1);
}

namespace {

// Small files a.avi, b.avi, ... in `folder`, planned with Maker(true).
QList<BatchItem> PlanClips(const qm::test::TempFolder &folder, CReelcapctrl &tagCtrl, int count)
{
    qm::test::AviRecipe recipe;
    recipe.info = {{"INAM", "Old"}};
    recipe.junkAfterInfo = 400;
    QList<BatchItem> items;
    for (int i = 0; i < count; ++i) {
        const std::string name = std::string(1, char('a' + i)) + ".avi";
        qm::test::WriteFileBytes(folder / name, qm::test::BuildAvi(recipe));
        items.append(PlanItem(tagCtrl, Q(folder / name), i, Maker(true)));
    }
    return items;
}

QString TitleOf(const std::filesystem::path &path)
{
    const qm::tagstore::ReadResult read =
        qm::tagstore::ReadAviTags(qm::tagstore::SystemFileOps(), path);
    return QString::fromStdU16String(read.tags[qm::tagstore::Field::Title]);
}

} // namespace

// Several files written at once: results and progress still in item order, a file named
// twice is written the second time over what the first write left, and a stop lets the files
// in hand finish and begins no other.
TEST(BatchCore, FilesWrittenSideBySideKeepTheirOrderAndAStopEndsAfterThoseInHand)
{
    qm::test::TempFolder folder;
    CReelcapctrl tagCtrl;
    QList<BatchItem> items = PlanClips(folder, tagCtrl, 5);
    items.insert(3, items[0]); // a.avi again, with the stamp of the first read
    items[3].position = 3;
    RecordingProgress progress;
    const QList<BatchResult> results =
        ApplyBatch(items, tagCtrl, progress, Maker(true), {}, BatchOptions{4, 8});
    ASSERT_EQ(results.size(), 6);
    for (qsizetype i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].path, items[i].path);
        EXPECT_EQ(results[i].outcome, BatchOutcome::Written) << results[i].reason.toStdString();
    }
    EXPECT_EQ(progress.calls.filter(QStringLiteral("at ")).size(), 6);
    EXPECT_EQ(progress.calls.filter(QStringLiteral("at ")).last(), QStringLiteral("at 5"));
    // The second write of a.avi worked its values out from what the first one wrote.
    CReelcapctrl fresh;
    fresh.FileName(folder / "a.avi");
    EXPECT_EQ(fresh.GetTags()[0], u"Clip 4");
    EXPECT_EQ(fresh.GetTags()[3], u"Clip 1");

    qm::test::TempFolder other;
    const QList<BatchItem> more = PlanClips(other, tagCtrl, 6);
    RecordingProgress stopping;
    stopping.stopAfter = 1;
    const QList<BatchResult> stopped =
        ApplyBatch(more, tagCtrl, stopping, {}, {}, BatchOptions{2, 2});
    ASSERT_EQ(stopped.size(), 2);
    EXPECT_EQ(stopped[1].outcome, BatchOutcome::Written);
    for (const char *name : {"c.avi", "d.avi", "e.avi", "f.avi"}) {
        EXPECT_EQ(TitleOf(other / name), QStringLiteral("Old")) << name;
    }
    EXPECT_EQ(SummarizeBatch(stopped, more.size()).notReached, 4);

    // Slow flushes keep files waiting for a writer: a stop takes them back unwritten.
    qm::test::TempFolder slow;
    qm::test::SlowFileOps slowOps(qm::tagstore::SystemFileOps(),
                                  {.flushDelay = std::chrono::milliseconds(50)});
    CReelcapctrl slowCtrl(slowOps);
    const QList<BatchItem> waiting = PlanClips(slow, slowCtrl, 6);
    RecordingProgress stopsSoon;
    stopsSoon.stopAfter = 1;
    const QList<BatchResult> taken =
        ApplyBatch(waiting, slowCtrl, stopsSoon, {}, {}, BatchOptions{2, 6});
    ASSERT_LE(taken.size(), 4);
    for (qsizetype i = 0; i < waiting.size(); ++i) {
        const char name[] = {char('a' + i), '.', 'a', 'v', 'i', '\0'};
        if (i < taken.size()) {
            EXPECT_EQ(taken[i].outcome, BatchOutcome::Written) << name;
        } else {
            EXPECT_EQ(TitleOf(slow / name), QStringLiteral("Old")) << name;
        }
    }
}

// A file another of our programs holds is come back to at its turn; the files after it are
// written meanwhile.
TEST(BatchCore, AFileHeldElsewhereDoesNotHoldUpTheOthers)
{
    qm::test::TempFolder folder;
    CReelcapctrl tagCtrl;
    const QList<BatchItem> items = PlanClips(folder, tagCtrl, 4);
    const int held = ::open((folder / "a.avi").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);
    // The writers say when each write ends; reading b and d here instead would take their
    // locks, and a writer meeting such a lock leaves that file for its turn too.
    std::atomic<int> othersWritten = 0;
    BatchOptions options;
    options.onWriteEnded = [&othersWritten](qsizetype index, const BatchResult &result) {
        if (index > 0 && result.outcome == BatchOutcome::Written) {
            ++othersWritten;
        }
    };
    std::atomic<bool> othersFirst = false;
    std::thread release([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && !othersFirst) {
            othersFirst = othersWritten == 3;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(held);
    });
    RecordingProgress progress;
    const QList<BatchResult> results = ApplyBatch(items, tagCtrl, progress, {}, {}, options);
    release.join();
    EXPECT_TRUE(othersFirst);
    ASSERT_EQ(results.size(), 4);
    for (const BatchResult &result : results) {
        EXPECT_EQ(result.outcome, BatchOutcome::Written) << result.reason.toStdString();
    }
    EXPECT_EQ(TitleOf(folder / "a.avi"), QStringLiteral("Clip 1"));
}
