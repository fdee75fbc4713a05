// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/file_ops.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace qm::test {

/// File operations of slow storage (a USB stick, a network share): every call goes to `inner`,
/// after a delay per open, per read and per flush (of a file or a folder), and is counted. With
/// `skipFlushes` the flushes return at once without reaching the disk, to show what they alone
/// cost. Safe across threads when `inner` is: the delays and counters are the only state.
class SlowFileOps final : public tagstore::FileOps
{
public:
    using Delay = std::chrono::microseconds;

    // Copied by the constructor, so later changes to the caller's object have no effect. With the
    // defaults the wrapper counts and forwards without waiting.
    struct Storage
    {
        Delay openDelay{0};
        Delay readDelay{0};
        Delay flushDelay{0};
        // Drops the inner call alone: the flush is still counted and still waits for flushDelay,
        // so leave that delay at zero when flushes should cost nothing.
        bool skipFlushes = false;
    };

    // `inner` is held by reference and must outlive this object.
    SlowFileOps(tagstore::FileOps &inner, Storage storage) : m_inner(inner), m_storage(storage) {}

    /// Extra wait before opening `path` (tests make later files finish first).
    std::function<Delay(const std::filesystem::path &path)> extraOpenDelay;

    // Counts attempts, so an open that fails is included.
    std::uint64_t Opens() const { return m_opens; }
    std::uint64_t Reads() const { return m_reads; }
    std::uint64_t Flushes() const { return m_flushes; }
    std::uint64_t FolderFlushes() const { return m_folderFlushes; }
    // Leaves the number of open files and its peak untouched, since handles may still be open;
    // MostOpenAtOnce() therefore covers the object's whole life. The four stores are separate, so
    // reset while no other thread is making calls.
    void ResetCounts()
    {
        m_opens = 0;
        m_reads = 0;
        m_flushes = 0;
        m_folderFlushes = 0;
    }
    /// The most files open through this object at one time.
    int MostOpenAtOnce() const { return m_mostOpen; }

    std::error_code Open(const std::filesystem::path &path, tagstore::OpenMode mode,
                         tagstore::FileHandle &handle) override
    {
        ++m_opens;
        // An empty std::function throws when called, hence the test. The hook runs on the opening
        // thread, perhaps on several at once, so set it before the threads start.
        Wait(m_storage.openDelay + (extraOpenDelay ? extraOpenDelay(path) : Delay(0)));
        const std::error_code ec = m_inner.Open(path, mode, handle);
        // A failed open yields no handle that Close() would later balance, so it must not raise
        // m_open.
        if (!ec) {
            const int open = ++m_open;
            int most = m_mostOpen;
            // Raises the peak without a lock. A failed exchange reloads `most`: with open = 3 and
            // most = 1, if another thread stores 2 the loop tries again and stores 3; if it stores
            // 4 the loop ends and 4 stays.
            while (open > most && !m_mostOpen.compare_exchange_weak(most, open)) {
            }
        }
        return ec;
    }
    void Close(tagstore::FileHandle handle) override
    {
        // Lowered before the inner close, as Open() raises it after the inner open, so m_open does
        // not run ahead of the handles really open and the peak is not overstated.
        --m_open;
        m_inner.Close(handle);
    }
    std::error_code Lock(tagstore::FileHandle handle, tagstore::LockKind kind,
                         const tagstore::LockWaitStop &stop) override
    {
        return m_inner.Lock(handle, kind, stop);
    }
    std::error_code TryLock(tagstore::FileHandle handle, tagstore::LockKind kind) override
    {
        return m_inner.TryLock(handle, kind);
    }
    std::error_code Stat(tagstore::FileHandle handle, tagstore::FileInfo &info) override
    {
        return m_inner.Stat(handle, info);
    }
    std::error_code StatPath(const std::filesystem::path &path, tagstore::FileInfo &info) override
    {
        return m_inner.StatPath(path, info);
    }
    std::error_code ReadAt(tagstore::FileHandle handle, std::uint64_t offset, void *buffer,
                           std::size_t count, std::size_t &got) override
    {
        // One call is one count and one delay, whatever `count` asks for or `got` returns, so
        // reading in small pieces shows up as slower.
        ++m_reads;
        Wait(m_storage.readDelay);
        return m_inner.ReadAt(handle, offset, buffer, count, got);
    }
    std::error_code WriteAt(tagstore::FileHandle handle, std::uint64_t offset, const void *buffer,
                            std::size_t count) override
    {
        // Writes are neither delayed nor counted; their cost is modelled by the flush that
        // follows.
        return m_inner.WriteAt(handle, offset, buffer, count);
    }
    std::error_code Flush(tagstore::FileHandle handle) override
    {
        ++m_flushes;
        Wait(m_storage.flushDelay);
        // A default std::error_code means success, so the caller carries on as if the data had
        // been flushed.
        return m_storage.skipFlushes ? std::error_code() : m_inner.Flush(handle);
    }
    std::error_code Truncate(tagstore::FileHandle handle, std::uint64_t size) override
    {
        return m_inner.Truncate(handle, size);
    }
    std::error_code CopyOwnership(tagstore::FileHandle handle, tagstore::FileHandle from,
                                  const tagstore::FileInfo &like) override
    {
        return m_inner.CopyOwnership(handle, from, like);
    }
    std::error_code Rename(const std::filesystem::path &from,
                           const std::filesystem::path &to) override
    {
        return m_inner.Rename(from, to);
    }
    std::error_code RenameNoReplace(const std::filesystem::path &from,
                                    const std::filesystem::path &to) override
    {
        return m_inner.RenameNoReplace(from, to);
    }
    std::error_code Link(const std::filesystem::path &from,
                         const std::filesystem::path &to) override
    {
        return m_inner.Link(from, to);
    }
    std::error_code Remove(const std::filesystem::path &path) override
    {
        return m_inner.Remove(path);
    }
    std::error_code FlushFolder(const std::filesystem::path &folder) override
    {
        ++m_folderFlushes;
        // Folder flushes have their own counter but share flushDelay with file flushes.
        Wait(m_storage.flushDelay);
        return m_storage.skipFlushes ? std::error_code() : m_inner.FlushFolder(folder);
    }
    std::error_code FreeSpace(const std::filesystem::path &folder, std::uint64_t &bytes) override
    {
        return m_inner.FreeSpace(folder, bytes);
    }
    std::error_code ResolveLinks(const std::filesystem::path &path,
                                 std::filesystem::path &resolved) override
    {
        return m_inner.ResolveLinks(path, resolved);
    }
    bool SafeAcrossThreads() const override { return m_inner.SafeAcrossThreads(); }

private:
    static void Wait(Delay delay)
    {
        // Skips the sleep call for a zero delay. Where it does sleep, sleep_for may take longer
        // than asked, so a delay is a lower bound.
        if (delay.count() > 0) {
            std::this_thread::sleep_for(delay);
        }
    }

    tagstore::FileOps &m_inner;
    Storage m_storage;
    std::atomic<std::uint64_t> m_opens{0};
    std::atomic<std::uint64_t> m_reads{0};
    std::atomic<std::uint64_t> m_flushes{0};
    std::atomic<std::uint64_t> m_folderFlushes{0};
    std::atomic<int> m_open{0};
    std::atomic<int> m_mostOpen{0};
};

} // namespace qm::test
