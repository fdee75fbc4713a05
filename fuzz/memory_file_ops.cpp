// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "fuzz/memory_file_ops.h"

#include <cstring>

namespace qm::fuzz {

using tagstore::FileHandle;
using tagstore::FileInfo;

namespace {

// Keeps a file system in maps, so code written against FileOps can run without touching a disk. A
// path leads to a shared node with the bytes, inode, mode, clock stamp and lock state, and an open
// handle shares that same node. Handles therefore see each other's writes at once, and a node
// outlives the removal or replacement of its path while a handle holds it. Calls that take a
// handle look it up first and, apart from Close, report bad_file_descriptor when it is not open.
// Changes to bytes pass through Touch, so they show in the modification time.
std::error_code Error(std::errc code)
{
    return std::make_error_code(code);
}

} // namespace

// Always builds a new node, so handles opened earlier on this path keep the old bytes and inode.
// It does not raise m_changes, which leaves test setup out of that count.
void MemoryFileOps::SetFile(const std::filesystem::path &path, std::string bytes)
{
    auto node = std::make_shared<Node>();
    node->bytes = std::move(bytes);
    node->inode = m_nextInode++;
    Touch(*node);
    m_files[path] = std::move(node);
}

// The pointer leads into the node itself: later writes show through it, and it dangles once the
// node is freed.
const std::string *MemoryFileOps::File(const std::filesystem::path &path) const
{
    const auto it = m_files.find(path);
    return it == m_files.end() ? nullptr : &it->second->bytes;
}

FileInfo MemoryFileOps::InfoOf(const Node &node) const
{
    FileInfo info;
    info.size = node.bytes.size();
    info.mtimeNs = node.mtimeNs;
    // With one device for all files, only the inode tells two of them apart; m_nextInode just
    // counts up, so a replaced file gets a new one.
    info.device = 1;
    info.inode = node.inode;
    info.linkCount = 1;
    info.mode = node.mode;
    info.regular = true;
    return info;
}

void MemoryFileOps::Touch(Node &node)
{
    // Every change moves the clock, as a file system with fine timestamps would.
    node.mtimeNs = ++m_clock;
}

std::error_code MemoryFileOps::Open(const std::filesystem::path &path, tagstore::OpenMode mode,
                                    FileHandle &handle)
{
    auto it = m_files.find(path);
    if (mode == tagstore::OpenMode::CreateNew) {
        if (it != m_files.end())
            return Error(std::errc::file_exists);
        // Counted only after the existence check, so a refused create leaves no trace.
        ++m_changes;
        auto node = std::make_shared<Node>();
        node->inode = m_nextInode++;
        node->mode = 0600;
        Touch(*node);
        it = m_files.emplace(path, std::move(node)).first;
    } else if (it == m_files.end()) {
        return Error(std::errc::no_such_file_or_directory);
    }
    handle = m_nextHandle++;
    // The handle shares the node instead of remembering the path, so a later Rename or Remove does
    // not disturb it.
    m_handles[handle] = {it->second, mode != tagstore::OpenMode::Read};
    return {};
}

void MemoryFileOps::Close(FileHandle handle)
{
    const auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return;
    // The locks are given back before the erase, which may free the node if its path is already
    // gone.
    Node &node = *it->second.node;
    node.sharedLocks -= it->second.lock == 1 ? 1 : 0;
    node.exclusiveLock = node.exclusiveLock && it->second.lock != 2;
    m_handles.erase(it);
}

std::error_code MemoryFileOps::Lock(FileHandle handle, tagstore::LockKind kind,
                                    const tagstore::LockWaitStop & /*stop*/)
{
    // One thread: a lock held by another handle would never be released while we wait.
    const std::error_code ec = TryLock(handle, kind);
    // Only a conflict is turned into a deadlock error; success and a bad handle pass through as
    // TryLock gave them.
    return ec == std::errc::resource_unavailable_try_again
               ? Error(std::errc::resource_deadlock_would_occur)
               : ec;
}

std::error_code MemoryFileOps::TryLock(FileHandle handle, tagstore::LockKind kind)
{
    const auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return Error(std::errc::bad_file_descriptor);
    OpenFile &file = it->second;
    // As on network mounts: an exclusive lock needs a handle open for writing.
    if (kind == tagstore::LockKind::Exclusive && !file.writable)
        return Error(std::errc::bad_file_descriptor);
    Node &node = *file.node;
    const int want = kind == tagstore::LockKind::Shared ? 1 : 2;
    // The handle's own lock is left out, so it can change kind in place: a sole shared holder has
    // 1 - 1 = 0 others and may go exclusive, while with two holders 2 - 1 = 1 refuses it. A
    // refusal keeps the lock already held.
    const int othersShared = node.sharedLocks - (file.lock == 1 ? 1 : 0);
    const bool othersExclusive = node.exclusiveLock && file.lock != 2;
    if (othersExclusive || (want == 2 && othersShared > 0))
        return Error(std::errc::resource_unavailable_try_again);
    // Adds the new share and takes off the old one: shared to exclusive gives -1, exclusive to
    // shared +1, shared again 0.
    node.sharedLocks += (want == 1 ? 1 : 0) - (file.lock == 1 ? 1 : 0);
    node.exclusiveLock = want == 2;
    file.lock = want;
    return {};
}

std::error_code MemoryFileOps::Stat(FileHandle handle, FileInfo &info)
{
    const auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return Error(std::errc::bad_file_descriptor);
    info = InfoOf(*it->second.node);
    return {};
}

std::error_code MemoryFileOps::StatPath(const std::filesystem::path &path, FileInfo &info)
{
    const auto it = m_files.find(path);
    if (it == m_files.end())
        return Error(std::errc::no_such_file_or_directory);
    info = InfoOf(*it->second);
    return {};
}

std::error_code MemoryFileOps::ReadAt(FileHandle handle, std::uint64_t offset, void *buffer,
                                      std::size_t count, std::size_t &got)
{
    got = 0;
    const auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return Error(std::errc::bad_file_descriptor);
    const std::string &bytes = it->second.node->bytes;
    // Reading at or past the end succeeds with `got` 0, and the check keeps the subtraction below
    // from wrapping. With 10 bytes, offset 8 and count 4 read min(4, 2) = 2.
    if (offset >= bytes.size())
        return {};
    got = static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes.size() - offset));
    std::memcpy(buffer, bytes.data() + offset, got);
    return {};
}

