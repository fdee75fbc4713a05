// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/batch_engine.h"

#include "common/core/progress_sink.h"

#include <QHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace qm::common {
namespace {

using qm::tagstore::TagStamp;

TagStamp StampOf(quint64 inode, quint64 checksum = 0)
{
    return TagStamp{1, inode, 100, 0, checksum};
}

// A planned file; files with the same inode are one file under several names.
BatchItem Item(const QString &path, quint64 inode, int position)
{
    BatchItem item;
    item.path = path;
    item.position = position;
    item.stamp = StampOf(inode);
    return item;
}

// A step that does what `act` says and remembers each call.
class FakeStep final : public BatchStep
{
public:
    struct Call
    {
        QString path;
        std::optional<TagStamp> expected;
        bool wait = false;
    };

    bool Parallel() const override { return parallel; }
    StepDone Do(const BatchItem &item, const std::optional<TagStamp> &expected, bool wait) override
    {
        {
            const std::lock_guard lock(m_mutex);
            calls.push_back({item.path, expected, wait});
        }
        return act(item, expected, wait);
    }
    void Taken(const BatchItem &item, const BatchResult &) override { taken.append(item.path); }
    bool FollowsEarlierStep() const override { return follows; }
    std::optional<TagStamp> StampNow(const QString &path) override { return stampNow.value(path); }

