// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/file_ops.h"

#include <cstdint>

namespace qm::test {

/// File operations that pass every call to the system, count them, and make one chosen
/// call fail with an I/O error: set FailAt(n) to fail the n-th call (1-based; 0: none).
/// Close() is counted and closes even when it is the chosen call.
class FaultyFileOps final : public tagstore::FileOps
{
public:
    explicit FaultyFileOps(tagstore::FileOps &inner) : m_inner(inner) {}

    void FailAt(std::uint64_t n)
    {
        m_failAt = n;
        m_count = 0;
        m_failed = false;
    }
    std::uint64_t Count() const { return m_count; }
    bool Failed() const { return m_failed; }
    /// Opens counted so far (to show that a cached read opens nothing).
    std::uint64_t Opens() const { return m_opens; }

    std::error_code Open(const std::filesystem::path &p, tagstore::OpenMode m,
                         tagstore::FileHandle &h) override
    {
        ++m_opens;
        return Hit() ? Fault() : m_inner.Open(p, m, h);
    }
    void Close(tagstore::FileHandle h) override
    {
        (void)Hit();
        m_inner.Close(h);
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
        return Hit() ? Fault() : m_inner.ReadAt(h, o, b, n, got);
    }
    std::error_code WriteAt(tagstore::FileHandle h, std::uint64_t o, const void *b,
                            std::size_t n) override
    {
        if (Hit()) {
            // A torn write: the first half lands, then the error.
            (void)m_inner.WriteAt(h, o, b, n / 2);
            return Fault();
        }
        return m_inner.WriteAt(h, o, b, n);
    }
    std::error_code Flush(tagstore::FileHandle h) override
    {
        return Hit() ? Fault() : m_inner.Flush(h);
    }
    std::error_code Truncate(tagstore::FileHandle h, std::uint64_t s) override
    {
        return Hit() ? Fault() : m_inner.Truncate(h, s);
    }
    std::error_code CopyOwnership(tagstore::FileHandle h, const tagstore::FileInfo &l) override
    {
        return Hit() ? Fault() : m_inner.CopyOwnership(h, l);
    }
    std::error_code Rename(const std::filesystem::path &f, const std::filesystem::path &t) override
    {
        return Hit() ? Fault() : m_inner.Rename(f, t);
    }
    std::error_code Remove(const std::filesystem::path &p) override
    {
        return Hit() ? Fault() : m_inner.Remove(p);
    }
    std::error_code FlushFolder(const std::filesystem::path &f) override
    {
        return Hit() ? Fault() : m_inner.FlushFolder(f);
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
    bool Hit()
    {
        if (++m_count != m_failAt)
            return false;
        m_failed = true;
        return true;
    }
    static std::error_code Fault() { return std::make_error_code(std::errc::io_error); }

    tagstore::FileOps &m_inner;
    std::uint64_t m_failAt = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_opens = 0;
    bool m_failed = false;
};

} // namespace qm::test
