// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/file_ops.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>

namespace qm::tagstore {
namespace {

std::error_code LastErrno()
{
    return {errno, std::generic_category()};
}

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

// renameat2() through the system call itself: older C libraries lack the wrapper.
int RenameNoReplaceCall(const char *from, const char *to)
{
#ifdef SYS_renameat2
    return static_cast<int>(
        ::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#else
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#endif
}

void FillInfo(const struct stat &st, FileInfo &info)
{
    info.size = static_cast<std::uint64_t>(st.st_size);
    info.mtimeNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    info.device = st.st_dev;
    info.inode = st.st_ino;
    info.linkCount = st.st_nlink;
    info.mode = st.st_mode & 07777;
    info.owner = st.st_uid;
    info.group = st.st_gid;
    info.regular = S_ISREG(st.st_mode);
}

/// Copies every extended attribute of `from` to `to` (ACLs are stored as attributes too).
std::error_code CopyAttributes(int from, int to)
{
    std::string names;
    for (;;) {
        const ssize_t length = ::flistxattr(from, nullptr, 0);
        if (length < 0)
            return errno == ENOTSUP ? std::error_code{} : LastErrno();
        names.resize(static_cast<std::size_t>(length));
        const ssize_t got = length == 0 ? 0 : ::flistxattr(from, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return LastErrno(); // ERANGE: the list grew meanwhile; ask again
    }
    std::string value;
    for (std::size_t at = 0; at < names.size();) {
        const char *name = names.c_str() + at;
        at += std::char_traits<char>::length(name) + 1;
        const ssize_t length = ::fgetxattr(from, name, nullptr, 0);
        if (length < 0)
            return LastErrno();
        value.resize(static_cast<std::size_t>(length));
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        if (got < 0)
            return LastErrno();
        if (::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0) != 0)
            return LastErrno();
    }
    return {};
}

class PosixFileOps final : public FileOps
{
public:
    PosixFileOps()
    {
        // A write past the file-size limit (ulimit -f) must fail with EFBIG and be reported
        // as a refusal, not end the process.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    std::error_code Open(const std::filesystem::path &path, OpenMode mode,
                         FileHandle &handle) override
    {
        // Never wait for the other end of a pipe or for a device: the caller checks that it
        // opened a regular file, on which the flag changes nothing.
        int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        switch (mode) {
        case OpenMode::Read:
            flags |= O_RDONLY;
            break;
        case OpenMode::ReadWrite:
            flags |= O_RDWR;
            break;
        case OpenMode::CreateNew:
            flags |= O_RDWR | O_CREAT | O_EXCL;
            break;
        }
        int fd;
        do {
            fd = ::open(path.c_str(), flags, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return LastErrno();
        handle = fd;
        return {};
    }

    void Close(FileHandle handle) override { ::close(handle); }

    std::error_code Lock(FileHandle handle, LockKind kind, const LockWaitStop &stop) override
    {
        // flock locks belong to the open file, so two opens conflict even inside one
        // process. On network mounts an exclusive lock needs a handle open for writing.
        const int operation = kind == LockKind::Shared ? LOCK_SH : LOCK_EX;
        while (::flock(handle, operation) != 0) {
            if (errno != EINTR)
                return LastErrno();
            // A signal cut the wait short: give up only when it asked us to stop.
            if (stop && stop())
                return std::make_error_code(std::errc::interrupted);
        }
        return {};
    }

    std::error_code TryLock(FileHandle handle, LockKind kind) override
    {
        const int operation = (kind == LockKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
        while (::flock(handle, operation) != 0) {
            if (errno == EWOULDBLOCK)
                return std::make_error_code(std::errc::resource_unavailable_try_again);
            if (errno != EINTR)
                return LastErrno();
        }
        return {};
    }

    std::error_code Stat(FileHandle handle, FileInfo &info) override
    {
        struct stat st
        {};
        if (::fstat(handle, &st) != 0)
            return LastErrno();
        FillInfo(st, info);
        return {};
    }

    std::error_code StatPath(const std::filesystem::path &path, FileInfo &info) override
    {
        struct stat st
        {};
        if (::stat(path.c_str(), &st) != 0)
            return LastErrno();
        FillInfo(st, info);
        return {};
    }

    std::error_code ReadAt(FileHandle handle, std::uint64_t offset, void *buffer, std::size_t count,
                           std::size_t &got) override
    {
        got = 0;
        auto *out = static_cast<char *>(buffer);
        while (got < count) {
            const ssize_t n =
                ::pread(handle, out + got, count - got, static_cast<off_t>(offset + got));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return LastErrno();
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        return {};
    }

    std::error_code WriteAt(FileHandle handle, std::uint64_t offset, const void *buffer,
                            std::size_t count) override
    {
        const auto *in = static_cast<const char *>(buffer);
        std::size_t done = 0;
        while (done < count) {
            const ssize_t n =
                ::pwrite(handle, in + done, count - done, static_cast<off_t>(offset + done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return LastErrno();
            }
            if (n == 0)
                return std::make_error_code(std::errc::io_error);
            done += static_cast<std::size_t>(n);
        }
        return {};
    }

    std::error_code Flush(FileHandle handle) override
    {
        if (::fsync(handle) != 0)
            return LastErrno();
        return {};
    }

    std::error_code Truncate(FileHandle handle, std::uint64_t size) override
    {
        if (::ftruncate(handle, static_cast<off_t>(size)) != 0)
            return LastErrno();
        return {};
    }

    std::error_code CopyOwnership(FileHandle handle, FileHandle from, const FileInfo &like) override
    {
        // Owner first: a change of owner clears set-id bits, which the mode then restores.
        if (::fchown(handle, like.owner, like.group) != 0)
            return LastErrno();
        if (const std::error_code ec = CopyAttributes(from, handle))
            return ec;
        if (::fchmod(handle, like.mode) != 0)
            return LastErrno();
        return {};
    }

    std::error_code Rename(const std::filesystem::path &from,
                           const std::filesystem::path &to) override
    {
        if (::rename(from.c_str(), to.c_str()) != 0)
            return LastErrno();
        return {};
    }

    std::error_code Remove(const std::filesystem::path &path) override
    {
        if (::unlink(path.c_str()) != 0)
            return LastErrno();
        return {};
    }

    std::error_code RenameNoReplace(const std::filesystem::path &from,
                                    const std::filesystem::path &to) override
    {
        if (RenameNoReplaceCall(from.c_str(), to.c_str()) == 0)
            return {};
        // An old kernel (ENOSYS) or a file system that cannot keep the promise (EINVAL, and
        // EOPNOTSUPP from some network file systems) renames only by replacing.
        if (errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)
            return std::make_error_code(std::errc::operation_not_supported);
        return LastErrno();
    }

    std::error_code Link(const std::filesystem::path &from,
                         const std::filesystem::path &to) override
    {
        if (::link(from.c_str(), to.c_str()) == 0)
            return {};
        // File systems without hard links (FAT, some network mounts) say EPERM or EOPNOTSUPP.
        if (errno == EPERM || errno == EOPNOTSUPP)
            return std::make_error_code(std::errc::operation_not_supported);
        return LastErrno();
    }

    std::error_code FlushFolder(const std::filesystem::path &folder) override
    {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return LastErrno();
        std::error_code ec;
        if (::fsync(fd) != 0)
            ec = LastErrno();
        ::close(fd);
        return ec;
    }

    std::error_code FreeSpace(const std::filesystem::path &folder, std::uint64_t &bytes) override
    {
        struct statvfs vfs
        {};
        if (::statvfs(folder.c_str(), &vfs) != 0)
            return LastErrno();
        bytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
        return {};
    }

    // Holds no state: every call goes straight to the system.
    bool SafeAcrossThreads() const override { return true; }

    std::error_code ResolveLinks(const std::filesystem::path &path,
                                 std::filesystem::path &resolved) override
    {
        std::error_code ec;
        resolved = std::filesystem::canonical(path, ec);
        return ec;
    }
};

} // namespace

FileOps &SystemFileOps()
{
    static PosixFileOps ops;
    return ops;
}

} // namespace qm::tagstore