std::error_code MemoryFileOps::WriteAt(FileHandle handle, std::uint64_t offset, const void *buffer,
                                       std::size_t count)
{
    const auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return Error(std::errc::bad_file_descriptor);
    if (!it->second.writable)
        return Error(std::errc::bad_file_descriptor);
    // A fuzzed size must not make the fuzzer itself run out of memory.
    if (offset > (std::uint64_t{1} << 30) || count > (std::size_t{1} << 30))
        return Error(std::errc::file_too_large);
    ++m_changes;
    std::string &bytes = it->second.node->bytes;
    // A write past the end fills the gap with zeros: 3 bytes at offset 12 of a 10-byte file make
    // it 15 long, with bytes 10 and 11 zero.
    if (bytes.size() < offset + count)
        bytes.resize(static_cast<std::size_t>(offset + count), '\0');
    if (count > 0)
        std::memcpy(bytes.data() + offset, buffer, count);
    Touch(*it->second.node);
    return {};
}

std::error_code MemoryFileOps::Flush(FileHandle handle)
{
    return m_handles.count(handle) != 0 ? std::error_code{} : Error(std::errc::bad_file_descriptor);
}

std::error_code MemoryFileOps::Truncate(FileHandle handle, std::uint64_t size)
{
    const auto it = m_handles.find(handle);
    if (it == m_handles.end() || !it->second.writable)
        return Error(std::errc::bad_file_descriptor);
    if (size > (std::uint64_t{1} << 30))
        return Error(std::errc::file_too_large);
    ++m_changes;
    it->second.node->bytes.resize(static_cast<std::size_t>(size), '\0');
    Touch(*it->second.node);
    return {};
}

std::error_code MemoryFileOps::CopyOwnership(FileHandle handle, FileHandle, const FileInfo &like)
{
    const auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return Error(std::errc::bad_file_descriptor);
    // Only the mode is taken over; neither the modification time nor m_changes moves.
    it->second.node->mode = like.mode;
    return {};
}

std::error_code MemoryFileOps::Rename(const std::filesystem::path &from,
                                      const std::filesystem::path &to)
{
    const auto it = m_files.find(from);
    if (it == m_files.end())
        return Error(std::errc::no_such_file_or_directory);
    ++m_changes;
    // This copy keeps the node alive across the erase. Inode, time and open handles move along
    // with it, and a file already at `to` is replaced.
    auto node = it->second;
    m_files.erase(it);
    m_files[to] = std::move(node);
    return {};
}

std::error_code MemoryFileOps::Remove(const std::filesystem::path &path)
{
    if (m_files.erase(path) == 0)
        return Error(std::errc::no_such_file_or_directory);
    ++m_changes;
    return {};
}

std::error_code MemoryFileOps::FlushFolder(const std::filesystem::path &)
{
    return {};
}

std::error_code MemoryFileOps::FreeSpace(const std::filesystem::path &, std::uint64_t &bytes)
{
    bytes = std::uint64_t{1} << 40;
    return {};
}

std::error_code MemoryFileOps::ResolveLinks(const std::filesystem::path &path,
                                            std::filesystem::path &resolved)
{
    resolved = path;
    return {};
}

} // namespace qm::fuzz
