// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/batch_core.h"

#include "common/core/platform_sync.h"
#include "common/core/progress_sink.h"
#include "common/core/status_text.h"
#include "tagstore/avi_writer.h"
#include "tagstore/reelcap_ctrl.h"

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

using qm::tagstore::TagStatus;

BatchOutcome OutcomeOf(bool written, TagStatus status)
{
    if (written) {
        return status == TagStatus::NothingToChange ? BatchOutcome::Unchanged
                                                    : BatchOutcome::Written;
    }
    if (status == TagStatus::ChangedSinceRead || status == TagStatus::ChangedMeanwhile) {
        return BatchOutcome::ChangedSinceRead;
    }
    return qm::tagstore::FileWasChanged(status) ? BatchOutcome::Failed : BatchOutcome::Refused;
}

// The file an item names: the device and inode its read saw, else its name. A file named
// twice, also through a link, is one file.
QString FileKey(const BatchItem &item)
{
    return item.stamp ? QStringLiteral("%1:%2").arg(item.stamp->device).arg(item.stamp->inode)
                      : item.path;
}

// Writes one item through the tag store's own functions, so that it may run in any thread;
// `stamp` is what the file must still match. The caller takes the result in with
// CReelcapctrl::AdoptWrite().
qm::tagstore::WriteResult WriteItem(const BatchItem &item, qm::tagstore::FileOps &ops,
                                    const qm::tagstore::WriteOptions &options,
                                    const ValueMaker &remake, std::mutex &makeMutex)
{
    const std::filesystem::path path = ToStdPath(item.path);
    if (item.restoreItems) {
        // CheckItem refuses a restore without a stamp.
        return qm::tagstore::RestoreAviInfo(ops, path, *item.restoreItems, item.restoreCset,
                                            options);
    }
    if (remake) {
        // Read, worked out and written under one lock: no other writer of ours comes between.
        const qm::tagstore::TagUpdate update = [&](const qm::tagstore::TagSet &old,
                                                   std::string &reason) {
            const TagTexts olds = FromTagSet(old);
            QString why;
            std::optional<TagTexts> values;
            {
                const std::lock_guard lock(makeMutex);
                values = remake(
                    item.position, item.path,
                    [&olds](int field) { return olds[static_cast<std::size_t>(field)]; }, why);
            }
            if (!values) {
                reason = why.toStdString();
                return std::optional<qm::tagstore::TagSet>();
            }
            return std::optional<qm::tagstore::TagSet>(ToTagSet(*values));
        };
        return qm::tagstore::UpdateAviTags(ops, path, update, options);
    }
    return qm::tagstore::WriteAviTags(ops, path, ToTagSet(item.newTags), options);
}

// The result of `item`'s write as a batch reports it; in any thread.
BatchResult ResultOf(const BatchItem &item, const qm::tagstore::WriteResult &write)
{
    const bool written = qm::tagstore::Succeeded(write.status);
    const BatchOutcome outcome = OutcomeOf(written, write.status);
    const bool done = outcome == BatchOutcome::Written || outcome == BatchOutcome::Unchanged;
    return BatchResult{item.path, outcome,
                       done ? QString() : ReasonText(write.status, write.detail, write.note),
                       done ? std::optional(write.stamp) : std::nullopt,
                       write.status == qm::tagstore::TagStatus::Stopped};
}

