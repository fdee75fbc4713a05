// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/file_ops.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

#include <windows.h>

namespace qm::tagstore {
namespace {

/// Win32 errors as the errno values the rest of the tag store understands.
std::error_code LastError()
{
    int code = EIO;
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        code = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        code = EACCES;
        break;
    case ERROR_WRITE_PROTECT:
        code = EROFS;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        code = EEXIST;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        code = ENOSPC;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        code = ENAMETOOLONG;
        break;
    case ERROR_DIRECTORY:
        code = ENOTDIR;
        break;
    default:
        break;
    }
    return {code, std::generic_category()};
}

std::int64_t NanosecondsSinceEpoch(FILETIME time)
{
    // FILETIME counts 100 ns steps since 1601-01-01.
    const std::int64_t ticks =
        (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    constexpr std::int64_t kEpochTicks = 116444736000000000LL;
    return (ticks - kEpochTicks) * 100;
}

void FillInfo(const BY_HANDLE_FILE_INFORMATION &data, FileInfo &info)
{
    info.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    info.mtimeNs = NanosecondsSinceEpoch(data.ftLastWriteTime);
    info.device = data.dwVolumeSerialNumber;
    info.inode = (static_cast<std::uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
    info.linkCount = data.nNumberOfLinks;
    // Windows has one write-protection flag; it stands for the write bits.
    info.mode = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    info.regular = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

OVERLAPPED At(std::uint64_t offset)
{
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFU);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return where;
}

// Our advisory lock is a lock on one byte far past the end of any real file: Windows locks
// are mandatory for the bytes they cover, and no other program reads there.
constexpr std::uint64_t kLockOffset = 0x7FFFFFFF00000000ULL;

/// File operations on Win32 handles, with wide paths throughout. Files are opened with every
/// sharing flag, so that other programs can keep reading them and a rewrite can replace a
/// file that we still hold open.
class WindowsFileOps final : public FileOps
{
public:
    std::error_code Open(const std::filesystem::path &path, OpenMode mode,
                         FileHandle &handle) override
    {
        const DWORD access = mode == OpenMode::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
        const DWORD disposition = mode == OpenMode::CreateNew ? CREATE_NEW : OPEN_EXISTING;
        const HANDLE file = ::CreateFileW(path.c_str(), access,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            std::error_code ec = LastError();
            // A folder cannot be opened as a file; say so rather than "access denied".
            const DWORD attributes = ::GetFileAttributesW(path.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                ec = std::make_error_code(std::errc::is_a_directory);
            return ec;
        }
        std::lock_guard lock(m_mutex);
        handle = m_next++;
        m_handles[handle] = file;
        return {};
    }

    void Close(FileHandle handle) override
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_handles.find(handle);
        if (it != m_handles.end()) {
            ::CloseHandle(it->second);
            m_handles.erase(it);
        }
    }

    std::error_code Lock(FileHandle handle, LockKind kind, const LockWaitStop &stop) override
    {
        if (!stop)
            return LockRange(handle, kind, 0);
        // A console stop arrives on a thread of its own and cannot cut a blocking wait short:
        // try the lock again and again, and look for a stop in between.
        for (;;) {
            const std::error_code ec = LockRange(handle, kind, LOCKFILE_FAIL_IMMEDIATELY);
            if (ec != std::errc::resource_unavailable_try_again)
                return ec;
            if (stop())
                return std::make_error_code(std::errc::interrupted);
            ::Sleep(50);
        }
    }

    std::error_code TryLock(FileHandle handle, LockKind kind) override
    {
        return LockRange(handle, kind, LOCKFILE_FAIL_IMMEDIATELY);
    }

    std::error_code Stat(FileHandle handle, FileInfo &info) override
    {
        BY_HANDLE_FILE_INFORMATION data{};
        if (!::GetFileInformationByHandle(Get(handle), &data))
            return LastError();
        FillInfo(data, info);
        // A pipe or a device under a file's name is not a file to read tags from.
        info.regular = info.regular && ::GetFileType(Get(handle)) == FILE_TYPE_DISK;
        return {};
    }

    std::error_code StatPath(const std::filesystem::path &path, FileInfo &info) override
    {
        // No access rights are needed to read the attributes; folders need backup semantics.
        const HANDLE file =
            ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return LastError();
        BY_HANDLE_FILE_INFORMATION data{};
        const bool ok = ::GetFileInformationByHandle(file, &data) != 0;
        const std::error_code ec = ok ? std::error_code{} : LastError();
        ::CloseHandle(file);
        if (ok)
            FillInfo(data, info);
        return ec;
    }

    std::error_code ReadAt(FileHandle handle, std::uint64_t offset, void *buffer, std::size_t count,
                           std::size_t &got) override
    {
        got = 0;
        auto *out = static_cast<char *>(buffer);
        while (got < count) {
            OVERLAPPED where = At(offset + got);
            DWORD n = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - got, 1U << 30));
            if (!::ReadFile(Get(handle), out + got, want, &n, &where)) {
                if (::GetLastError() == ERROR_HANDLE_EOF)
                    break;
                return LastError();
            }
            if (n == 0)
                break;
            got += n;
        }
        return {};
    }

    std::error_code WriteAt(FileHandle handle, std::uint64_t offset, const void *buffer,
                            std::size_t count) override
    {
        const auto *in = static_cast<const char *>(buffer);
        std::size_t done = 0;
        while (done < count) {
            OVERLAPPED where = At(offset + done);
            DWORD n = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - done, 1U << 30));
            if (!::WriteFile(Get(handle), in + done, want, &n, &where))
                return LastError();
            if (n == 0)
                return std::make_error_code(std::errc::io_error);
            done += n;
        }
        return {};
    }

    std::error_code Flush(FileHandle handle) override
    {
        return ::FlushFileBuffers(Get(handle)) ? std::error_code{} : LastError();
    }

    std::error_code Truncate(FileHandle handle, std::uint64_t size) override
    {
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
        return ::SetFileInformationByHandle(Get(handle), FileEndOfFileInfo, &end, sizeof end)
                   ? std::error_code{}
                   : LastError();
    }

    std::error_code CopyOwnership(FileHandle handle, FileHandle, const FileInfo &like) override
    {
        // Rename() keeps the owner, ACLs and attributes through ReplaceFileW; the
        // write-protection flag is set here so that the copy carries it from the start.
        if ((like.mode & 0222) != 0)
            return {};
        FILE_BASIC_INFO basic{};
        if (!::GetFileInformationByHandleEx(Get(handle), FileBasicInfo, &basic, sizeof basic))
            return LastError();
        basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
        return ::SetFileInformationByHandle(Get(handle), FileBasicInfo, &basic, sizeof basic)
                   ? std::error_code{}
                   : LastError();
    }

    std::error_code Rename(const std::filesystem::path &from,
                           const std::filesystem::path &to) override
    {
        // ReplaceFileW keeps what the replaced file carried beside its bytes: attributes,
        // ACLs, owner and creation time. It is given a backup name: without one, a replace
        // that fails half way may leave the original under no name at all.
        std::filesystem::path backup = to.parent_path();
        backup /= L".";
        backup += to.filename();
        backup += L".qmold";
        (void)::DeleteFileW(backup.c_str());
        if (::ReplaceFileW(to.c_str(), from.c_str(), backup.c_str(),
                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            (void)::DeleteFileW(backup.c_str());
            return {};
        }
        const DWORD failure = ::GetLastError();
        const std::error_code ec = LastError();
        if (failure == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The original was moved to the backup name and the new file could not take its
            // place: the original goes back.
            (void)::MoveFileExW(backup.c_str(), to.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            return ec;
        }
        if (failure != ERROR_FILE_NOT_FOUND)
            return ec;
        // No file to replace: a plain move.
        return ::MoveFileExW(from.c_str(), to.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? std::error_code{}
                   : LastError();
    }

    std::error_code RenameNoReplace(const std::filesystem::path &from,
                                    const std::filesystem::path &to) override
    {
        // Without MOVEFILE_REPLACE_EXISTING an existing `to` is never replaced.
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
            return {};
        const DWORD failure = ::GetLastError();
        if (failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS)
            return std::make_error_code(std::errc::file_exists);
        return LastError();
    }

    std::error_code Link(const std::filesystem::path &from,
                         const std::filesystem::path &to) override
    {
        if (::CreateHardLinkW(to.c_str(), from.c_str(), nullptr))
            return {};
        const DWORD failure = ::GetLastError();
        if (failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS)
            return std::make_error_code(std::errc::file_exists);
        // FAT and exFAT volumes and some shares keep no second names.
        if (failure == ERROR_INVALID_FUNCTION || failure == ERROR_NOT_SUPPORTED)
            return std::make_error_code(std::errc::operation_not_supported);
        return LastError();
    }

    std::error_code Remove(const std::filesystem::path &path) override
    {
        return ::DeleteFileW(path.c_str()) ? std::error_code{} : LastError();
    }

    std::error_code FlushFolder(const std::filesystem::path &) override
    {
        // Windows has no way to flush a folder; the replaced file was flushed before.
        return {};
    }

    std::error_code FreeSpace(const std::filesystem::path &folder, std::uint64_t &bytes) override
    {
        ULARGE_INTEGER available{};
        if (!::GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr))
            return LastError();
        bytes = available.QuadPart;
        return {};
    }

    // Holds no state of its own but the handle table, which a lock guards.
    bool SafeAcrossThreads() const override { return true; }

    std::error_code ResolveLinks(const std::filesystem::path &path,
                                 std::filesystem::path &resolved) override
    {
        std::error_code ec;
        resolved = std::filesystem::canonical(path, ec);
        if (!ec)
            return {};
        if (ec == std::errc::no_such_file_or_directory)
            return std::make_error_code(std::errc::no_such_file_or_directory);
        return ec.category() == std::generic_category() ? ec
                                                        : std::make_error_code(std::errc::io_error);
    }

private:
    std::error_code LockRange(FileHandle handle, LockKind kind, DWORD flags)
    {
        OVERLAPPED where = At(kLockOffset);
        if (kind == LockKind::Exclusive)
            flags |= LOCKFILE_EXCLUSIVE_LOCK;
        if (::LockFileEx(Get(handle), flags, 0, 1, 0, &where))
            return {};
        if (::GetLastError() == ERROR_LOCK_VIOLATION || ::GetLastError() == ERROR_IO_PENDING)
            return std::make_error_code(std::errc::resource_unavailable_try_again);
        return LastError();
    }

    HANDLE Get(FileHandle handle)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_handles.find(handle);
        return it == m_handles.end() ? INVALID_HANDLE_VALUE : it->second;
    }

    std::mutex m_mutex;
    std::map<FileHandle, HANDLE> m_handles;
    FileHandle m_next = 1;
};

} // namespace

FileOps &SystemFileOps()
{
    static WindowsFileOps ops;
    return ops;
}

} // namespace qm::tagstore
