// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/batch_engine.h"

#include "common/core/platform_sync.h"
#include "common/core/progress_sink.h"
#include "common/core/status_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace qm::common {

namespace {

using qm::tagstore::TagStamp;

bool IsDone(const BatchResult &result)
{
    return result.outcome == BatchOutcome::Written || result.outcome == BatchOutcome::Unchanged;
}

// The file an item names: the device and inode its read saw, else its name. A file named
// twice, also through a link, is one file.
QString FileKey(const BatchItem &item)
{
    return item.stamp ? QStringLiteral("%1:%2").arg(item.stamp->device).arg(item.stamp->inode)
                      : item.path;
}

// The result of `item`, another name of the file that `first` named earlier in the batch and
// whose step gave `earlier`.
BatchResult LinkResult(const BatchItem &item, const QString &first, const BatchResult &earlier)
{
    if (IsDone(earlier) && earlier.stamp) {
        return BatchResult{item.path, BatchOutcome::Unchanged, {}, earlier.stamp};
    }
    return BatchResult{item.path,
                       BatchOutcome::Refused,
                       QCoreApplication::translate("BatchCore",
                                                   "It is another name of \"%1\", which this "
                                                   "batch did not write: %2")
                           .arg(QFileInfo(first).fileName(), earlier.reason),
                       {}};
}

// What a step given up for a stop before it began leaves: the file untouched.
StepDone Stopped(const BatchItem &item)
{
    const qm::tagstore::TagStatus status = qm::tagstore::TagStatus::Stopped;
    return StepDone{BatchResult{item.path,
                                BatchOutcome::Refused,
                                ReasonText(status, qm::tagstore::TagDetail::None),
                                {},
                                true}};
}

// Threads that do the items handed to them, each in the order it was handed, and keep the
// results until they are taken. Destroying it waits for the steps in hand; those not begun
// are dropped.
class Writers
{
public:
    Writers(int count, BatchStep &step, const BatchOptions &options)
        : m_step(step), m_onWriteEnded(options.onWriteEnded), m_halt(options.haltWriters)
    {
        for (int i = 0; i < count; ++i) {
            m_threads.emplace_back([this] {
                KeepStopSignalsAway();
                Work();
            });
        }
    }
    ~Writers()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread &thread : m_threads) {
            thread.join();
        }
    }
    Writers(const Writers &) = delete;
    Writers &operator=(const Writers &) = delete;

    /// Does `item` unless another writer or reader of ours holds it (then its result is busy,
    /// for the caller to do it, waiting for the file, when its turn comes).
    void Hand(qsizetype index, const BatchItem &item, const std::optional<TagStamp> &expected)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_jobs.push_back(Job{index, &item, expected});
        }
        m_changed.notify_one();
    }

    /// Takes back the items handed out but not yet begun by a writer; returns the first of
    /// them (every later one handed out is among them), or -1 when there are none.
    qsizetype TakeBackWaiting()
    {
        const std::lock_guard lock(m_mutex);
        const qsizetype first = m_jobs.empty() ? -1 : m_jobs.front().index;
        m_jobs.clear();
        return first;
    }

    /// What became of an item handed out.
    struct Done
    {
        StepDone done;
        /// The stamp it was handed with.
        std::optional<TagStamp> expected;
        /// False when the writers were halted before it: neither it nor any item handed out
        /// after it was begun.
        bool begun = true;
    };

    /// What became of item `index`, once it is done; while waiting, `stopAsked` is called
    /// every few milliseconds (so that a progress window keeps answering).
    Done Take(qsizetype index, const std::function<void()> &stopAsked)
    {
        std::unique_lock lock(m_mutex);
        while (!m_done.contains(index)) {
            m_changed.wait_for(lock, std::chrono::milliseconds(20));
            if (!m_done.contains(index)) {
                lock.unlock();
                stopAsked();
                lock.lock();
            }
        }
        return m_done.take(index);
    }

