// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/read_ahead.h"

#include "common/core/platform_sync.h"
#include "common/core/progress_sink.h"
#include "tagstore/reelcap_ctrl.h"

#include <chrono>

namespace qm::common {

namespace {

// Files read past the one the loop waits for: enough to keep every worker busy while the loop
// works, few enough that a stop wastes little and a long list is not held in memory.
constexpr qsizetype kWindowPerWorker = 16;
// How often a waiting Take() asks whether to stop.
constexpr auto kStopPoll = std::chrono::milliseconds(20);

} // namespace

ReadAhead::ReadAhead(CReelcapctrl &tagCtrl, QStringList paths, int workers)
    : m_tagCtrl(tagCtrl), m_paths(std::move(paths))
{
    workers = int(std::min<qsizetype>(workers, m_paths.size()));
    if (workers < 2 || !tagCtrl.Ops().SafeAcrossThreads()) {
        return;
    }
    m_window = kWindowPerWorker * workers;
    m_threads.reserve(std::size_t(workers));
    for (int i = 0; i < workers; ++i) {
        m_threads.emplace_back([this] {
            KeepStopSignalsAway();
            Work();
        });
    }
}

ReadAhead::~ReadAhead()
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

void ReadAhead::Work()
{
    // Each worker has its own component: it keeps the selected file and a cache, which no two
    // threads may share. The file operations themselves are safe across threads.
    CReelcapctrl tagCtrl(m_tagCtrl.Ops());
    tagCtrl.SetFallbackCodePage(m_tagCtrl.FallbackCodePage());
    tagCtrl.SetLockWaitStop(m_tagCtrl.LockWaitStop());
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] {
            return m_stop || m_handedOut >= m_paths.size() || m_handedOut < m_taken + m_window;
        });
        if (m_stop || m_handedOut >= m_paths.size()) {
            return;
        }
        const qsizetype index = m_handedOut++;
        if (m_ready.size() < std::size_t(m_handedOut - m_taken)) {
            m_ready.resize(std::size_t(m_handedOut - m_taken));
        }
        lock.unlock();
        FileRead read = ReadFile(tagCtrl, m_paths[index]);
        lock.lock();
        // A stop drops the read; the loop no longer waits for it.
        if (m_stop) {
            return;
        }
        m_ready[std::size_t(index - m_taken)] = std::move(read);
        m_changed.notify_all();
    }
}

std::optional<FileRead> ReadAhead::Take(qsizetype index, const ProgressSink *progress)
{
    Q_ASSERT(index == m_taken && index < m_paths.size());
    if (m_threads.empty()) {
        ++m_taken;
        return ReadFile(m_tagCtrl, m_paths[index]);
    }
    std::unique_lock lock(m_mutex);
    const auto ready = [&] { return !m_ready.empty() && m_ready.front().has_value(); };
    while (!ready()) {
        if (progress == nullptr) {
            m_changed.wait(lock, ready);
            break;
        }
        if (m_changed.wait_for(lock, kStopPoll, ready)) {
            break;
        }
        // Asked without the lock: a progress window paints and handles its buttons here.
        lock.unlock();
        const bool stop = progress->CancelRequested();
        lock.lock();
        if (stop) {
            return std::nullopt;
        }
    }
    FileRead read = std::move(*m_ready.front());
    m_ready.pop_front();
    ++m_taken;
    lock.unlock();
    // One more file may be handed out now.
    m_changed.notify_all();
    return read;
}

namespace {

// How far past the list order a read may be asked for and still be waited for from the
// workers rather than made at once: about what a view shows, which the workers soon reach.
constexpr qsizetype kTakeAhead = 256;

QHash<QString, qsizetype> FirstPlaces(const QStringList &paths)
{
    QHash<QString, qsizetype> places;
    places.reserve(paths.size());
    // From the end, so that a path listed twice keeps its first place.
    for (qsizetype i = paths.size() - 1; i >= 0; --i) {
        places.insert(paths[i], i);
    }
    return places;
}

} // namespace

ListReader::ListReader(CReelcapctrl &tagCtrl, QStringList paths)
    : m_tagCtrl(tagCtrl), m_index(FirstPlaces(paths)), m_ahead(tagCtrl, std::move(paths))
{}

FileRead ListReader::Read(const QString &path)
{
    const qsizetype index = m_index.value(path, -1);
    if (index >= 0 && index < m_next) {
        if (const auto kept = m_passed.constFind(index); kept != m_passed.constEnd()) {
            FileRead read = *kept;
            m_passed.erase(kept);
            return read;
        }
    } else if (index >= m_next && index - m_next < kTakeAhead) {
        while (m_next < index) {
            m_passed.insert(m_next, *m_ahead.Take(m_next));
            ++m_next;
        }
        ++m_next;
        return *m_ahead.Take(index);
    }
    // Asked for again, or far ahead of the order: read now.
    return ReadFile(m_tagCtrl, path);
}

} // namespace qm::common
