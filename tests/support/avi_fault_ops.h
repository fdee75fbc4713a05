// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/file_ops.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace qm::test {

/// File operations that pass every call to the system, count them, and make one chosen
/// call fail with an I/O error or a chosen one (a write across sectors torn in half): set FailAt(n)
/// to fail the n-th call (1-based; 0: none). Close() is counted and closes even when it is the
/// chosen call.
class FaultyFileOps final : public tagstore::FileOps
{
public:
    explicit FaultyFileOps(tagstore::FileOps &inner) : m_inner(inner) {}

    void FailAt(std::uint64_t n, std::errc error = std::errc::io_error)
    {
        m_error = error;
        m_failAt = n;
        m_count = 0;
        m_failed = false;
        m_kill = false;
        m_killAtFlush = 0;
        m_kinds.clear();
    }
    /// Instead of failing the n-th call, kills the process there with SIGKILL: before the
    /// call, or for a write across sectors after its first half landed.
    void KillAt(std::uint64_t n)
    {
        FailAt(n);
        m_kill = true;
    }
    /// Kills the process before its n-th flush (1-based), counting flushes only, which stays
    /// meaningful when several threads call at once.
    void KillAtFlush(std::uint64_t n)
    {
        KillAt(0);
        m_killAtFlush = n;
        m_flushes = 0;
    }
    /// Lets several threads call at once (SafeAcrossThreads()); the n-th call is then the
    /// n-th of them all, in whatever order they came.
    void AllowThreads() { m_threads = true; }
    bool SafeAcrossThreads() const override { return m_threads; }
    /// Whether RenameNoReplace() and Link() reach the system; those that do not answer "not
    /// supported", as on a file system without them. The calls are counted either way.
    void Supports(bool noReplace, bool links)
    {
        m_noReplace = noReplace;
        m_links = links;
    }
    /// One letter per call counted since FailAt(): 'W' WriteAt, 'F' Flush, 'C' CopyOwnership,
    /// 'R' Rename, 'N' RenameNoReplace, 'L' Link, 'D' FlushFolder, '.' any other.
    const std::string &Kinds() const { return m_kinds; }
    std::uint64_t Count() const { return m_count; }
    bool Failed() const { return m_failed; }
    /// Opens counted so far (to show that a cached read opens nothing).
    std::uint64_t Opens() const { return m_opens; }
    /// Locks as on a network mount: an exclusive lock needs a handle open for writing (EBADF
    /// otherwise), and while one handle holds it, reads and writes through any other handle
    /// of that file fail (EACCES).
    void LockLikeNetworkMount() { m_networkLocks = true; }

    std::error_code Open(const std::filesystem::path &p, tagstore::OpenMode m,
                         tagstore::FileHandle &h) override
    {
        ++m_opens;
        if (Hit())
            return Fault();
        const std::error_code ec = m_inner.Open(p, m, h);
        if (!ec) {
            const std::lock_guard lock(m_mutex);
            m_handles[h] = Handle{m != tagstore::OpenMode::Read, false, {}};
        }
        return ec;
    }
    void Close(tagstore::FileHandle h) override
    {
        (void)Hit();
        {
            const std::lock_guard lock(m_mutex);
            m_handles.erase(h);
        }
        m_inner.Close(h);
    }
    std::error_code Lock(tagstore::FileHandle h, tagstore::LockKind k,
                         const tagstore::LockWaitStop &stop) override
    {
        if (Hit())
            return Fault();
        if (const std::error_code ec = NetworkLockError(h, k))
            return ec;
        return Locked(h, k, m_inner.Lock(h, k, stop));
    }
    std::error_code TryLock(tagstore::FileHandle h, tagstore::LockKind k) override
    {
        if (Hit())
            return Fault();
        if (const std::error_code ec = NetworkLockError(h, k))
            return ec;
        return Locked(h, k, m_inner.TryLock(h, k));
    }
    std::error_code Stat(tagstore::FileHandle h, tagstore::FileInfo &i) override
    {
        return Hit() ? Fault() : m_inner.Stat(h, i);
    }
    std::error_code StatPath(const std::filesystem::path &p, tagstore::FileInfo &i) override
    {
        return Hit() ? Fault() : m_inner.StatPath(p, i);
    }
    std::error_code ReadAt(tagstore::FileHandle h, std::uint64_t o, void *b, std::size_t n,
                           std::size_t &got) override
    {
        if (Hit())
            return Fault();
        if (const std::error_code ec = NetworkIoError(h))
            return ec;
        return m_inner.ReadAt(h, o, b, n, got);
    }
    std::error_code WriteAt(tagstore::FileHandle h, std::uint64_t o, const void *b,
                            std::size_t n) override
    {
        if (Hit('W')) {
            // A torn write: the first half lands, then the error. A write inside one 512-byte
            // sector lands whole or not at all, as on a disk.
            if (n > 0 && o / 512 != (o + n - 1) / 512)
                (void)m_inner.WriteAt(h, o, b, n / 2);
            if (m_kill)
                Die();
            return Fault();
        }
        if (const std::error_code ec = NetworkIoError(h))
            return ec;
        return m_inner.WriteAt(h, o, b, n);
    }
    std::error_code Flush(tagstore::FileHandle h) override
    {
        return Hit('F') ? Fault() : m_inner.Flush(h);
    }
    std::error_code Truncate(tagstore::FileHandle h, std::uint64_t s) override
    {
        return Hit() ? Fault() : m_inner.Truncate(h, s);
    }
    std::error_code CopyOwnership(tagstore::FileHandle h, tagstore::FileHandle f,
                                  const tagstore::FileInfo &l) override
    {
        return Hit('C') ? Fault() : m_inner.CopyOwnership(h, f, l);
    }
    std::error_code Rename(const std::filesystem::path &f, const std::filesystem::path &t) override
    {
        return Hit('R') ? Fault() : m_inner.Rename(f, t);
    }
    std::error_code RenameNoReplace(const std::filesystem::path &f,
                                    const std::filesystem::path &t) override
    {
        if (Hit('N'))
            return Fault();
        return m_noReplace ? m_inner.RenameNoReplace(f, t) : NotSupported();
    }
    std::error_code Link(const std::filesystem::path &f, const std::filesystem::path &t) override
    {
        if (Hit('L'))
            return Fault();
        return m_links ? m_inner.Link(f, t) : NotSupported();
    }
    std::error_code Remove(const std::filesystem::path &p) override
    {
        return Hit() ? Fault() : m_inner.Remove(p);
    }
    std::error_code FlushFolder(const std::filesystem::path &f) override
    {
        return Hit('D') ? Fault() : m_inner.FlushFolder(f);
    }
    std::error_code FreeSpace(const std::filesystem::path &f, std::uint64_t &b) override
    {
        return Hit() ? Fault() : m_inner.FreeSpace(f, b);
    }
    std::error_code ResolveLinks(const std::filesystem::path &p, std::filesystem::path &r) override
    {
        return Hit() ? Fault() : m_inner.ResolveLinks(p, r);
    }

private:
    struct Handle
    {
        bool writable = false;
        bool exclusive = false;
        tagstore::FileInfo file; ///< which file, once locked
    };

