// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/file_ops.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace qm::fuzz {

/// A whole file system in memory behind the tag store's file seam: fast enough to fuzz the
/// reader and writer with, and easy to inspect afterwards. Paths are compared as given (no
/// links, no normalisation); every folder exists and has plenty of free space.
class MemoryFileOps final : public tagstore::FileOps
{
public:
    /// Puts a file with `bytes` at `path`, replacing any file there.
    void SetFile(const std::filesystem::path &path, std::string bytes);
    /// The bytes at `path`; nullptr when there is no file.
    const std::string *File(const std::filesystem::path &path) const;
    /// Number of files in the whole file system.
    std::size_t FileCount() const { return m_files.size(); }
    /// Number of WriteAt, Truncate, Rename, Remove and CreateNew calls so far.
    int Changes() const { return m_changes; }
    /// Handles open now.
    std::size_t OpenHandles() const { return m_handles.size(); }

    std::error_code Open(const std::filesystem::path &path, tagstore::OpenMode mode,
                         tagstore::FileHandle &handle) override;
    void Close(tagstore::FileHandle handle) override;
    std::error_code Lock(tagstore::FileHandle handle, tagstore::LockKind kind,
                         const tagstore::LockWaitStop &stop) override;
    std::error_code TryLock(tagstore::FileHandle handle, tagstore::LockKind kind) override;
    std::error_code Stat(tagstore::FileHandle handle, tagstore::FileInfo &info) override;
    std::error_code StatPath(const std::filesystem::path &path, tagstore::FileInfo &info) override;
    std::error_code ReadAt(tagstore::FileHandle handle, std::uint64_t offset, void *buffer,
                           std::size_t count, std::size_t &got) override;
    std::error_code WriteAt(tagstore::FileHandle handle, std::uint64_t offset, const void *buffer,
                            std::size_t count) override;
    std::error_code Flush(tagstore::FileHandle handle) override;
    std::error_code Truncate(tagstore::FileHandle handle, std::uint64_t size) override;
    std::error_code CopyOwnership(tagstore::FileHandle handle, tagstore::FileHandle from,
                                  const tagstore::FileInfo &like) override;
    std::error_code Rename(const std::filesystem::path &from,
                           const std::filesystem::path &to) override;
    std::error_code Remove(const std::filesystem::path &path) override;
    std::error_code FlushFolder(const std::filesystem::path &folder) override;
    std::error_code FreeSpace(const std::filesystem::path &folder, std::uint64_t &bytes) override;
    std::error_code ResolveLinks(const std::filesystem::path &path,
                                 std::filesystem::path &resolved) override;

private:
    struct Node
    {
        std::string bytes;
        std::uint64_t inode = 0;
        std::int64_t mtimeNs = 0;
        std::uint32_t mode = 0644;
        int sharedLocks = 0;
        bool exclusiveLock = false;
    };
    struct OpenFile
    {
        std::shared_ptr<Node> node;
        bool writable = false;
        int lock = 0; ///< 0 none, 1 shared, 2 exclusive
    };

    tagstore::FileInfo InfoOf(const Node &node) const;
    void Touch(Node &node);

    std::map<std::filesystem::path, std::shared_ptr<Node>> m_files;
    std::map<tagstore::FileHandle, OpenFile> m_handles;
    tagstore::FileHandle m_nextHandle = 3;
    std::uint64_t m_nextInode = 1;
    std::int64_t m_clock = 1'000'000'000;
    int m_changes = 0;
};

} // namespace qm::fuzz
