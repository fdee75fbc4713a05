// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

namespace qm::tagstore {

/// Opaque handle of an open file; -1 when none.
using FileHandle = int;

/// What the tag store needs to know about a file.
struct FileInfo
{
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0; ///< modification time, nanoseconds since the epoch
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t linkCount = 0;
    std::uint32_t mode = 0; ///< permission bits
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    bool regular = false; ///< a plain file (not a folder, device or pipe)

    bool operator==(const FileInfo &) const = default;
};

enum class LockKind
{
    Shared,    ///< readers: any number at once
    Exclusive, ///< one writer, and no reader meanwhile
};

/// Asked when a signal cuts a wait for a lock short: true ends the wait (EINTR, which reads
/// as TagStatus::Stopped), false waits on. An empty one always waits on. It runs on the
/// waiting thread, outside the signal handler. A program that stops on a signal passes it
/// with every read and write that may wait, and its handler must not restart interrupted
/// calls (no SA_RESTART).
using LockWaitStop = std::function<bool()>;

enum class OpenMode
{
    Read,
    ReadWrite,
    CreateNew, ///< create exclusively for reading and writing; fails when the name exists
};

/// Every file operation of the tag store goes through this seam, so tests can make any single
/// operation fail. Errors come back as std::error_code (errno values on POSIX); no call
/// throws. ReadAt may return fewer bytes than asked only at the end of the file; WriteAt
/// writes everything or fails. Open never blocks, also not on a pipe or device.
class FileOps
{
public:
    virtual ~FileOps() = default;

    virtual std::error_code Open(const std::filesystem::path &path, OpenMode mode,
                                 FileHandle &handle) = 0;
    /// Closes the file and releases its lock.
    virtual void Close(FileHandle handle) = 0;
    /// Waits for an advisory lock on the open file, held until Close(). Our own processes
    /// take these locks; other programs are not held up by them. Two handles of one file
    /// conflict like two processes do, also inside one process. An exclusive lock may need a
    /// handle open for writing, and may keep other handles of the file from reading and
    /// writing it (network mounts). Gives up with std::errc::interrupted once `stop` says so.
    virtual std::error_code Lock(FileHandle handle, LockKind kind, const LockWaitStop &stop) = 0;
    /// Like Lock() but never waits: std::errc::resource_unavailable_try_again when the lock
    /// is held elsewhere.
    virtual std::error_code TryLock(FileHandle handle, LockKind kind) = 0;
    virtual std::error_code Stat(FileHandle handle, FileInfo &info) = 0;
    /// Stats `path`, following symbolic links.
    virtual std::error_code StatPath(const std::filesystem::path &path, FileInfo &info) = 0;
    virtual std::error_code ReadAt(FileHandle handle, std::uint64_t offset, void *buffer,
                                   std::size_t count, std::size_t &got) = 0;
    virtual std::error_code WriteAt(FileHandle handle, std::uint64_t offset, const void *buffer,
                                    std::size_t count) = 0;
    /// Flushes the file's data to the disk (fsync).
    virtual std::error_code Flush(FileHandle handle) = 0;
    virtual std::error_code Truncate(FileHandle handle, std::uint64_t size) = 0;
    /// Gives the open file the owner, group, permission bits and extended attributes (ACLs
    /// included) of the file open as `from`, which `like` describes. Fails (EPERM) when the
    /// owner or group cannot be kept.
    virtual std::error_code CopyOwnership(FileHandle handle, FileHandle from,
                                          const FileInfo &like) = 0;
    /// Atomically replaces `to` with `from` (Windows: keeping the attributes, ACLs and creation
    /// time of `to`).
    virtual std::error_code Rename(const std::filesystem::path &from,
                                   const std::filesystem::path &to) = 0;
    virtual std::error_code Remove(const std::filesystem::path &path) = 0;
    /// Gives the file `from` the name `to` in one step, never replacing a file `to` names:
    /// std::errc::file_exists then. Where the file system cannot rename without replacing,
    /// std::errc::operation_not_supported (the caller may then Link() and Remove()).
    virtual std::error_code RenameNoReplace(const std::filesystem::path &from,
                                            const std::filesystem::path &to)
    {
        (void)from;
        (void)to;
        return std::make_error_code(std::errc::operation_not_supported);
    }
    /// Makes `to` a second name of the file `from` (a hard link); std::errc::file_exists when
    /// `to` names a file, std::errc::operation_not_supported where the file system has none.
    virtual std::error_code Link(const std::filesystem::path &from, const std::filesystem::path &to)
    {
        (void)from;
        (void)to;
        return std::make_error_code(std::errc::operation_not_supported);
    }
    /// Flushes a folder's entries to the disk after a rename.
    virtual std::error_code FlushFolder(const std::filesystem::path &folder) = 0;
    virtual std::error_code FreeSpace(const std::filesystem::path &folder,
                                      std::uint64_t &bytes) = 0;
    /// The path with every symbolic link resolved.
    virtual std::error_code ResolveLinks(const std::filesystem::path &path,
                                         std::filesystem::path &resolved) = 0;
    /// True when several threads may call this object at once (each on its own handles).
    /// Readers then read files side by side; otherwise they keep to one thread.
    virtual bool SafeAcrossThreads() const { return false; }
};

/// The operating system's file operations. The object lives for the whole process.
FileOps &SystemFileOps();

/// Closes a handle when it goes out of scope.
class ScopedFile
{
public:
    explicit ScopedFile(FileOps &ops) : m_ops(ops) {}
    ~ScopedFile() { Reset(); }
    ScopedFile(const ScopedFile &) = delete;
    ScopedFile &operator=(const ScopedFile &) = delete;

    FileHandle &Handle() { return m_handle; }
    FileHandle Get() const { return m_handle; }
    void Reset()
    {
        if (m_handle >= 0)
            m_ops.Close(m_handle);
        m_handle = -1;
    }

private:
    FileOps &m_ops;
    FileHandle m_handle = -1;
};

} // namespace qm::tagstore