    std::error_code NetworkLockError(tagstore::FileHandle h, tagstore::LockKind k)
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_handles.find(h);
        if (m_networkLocks && k == tagstore::LockKind::Exclusive && it != m_handles.end() &&
            !it->second.writable)
            return std::make_error_code(std::errc::bad_file_descriptor);
        return {};
    }
    std::error_code Locked(tagstore::FileHandle h, tagstore::LockKind k, std::error_code ec)
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_handles.find(h);
        if (!ec && it != m_handles.end()) {
            it->second.exclusive = k == tagstore::LockKind::Exclusive;
            (void)m_inner.Stat(h, it->second.file);
        }
        return ec;
    }
    std::error_code NetworkIoError(tagstore::FileHandle h)
    {
        if (!m_networkLocks)
            return {};
        tagstore::FileInfo info;
        if (m_inner.Stat(h, info))
            return {};
        const std::lock_guard lock(m_mutex);
        for (const auto &[other, state] : m_handles) {
            if (other != h && state.exclusive && state.file.device == info.device &&
                state.file.inode == info.inode)
                return std::make_error_code(std::errc::permission_denied);
        }
        return {};
    }

    bool Hit(char kind = '.')
    {
        const std::lock_guard lock(m_mutex);
        m_kinds += kind;
        if (kind == 'F' && m_killAtFlush != 0 && ++m_flushes == m_killAtFlush)
            Die();
        if (++m_count != m_failAt)
            return false;
        m_failed = true;
        if (m_kill && kind != 'W')
            Die();
        return true;
    }
    static void Die()
    {
#ifdef SIGKILL
        std::raise(SIGKILL);
#else
        std::abort();
#endif
    }
    std::error_code Fault() const
    {
        return std::make_error_code(m_error);
    }
    static std::error_code NotSupported()
    {
        return std::make_error_code(std::errc::operation_not_supported);
    }

    tagstore::FileOps &m_inner;
    std::uint64_t m_failAt = 0;
    std::uint64_t m_count = 0;
    std::atomic<std::uint64_t> m_opens = 0;
    bool m_failed = false;
    bool m_kill = false;
    std::errc m_error = std::errc::io_error;
    std::string m_kinds;
    bool m_networkLocks = false;
    std::map<tagstore::FileHandle, Handle> m_handles;
    std::uint64_t m_killAtFlush = 0;
    std::uint64_t m_flushes = 0;
    bool m_threads = false;
    bool m_noReplace = true; ///< RenameNoReplace() reaches the system
    bool m_links = true;     ///< Link() reaches the system
    std::mutex m_mutex;      ///< guards the counts and the handles when threads are allowed
};

} // namespace qm::test