// The result of `item`, another name of the file that `first` named earlier in the batch and
// whose write gave `earlier`.
BatchResult LinkResult(const BatchItem &item, const QString &first, const BatchResult &earlier)
{
    const bool done =
        earlier.outcome == BatchOutcome::Written || earlier.outcome == BatchOutcome::Unchanged;
    if (done && earlier.stamp) {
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

// What a write given up for a stop before it began leaves: the file untouched.
qm::tagstore::WriteResult StoppedWrite()
{
    qm::tagstore::WriteResult result;
    result.status = qm::tagstore::TagStatus::Stopped;
    return result;
}

// Threads that write the items handed to them, each in the order it was handed, and keep the
// results until they are taken. Destroying it waits for the writes in hand; those not begun
// are dropped.
class Writers
{
public:
    Writers(int count, qm::tagstore::FileOps &ops, const ValueMaker &remake, std::mutex &makeMutex,
            const BatchOptions &options)
        : m_ops(ops), m_remake(remake), m_makeMutex(makeMutex),
          m_onWriteEnded(options.onWriteEnded), m_halt(options.haltWriters)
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

    /// Writes `item` unless another writer or reader of ours holds it (then its result is
    /// busy, for the caller to write it, waiting for the file, when its turn comes).
    void Hand(qsizetype index, const BatchItem &item, qm::tagstore::WriteOptions options)
    {
        options.waitForLock = false;
        {
            const std::lock_guard lock(m_mutex);
            m_jobs.push_back(Job{index, &item, std::move(options)});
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

    /// What became of a write handed out.
    struct Done
    {
        qm::tagstore::WriteResult result;
        /// The options it was handed with, waiting for the file's lock as a lone write does.
        qm::tagstore::WriteOptions options;
        /// False when the writers were halted before it: neither it nor any file handed out
        /// after it was begun.
        bool begun = true;
    };

    /// What became of item `index`, once it is written; while waiting, `stopAsked` is called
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
        qm::tagstore::WriteOptions options;
    };

    void Work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop) {
                return;
            }
            const Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            if (m_halt && m_halt()) {
                // Once halted, every later job is given up too: those begun come before.
                m_done.insert(job.index, Done{StoppedWrite(), job.options, false});
                m_changed.notify_all();
                continue;
            }
            lock.unlock();
            Done done{WriteItem(*job.item, m_ops, job.options, m_remake, m_makeMutex), job.options};
            done.options.waitForLock = true;
            if (m_onWriteEnded && !done.result.busy) {
                m_onWriteEnded(job.index, ResultOf(*job.item, done.result));
            }
            lock.lock();
            m_done.insert(job.index, std::move(done));
            m_changed.notify_all();
        }
    }

    qm::tagstore::FileOps &m_ops;
    const ValueMaker &m_remake;
    std::mutex &m_makeMutex;
    const ResultSink &m_onWriteEnded;
    const std::function<bool()> &m_halt;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    QHash<qsizetype, Done> m_done;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace

BatchItem PlanItem(CReelcapctrl &tagCtrl, const QString &path, int position,
                   const ValueMaker &makeValues)
{
    return PlanItem(ReadFile(tagCtrl, path), path, position, makeValues);
}

BatchItem PlanItem(const FileRead &read, const QString &path, int position,
                   const ValueMaker &makeValues)
{
    BatchItem item;
    item.path = path;
    item.position = position;
    item.oldTags = read.tags;
    item.readError = read.error;
    if (!item.oldTags) {
        // A file whose tags cannot be read is not written: its kept fields would be lost.
        item.refusal = item.readError;
        return item;
    }
    item.stamp = read.Stamp();
    item.read = read.result;
    const TagTexts &olds = *item.oldTags;
    const OldTagSource oldValue = [&item, &olds](int field) {
        item.dependsOnOld = true;
        return field >= 0 && field < qm::tagstore::kFieldCount
                   ? olds[static_cast<std::size_t>(field)]
                   : QString();
    };
    if (const std::optional<TagTexts> values = makeValues(position, path, oldValue, item.refusal)) {
        item.newTags = *values;
    }
    return item;
}

std::optional<BatchResult> CheckItem(const BatchItem &item)
{
    if (!item.refusal.isEmpty()) {
        return BatchResult{item.path, BatchOutcome::Refused, item.refusal, {}};
    }
    if (item.dependsOnOld && !item.readError.isEmpty()) {
        return BatchResult{item.path, BatchOutcome::Refused, item.readError, {}};
    }
    if (item.restoreItems && !item.stamp) {
        // Old tags go back only over the write they take back.
        return BatchResult{
            item.path,
            BatchOutcome::Refused,
            QCoreApplication::translate("BatchCore", "It is not known what the file holds now."),
            {}};
    }
    return std::nullopt;
}

QString ProgressHeading(const BatchOptions &options, qsizetype number, qsizetype count)
{
    return options.progressText ? options.progressText(number, count)
                                : QCoreApplication::translate("BatchCore", "Saving tags...");
}

QList<BatchResult> ApplyBatch(const QList<BatchItem> &items, CReelcapctrl &tagCtrl,
                              ProgressSink &progress, const ValueMaker &remake,
                              const ResultSink &onResult, const BatchOptions &options)
{
    QList<BatchResult> results;
    QHash<QString, int> turnsLeft;
    bool allStamped = true;
    for (const BatchItem &item : items) {
        ++turnsLeft[FileKey(item)];
        allStamped = allStamped && (item.stamp.has_value() || CheckItem(item).has_value());
    }
    // Files without a stamp are known only by their names, which may name one file twice.
    const int writerCount =
        tagCtrl.Ops().SafeAcrossThreads() && allStamped
            ? static_cast<int>(std::min<qsizetype>(options.writers, items.size()))
            : 1;
    std::optional<Writers> writers;
    std::mutex makeMutex;
    if (writerCount > 1) {
        writers.emplace(writerCount, tagCtrl.Ops(), remake, makeMutex, options);
    }
    const qsizetype window = writerCount > 1 ? std::max(options.window, writerCount) : 1;

    // The stamps this batch's own writes left, for files named again later.
    QHash<QString, qm::tagstore::TagStamp> leftByBatch;
    // Files being written, which an item naming them again waits for.
    QSet<QString> inHand;
    // Results of items that need no write, ahead of their turn.
    QHash<qsizetype, BatchResult> refused;
    // Each file's first name in the batch and, once its write is done, its result.
    QHash<QString, QString> firstName;
    QHash<QString, BatchResult> firstResult;
    bool stop = false;
    qsizetype begun = 0;
    progress.SetRange(static_cast<int>(items.size()));
    // Worded by the caller, the text counts the files done, as the bar does; several files
    // are begun ahead of their results, so naming each as it is begun would run ahead.
    const bool counted = static_cast<bool>(options.progressText);
    const auto reached = [&](qsizetype index) {
        if (counted) {
            progress.SetText(ProgressHeading(options, index + 1, items.size()) +
                             QStringLiteral("\r\n") + QFileInfo(items[index].path).fileName());
        }
        progress.SetPosition(static_cast<int>(index));
    };
    if (counted) {
        progress.SetText(ProgressHeading(options, 0, items.size()));
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        while (!stop && begun < items.size() && begun - i < window) {
            if (progress.CancelRequested()) {
                stop = true;
                break;
            }
            const BatchItem &item = items[begun];
            const QString key = FileKey(item);
            if (inHand.contains(key)) {
                break; // begun once this file's earlier write is done
            }
            if (!counted) {
                progress.SetText(ProgressHeading(options, begun + 1, items.size()) +
                                 QStringLiteral("\r\n") + QFileInfo(item.path).fileName());
            }
            const QString first = firstName.value(key, item.path);
            firstName.insert(key, first);
            if (const std::optional<BatchResult> refusal = CheckItem(item)) {
                refused.insert(begun, *refusal);
                if (first == item.path && !firstResult.contains(key)) {
                    firstResult.insert(key, *refusal);
                }
            } else if (first != item.path) {
                // Another name (a link) of a file this batch wrote: written once, under the
                // first name; its earlier write is done by now.
                refused.insert(begun, LinkResult(item, first, firstResult.value(key)));
            } else {
                const auto left = leftByBatch.constFind(key);
                const qm::tagstore::WriteOptions writeOptions = tagCtrl.OptionsForWrite(
                    left != leftByBatch.constEnd() ? std::optional(*left) : item.stamp);
                inHand.insert(key);
                if (writers) {
                    writers->Hand(begun, item, writeOptions);
                } else {
                    tagCtrl.FileName(ToStdPath(item.path));
                    tagCtrl.AdoptWrite(
                        WriteItem(item, tagCtrl.Ops(), writeOptions, remake, makeMutex));
                }
            }
            ++begun;
        }
        if (writers && (stop || progress.CancelRequested())) {
            // A stop begins no further file: those no writer has begun yet are not reached.
            stop = true;
            if (const qsizetype first = writers->TakeBackWaiting(); first >= 0) {
                begun = first;
            }
        }
        if (i == begun) {
            break; // stopped before this item was begun
        }
        const BatchItem &item = items[i];
        const QString key = FileKey(item);
        if (refused.contains(i)) {
            results.append(refused.take(i));
            if (options.onWriteEnded) {
                options.onWriteEnded(i, results.last());
            }
            if (onResult) {
                onResult(i, results.last());
            }
            reached(i);
            continue;
        }
        // Whether the write's result was told as it ended, in a writer.
        bool told = false;
        if (writers) {
            auto [result, writeOptions, begunByWriter] =
                writers->Take(i, [&] { stop = stop || progress.CancelRequested(); });
            if (!begunByWriter) {
                break; // halted: this file and those after it are not reached
            }
            told = !result.busy;
            if (result.busy) {
                // Another of our programs holds the file: written here at its turn, waiting
                // for it as a batch of one file at a time would (a stop cuts the wait short),
                // unless a stop came first.
                stop = stop || progress.CancelRequested();
                result = stop ? StoppedWrite()
                              : WriteItem(item, tagCtrl.Ops(), writeOptions, remake, makeMutex);
            }
            tagCtrl.FileName(ToStdPath(item.path));
            tagCtrl.AdoptWrite(result);
        }
        inHand.remove(key);
        const bool written = qm::tagstore::Succeeded(tagCtrl.LastStatus());
        if (tagCtrl.LastStatus() == qm::tagstore::TagStatus::Stopped && begun == i + 1) {
            break; // stopped while waiting for the file: not reached, not written
        }
        // A stop while waiting, with later files already begun, leaves this one unwritten:
        // it is reported as not reached, and the later ones as they went.
        const bool stopped = tagCtrl.LastStatus() == qm::tagstore::TagStatus::Stopped;
        stop = stop || stopped;
        const BatchOutcome outcome = OutcomeOf(written, tagCtrl.LastStatus());
        const bool done = outcome == BatchOutcome::Written || outcome == BatchOutcome::Unchanged;
        results.append(BatchResult{item.path, outcome, done ? QString() : LastErrorText(tagCtrl),
                                   done ? tagCtrl.WrittenStamp() : std::nullopt, stopped});
        firstResult.insert(key, results.last());
        if (options.onWriteEnded && !told) {
            options.onWriteEnded(i, results.last());
        }
        if (onResult) {
            onResult(i, results.last());
        }
        if (remake && --turnsLeft[key] > 0) {
            // A file done here is checked next time against what this write left, without
            // reading it again; otherwise against how it is now.
            const std::optional<qm::tagstore::TagStamp> stamp =
                done ? results.last().stamp : tagCtrl.GetStamp();
            if (stamp) {
                leftByBatch.insert(key, *stamp);
            }
        }
        reached(i);
    }
    return results;
}

BatchReport SummarizeBatch(const QList<BatchResult> &results, qsizetype planned)
{
    BatchReport report;
    for (const BatchResult &result : results) {
        if (result.stopped) {
            ++report.notReached;
        } else if (result.outcome == BatchOutcome::Written) {
            ++report.written;
        } else if (result.outcome == BatchOutcome::Unchanged) {
            ++report.unchanged;
        } else {
            report.problems.append(result);
        }
    }
    report.notReached += planned - results.size();
    return report;
}

} // namespace qm::common