private:
    struct Job
    {
        qsizetype index = 0;
        const BatchItem *item = nullptr;
        std::optional<TagStamp> expected;
    };

    void Work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop) {
                return;
            }
            const Job job = m_jobs.front();
            m_jobs.pop_front();
            if (m_halt && m_halt()) {
                // Once halted, every later job is given up too: those begun come before.
                m_done.insert(job.index, Done{Stopped(*job.item), job.expected, false});
                m_changed.notify_all();
                continue;
            }
            lock.unlock();
            Done done{m_step.Do(*job.item, job.expected, false), job.expected};
            if (m_onWriteEnded && !done.done.busy) {
                m_onWriteEnded(job.index, done.done.result);
            }
            lock.lock();
            m_done.insert(job.index, done);
            m_changed.notify_all();
        }
    }

    BatchStep &m_step;
    const ResultSink &m_onWriteEnded;
    const std::function<bool()> &m_halt;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    QHash<qsizetype, Done> m_done;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

// One run of RunBatch(): begins the items up to the window ahead of the results, then takes
// the results in order.
class Engine
{
public:
    Engine(const QList<BatchItem> &items, BatchStep &step, ProgressSink &progress,
           const ResultSink &onResult, const BatchOptions &options)
        : m_items(items), m_step(step), m_progress(progress), m_onResult(onResult),
          m_options(options), m_counted(static_cast<bool>(options.progressText))
    {}

    QList<BatchResult> Run()
    {
        StartWriters();
        m_progress.SetRange(static_cast<int>(m_items.size()));
        if (m_counted) {
            m_progress.SetText(ProgressHeading(m_options, 0, m_items.size()));
        }
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            BeginAhead(i);
            if (m_writers && (m_stop || m_progress.CancelRequested())) {
                // A stop begins no further file: those no writer has begun yet are not
                // reached.
                m_stop = true;
                if (const qsizetype first = m_writers->TakeBackWaiting(); first >= 0) {
                    m_begun = first;
                }
            }
            if (i == m_begun) {
                break; // stopped before this item was begun
            }
            if (m_refused.contains(i)) {
                Report(i, m_refused.take(i), false);
                continue;
            }
            if (!TakeDone(i)) {
                break;
            }
        }
        m_writers.reset();
        return m_results;
    }

