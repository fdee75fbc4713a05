// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/file_read.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class CReelcapctrl;
class ProgressSink;

namespace qm::common {

/// Reads the tags of a list of files ahead of the loop that uses them, several files at once,
/// so that a slow disk or share is waited on for many files together. The loop takes the
/// reads in list order with Take(); each is the same read ReadFile() makes. Workers keep at
/// most a window of files ahead of the loop. When the file operations of `tagCtrl` cannot be
/// used from several threads, or one worker is asked for, every file is read by Take() itself
/// through `tagCtrl`, as a plain loop would.
///
/// Destroying the object stops it: no file is begun after that, the reads in hand finish and
/// whatever was read past the last Take() is dropped.
class ReadAhead
{
public:
    /// Workers used when none are asked for: enough to keep a share busy, few enough for a disk.
    static constexpr int kDefaultWorkers = 8;

    /// Starts reading `paths`; `tagCtrl` must outlive this object and is used only by Take()
    /// (one thread) or for its file operations and code page (workers).
    ReadAhead(CReelcapctrl &tagCtrl, QStringList paths, int workers = kDefaultWorkers);
    ~ReadAhead();
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    /// The read of the `index`-th path, waiting for it; indexes are taken in order, each once.
    /// While it waits it asks `progress` (when given) every few milliseconds whether to stop,
    /// which keeps a progress window answering, and gives none when a stop was asked.
    std::optional<FileRead> Take(qsizetype index, const ProgressSink *progress = nullptr);

    /// Threads reading at once (0 when Take() reads).
    int Workers() const { return int(m_threads.size()); }

private:
    void Work();

    CReelcapctrl &m_tagCtrl;
    const QStringList m_paths;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    /// Reads not yet taken, from m_taken on; a slot is empty until its read is done.
    std::deque<std::optional<FileRead>> m_ready;
    qsizetype m_taken = 0;     ///< reads handed to the loop so far
    qsizetype m_handedOut = 0; ///< files given to workers so far
    bool m_stop = false;
    qsizetype m_window = 0; ///< files the workers may read past the one the loop waits for
    std::vector<std::thread> m_threads;
};

/// Reads the files of a list ahead (see ReadAhead), and answers a read of any of them in any
/// order: a file at or a little past the list order is taken from the workers (those passed
/// over are kept for when they are asked for), one asked for again or far ahead of the order
/// is read there and then through `tagCtrl`. For a view that works out the rows on screen
/// first and then the rest from the top.
class ListReader
{
public:
    /// Starts reading `paths`; `tagCtrl` must outlive this object.
    ListReader(CReelcapctrl &tagCtrl, QStringList paths);

    /// The read of `path`, as ReadFile() makes it.
    FileRead Read(const QString &path);

private:
    CReelcapctrl &m_tagCtrl;
    QHash<QString, qsizetype> m_index; ///< each path's first place in the list
    ReadAhead m_ahead;
    qsizetype m_next = 0;                ///< the next read to take from m_ahead
    QHash<qsizetype, FileRead> m_passed; ///< reads taken before they were asked for
};

} // namespace qm::common