    bool parallel = true;
    bool follows = false;
    std::function<StepDone(const BatchItem &, const std::optional<TagStamp> &, bool)> act;
    QHash<QString, TagStamp> stampNow;
    std::vector<Call> calls;
    QStringList taken;

private:
    std::mutex m_mutex;
};

StepDone Written(const BatchItem &item, quint64 checksum)
{
    return StepDone{
        BatchResult{item.path, BatchOutcome::Written, {}, StampOf(item.stamp->inode, checksum)}};
}

QStringList PathsOf(const QList<BatchResult> &results)
{
    QStringList paths;
    for (const BatchResult &result : results) {
        paths.append(result.path);
    }
    return paths;
}

// Steps that end in any order, and some that find their file held by another program of ours,
// still give their results in item order, told once each as the step ends; no item is begun
// further ahead of the results than the window allows, nor more at once than the writers.
TEST(BatchEngineTest, StepsEndInAnyOrderWithinTheWindowAndResultsComeInOrder)
{
    struct Case
    {
        int writers;
        int window;
    };
    for (const Case c : {Case{1, 64}, Case{3, 3}, Case{4, 6}, Case{8, 64}}) {
        QList<BatchItem> items;
        for (int i = 0; i < 40; ++i) {
            items.append(Item(QStringLiteral("/v/%1.avi").arg(i), quint64(i + 1), i));
        }
        std::atomic<int> taken = 0;
        std::atomic<int> running = 0;
        std::atomic<int> mostRunning = 0;
        std::atomic<qsizetype> furthestAhead = 0;
        FakeStep step;
        step.act = [&](const BatchItem &item, const std::optional<TagStamp> &, bool wait) {
            // A file held elsewhere is done again in the batch's own thread, beside the writers.
            const int now = wait ? 0 : ++running;
            mostRunning = std::max(mostRunning.load(), now);
            furthestAhead = std::max<qsizetype>(furthestAhead.load(), item.position - taken);
            std::this_thread::sleep_for(std::chrono::milliseconds((item.position * 7) % 4));
            running -= wait ? 0 : 1;
            if (item.position % 5 == 2 && !wait) {
                return StepDone{{}, true}; // held elsewhere: done again at its turn
            }
            return Written(item, 1);
        };
        QHash<qsizetype, int> told;
        std::mutex toldMutex;
        BatchOptions options;
        options.writers = c.writers;
        options.window = c.window;
        options.onWriteEnded = [&](qsizetype index, const BatchResult &) {
            const std::lock_guard lock(toldMutex);
            ++told[index];
        };
        NoProgress progress;
        const QList<BatchResult> results = RunBatch(
            items, step, progress, [&](qsizetype, const BatchResult &) { ++taken; }, options);

        QStringList paths;
        for (const BatchItem &item : items) {
            paths.append(item.path);
        }
        EXPECT_EQ(PathsOf(results), paths) << c.writers;
        EXPECT_EQ(step.taken, paths) << c.writers;
        for (const BatchResult &result : results) {
            EXPECT_EQ(result.outcome, BatchOutcome::Written) << result.path.toStdString();
        }
        EXPECT_EQ(told.size(), items.size()) << c.writers;
        EXPECT_TRUE(std::all_of(told.cbegin(), told.cend(), [](int n) { return n == 1; }));
        EXPECT_LE(mostRunning.load(), c.writers);
        EXPECT_LT(furthestAhead.load(), std::max(c.writers > 1 ? c.window : 1, c.writers));
        const auto retried = std::count_if(step.calls.cbegin(), step.calls.cend(),
                                           [](const FakeStep::Call &call) { return call.wait; });
        EXPECT_EQ(retried, c.writers > 1 ? 8 : 40) << c.writers; // alone, each waits
    }
}

// A file named again is done after its earlier step, checked against what that step left
// (or, when it was not done, against the file as it is now) by a step that works from the
// file as it is, and against its own stamp by one that does not. Under another name (a link)
// it is done once: the later name is Unchanged, or refused naming the first when that failed.
TEST(BatchEngineTest, AFileNamedAgainFollowsItsEarlierStepAndALinkIsDoneOnce)
{
    struct Case
    {
        const char *name;
        bool follows;
        bool firstFails;
    };
    for (const Case c : {Case{"follows", true, false}, Case{"follows, fails", true, true},
                         Case{"own stamp", false, false}}) {
        SCOPED_TRACE(c.name);
        const QList<BatchItem> items = {
            Item(QStringLiteral("/v/a.avi"), 1, 0), Item(QStringLiteral("/v/link-a.avi"), 1, 1),
            Item(QStringLiteral("/v/b.avi"), 2, 2), Item(QStringLiteral("/v/b.avi"), 2, 3)};
        FakeStep step;
        step.follows = c.follows;
        step.stampNow.insert(QStringLiteral("/v/b.avi"), StampOf(2, 77));
        std::atomic<int> bCalls = 0;
        step.act = [&](const BatchItem &item, const std::optional<TagStamp> &, bool) {
            const bool fail = c.firstFails && (item.path.endsWith(QStringLiteral("/a.avi")) ||
                                               (item.position == 2 && bCalls++ == 0));
            if (fail) {
                return StepDone{
                    BatchResult{item.path, BatchOutcome::Failed, QStringLiteral("disk full"), {}}};
            }
            return Written(item, 10 + quint64(item.position));
        };
        BatchOptions options;
        options.writers = 4;
        NoProgress progress;
        const QList<BatchResult> results = RunBatch(items, step, progress, {}, options);

        ASSERT_EQ(results.size(), 4);
        // The link is never handed to the step.
        ASSERT_EQ(step.calls.size(), 3U);
        EXPECT_EQ(step.calls[0].path, QStringLiteral("/v/a.avi"));
        if (c.firstFails) {
            EXPECT_EQ(results[1].outcome, BatchOutcome::Refused);
            EXPECT_TRUE(results[1].reason.contains(QStringLiteral("\"a.avi\"")));
            EXPECT_TRUE(results[1].reason.contains(QStringLiteral("disk full")));
        } else {
            EXPECT_EQ(results[1].outcome, BatchOutcome::Unchanged);
            EXPECT_EQ(results[1].stamp, results[0].stamp);
        }
        const std::optional<TagStamp> secondB = step.calls[2].expected;
        if (!c.follows) {
            EXPECT_EQ(secondB, StampOf(2));
        } else if (c.firstFails) {
            EXPECT_EQ(secondB, StampOf(2, 77)); // as it is now
        } else {
            EXPECT_EQ(secondB, StampOf(2, 12)); // as the first step of it left it
        }
    }
}

// A progress that asks to stop once the result at `stopAt` is in.
class StopAt : public ProgressSink
{
public:
    explicit StopAt(int at) : m_at(at) {}
    void SetRange(int) override {}
    void SetText(const QString &) override {}
    void SetPosition(int position) override { m_stop = m_stop || position >= m_at; }
    bool CancelRequested() const override { return m_stop; }

private:
    int m_at;
    bool m_stop = false;
};

// A stop begins no further file: the files in hand are finished and reported, in order, and
// none after them is handed to the step.
TEST(BatchEngineTest, AStopBeginsNoFurtherFile)
{
    for (const int writers : {1, 4}) {
        QList<BatchItem> items;
        for (int i = 0; i < 30; ++i) {
            items.append(Item(QStringLiteral("/v/%1.avi").arg(i), quint64(i + 1), i));
        }
        FakeStep step;
        step.act = [](const BatchItem &item, const std::optional<TagStamp> &, bool) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return Written(item, 1);
        };
        BatchOptions options;
        options.writers = writers;
        options.window = 4;
        StopAt progress(5);
        const QList<BatchResult> results = RunBatch(items, step, progress, {}, options);
        ASSERT_GE(results.size(), 6) << writers;
        EXPECT_LE(results.size(), writers == 1 ? 6 : 6 + 4) << writers;
        EXPECT_EQ(step.calls.size(), std::size_t(results.size())) << writers;
        for (qsizetype i = 0; i < results.size(); ++i) {
            EXPECT_EQ(results[i].path, items[i].path);
            EXPECT_EQ(results[i].outcome, BatchOutcome::Written);
        }
    }
}

} // namespace
} // namespace qm::common