private:
    void StartWriters()
    {
        bool allStamped = true;
        for (const BatchItem &item : m_items) {
            ++m_turnsLeft[FileKey(item)];
            allStamped = allStamped && (item.stamp.has_value() || CheckItem(item).has_value());
        }
        // Files without a stamp are known only by their names, which may name one file twice.
        const int count =
            m_step.Parallel() && allStamped
                ? static_cast<int>(std::min<qsizetype>(m_options.writers, m_items.size()))
                : 1;
        if (count > 1) {
            m_writers.emplace(count, m_step, m_options);
        }
        m_window = count > 1 ? std::max(m_options.window, count) : 1;
    }

    // Begins the items after the last one begun, while the window ahead of item `i` allows.
    void BeginAhead(qsizetype i)
    {
        while (!m_stop && m_begun < m_items.size() && m_begun - i < m_window) {
            if (m_progress.CancelRequested()) {
                m_stop = true;
                return;
            }
            const BatchItem &item = m_items[m_begun];
            const QString key = FileKey(item);
            if (m_inHand.contains(key)) {
                return; // begun once this file's earlier step is done
            }
            if (!m_counted) {
                m_progress.SetText(ProgressHeading(m_options, m_begun + 1, m_items.size()) +
                                   QStringLiteral("\r\n") + QFileInfo(item.path).fileName());
            }
            Begin(item, key);
            ++m_begun;
        }
    }

    void Begin(const BatchItem &item, const QString &key)
    {
        const QString first = m_firstName.value(key, item.path);
        m_firstName.insert(key, first);
        if (const std::optional<BatchResult> refusal = CheckItem(item)) {
            m_refused.insert(m_begun, *refusal);
            if (first == item.path && !m_firstResult.contains(key)) {
                m_firstResult.insert(key, *refusal);
            }
            return;
        }
        if (first != item.path) {
            // Another name (a link) of a file this batch did: done once, under the first
            // name; its earlier step is done by now.
            m_refused.insert(m_begun, LinkResult(item, first, m_firstResult.value(key)));
            return;
        }
        const auto left = m_leftByBatch.constFind(key);
        const std::optional<TagStamp> expected =
            left != m_leftByBatch.constEnd() ? std::optional(*left) : item.stamp;
        m_inHand.insert(key);
        m_expected.insert(m_begun, expected);
        if (m_writers) {
            m_writers->Hand(m_begun, item, expected);
        } else {
            m_doneHere.insert(m_begun, m_step.Do(item, expected, true));
        }
    }

    // Takes in what became of item `i`; false when the batch ends before it.
    bool TakeDone(qsizetype i)
    {
        const BatchItem &item = m_items[i];
        const std::optional<TagStamp> expected = m_expected.take(i);
        // Whether the result was told as the step ended, in a writer.
        bool told = false;
        StepDone done;
        if (m_writers) {
            Writers::Done taken =
                m_writers->Take(i, [this] { m_stop = m_stop || m_progress.CancelRequested(); });
            if (!taken.begun) {
                return false; // halted: this file and those after it are not reached
            }
            done = std::move(taken.done);
            told = !done.busy;
            if (done.busy) {
                // Another of our programs holds the file: done here at its turn, waiting for
                // it as a batch of one file at a time would (a stop cuts the wait short),
                // unless a stop came first.
                m_stop = m_stop || m_progress.CancelRequested();
                done = m_stop ? Stopped(item) : m_step.Do(item, expected, true);
            }
        } else {
            done = m_doneHere.take(i);
        }
        const QString key = FileKey(item);
        m_inHand.remove(key);
        m_step.Taken(item, done.result);
        if (done.result.stopped && m_begun == i + 1) {
            return false; // stopped while waiting for the file: not reached, not done
        }
        // A stop while waiting, with later files already begun, leaves this one undone: it
        // is reported as not reached, and the later ones as they went.
        m_stop = m_stop || done.result.stopped;
        m_firstResult.insert(key, done.result);
        Report(i, done.result, told);
        if (m_step.FollowsEarlierStep() && --m_turnsLeft[key] > 0) {
            // A file done here is checked next time against what this step left, without
            // reading it again; otherwise against how it is now.
            const std::optional<TagStamp> stamp =
                IsDone(done.result) ? done.result.stamp : m_step.StampNow(item.path);
            if (stamp) {
                m_leftByBatch.insert(key, *stamp);
            }
        }
        return true;
    }

    void Report(qsizetype i, const BatchResult &result, bool told)
    {
        m_results.append(result);
        if (m_options.onWriteEnded && !told) {
            m_options.onWriteEnded(i, result);
        }
        if (m_onResult) {
            m_onResult(i, result);
        }
        if (m_counted) {
            // Several files are begun ahead of their results, so naming each as it is
            // begun would run ahead.
            m_progress.SetText(ProgressHeading(m_options, i + 1, m_items.size()) +
                               QStringLiteral("\r\n") + QFileInfo(m_items[i].path).fileName());
        }
        m_progress.SetPosition(static_cast<int>(i));
    }

    const QList<BatchItem> &m_items;
    BatchStep &m_step;
    ProgressSink &m_progress;
    const ResultSink &m_onResult;
    const BatchOptions &m_options;
    const bool m_counted;
    std::optional<Writers> m_writers;
    qsizetype m_window = 1;
    QList<BatchResult> m_results;
    QHash<QString, int> m_turnsLeft;
    // The stamps this batch's own steps left, for files named again later.
    QHash<QString, TagStamp> m_leftByBatch;
    // Files in hand, which an item naming them again waits for.
    QSet<QString> m_inHand;
    // What each item in hand must still match.
    QHash<qsizetype, std::optional<TagStamp>> m_expected;
    // Results of items that need no step, ahead of their turn.
    QHash<qsizetype, BatchResult> m_refused;
    // Steps done in this thread (one writer), ahead of their turn.
    QHash<qsizetype, StepDone> m_doneHere;
    // Each file's first name in the batch and, once its step is done, its result.
    QHash<QString, QString> m_firstName;
    QHash<QString, BatchResult> m_firstResult;
    bool m_stop = false;
    qsizetype m_begun = 0;
};

} // namespace

void BatchStep::Taken(const BatchItem &, const BatchResult &)
{}

bool BatchStep::FollowsEarlierStep() const
{
    return false;
}

std::optional<qm::tagstore::TagStamp> BatchStep::StampNow(const QString &)
{
    return std::nullopt;
}

QList<BatchResult> RunBatch(const QList<BatchItem> &items, BatchStep &step, ProgressSink &progress,
                            const ResultSink &onResult, const BatchOptions &options)
{
    return Engine(items, step, progress, onResult, options).Run();
}

} // namespace qm::common
