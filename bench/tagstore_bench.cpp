// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
// Figures for the tag store.
//   tagstore_bench read <folder> [rounds]  reads the six tags of every .avi in the folder
//   tagstore_bench write <file> [rounds]   writes six new tags into one file, round after round
//   tagstore_bench rewrite <file>          writes tags too large for the file's free space once
#include "tagstore/avi_reader.h"
#include "tagstore/avi_writer.h"
#include "tagstore/file_ops.h"
#include "tagstore/reelcap_ctrl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using qm::tagstore::FileHandle;
using qm::tagstore::FileOps;

// Gives fractional seconds, so a span of 1.5 ms comes back as 0.0015 and the callers scale it to
// ms or us when printing.
double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

/// Counts the bytes and calls that reach the system, to show how little is read.
class CountingFileOps final : public FileOps
{
public:
    // Borrows `inner`, which must outlive this object.
    explicit CountingFileOps(FileOps &inner) : m_inner(inner) {}
    // The totals start at zero with each object and are plain integers, so one object serves one
    // thread at a time. Callers read them directly after the pass they want measured.
    std::uint64_t bytesRead = 0;
    std::uint64_t reads = 0;
    std::uint64_t writes = 0;
    std::uint64_t flushes = 0;

    // Opens, locks, stats and the folder operations are passed on uncounted; the figures cover
    // ReadAt, WriteAt and Flush.
    std::error_code Open(const std::filesystem::path &p, qm::tagstore::OpenMode m,
                         FileHandle &h) override
    {
        return m_inner.Open(p, m, h);
    }
    void Close(FileHandle h) override { m_inner.Close(h); }
    std::error_code Lock(FileHandle h, qm::tagstore::LockKind k,
                         const qm::tagstore::LockWaitStop &stop) override
    {
        return m_inner.Lock(h, k, stop);
    }
    std::error_code TryLock(FileHandle h, qm::tagstore::LockKind k) override
    {
        return m_inner.TryLock(h, k);
    }
    std::error_code Stat(FileHandle h, qm::tagstore::FileInfo &i) override
    {
        return m_inner.Stat(h, i);
    }
    std::error_code StatPath(const std::filesystem::path &p, qm::tagstore::FileInfo &i) override
    {
        return m_inner.StatPath(p, i);
    }
    std::error_code ReadAt(FileHandle h, std::uint64_t o, void *b, std::size_t n,
                           std::size_t &got) override
    {
        const std::error_code ec = m_inner.ReadAt(h, o, b, n, got);
        // Adds what the read delivered, not the `n` asked for: a request for 4096 bytes that meets
        // the end of the file after 100 counts as 100. The sum is taken whatever `ec` says, so
        // `got` must hold a value after a failed read too.
        bytesRead += got;
        ++reads;
        return ec;
    }
    std::error_code WriteAt(FileHandle h, std::uint64_t o, const void *b, std::size_t n) override
    {
        // Counted before the call, so an attempt that fails is included.
        ++writes;
        return m_inner.WriteAt(h, o, b, n);
    }
    std::error_code Flush(FileHandle h) override
    {
        ++flushes;
        return m_inner.Flush(h);
    }
    std::error_code Truncate(FileHandle h, std::uint64_t s) override
    {
        return m_inner.Truncate(h, s);
    }
    std::error_code CopyOwnership(FileHandle h, FileHandle f,
                                  const qm::tagstore::FileInfo &l) override
    {
        return m_inner.CopyOwnership(h, f, l);
    }
    std::error_code Rename(const std::filesystem::path &f, const std::filesystem::path &t) override
    {
        return m_inner.Rename(f, t);
    }
    std::error_code RenameNoReplace(const std::filesystem::path &f,
                                    const std::filesystem::path &t) override
    {
        return m_inner.RenameNoReplace(f, t);
    }
    std::error_code Link(const std::filesystem::path &f, const std::filesystem::path &t) override
    {
        return m_inner.Link(f, t);
    }
    std::error_code Remove(const std::filesystem::path &p) override { return m_inner.Remove(p); }
    std::error_code FlushFolder(const std::filesystem::path &f) override
    {
        // Not added to `flushes`, which stands for flushes of open files alone.
        return m_inner.FlushFolder(f);
    }
    std::error_code FreeSpace(const std::filesystem::path &f, std::uint64_t &b) override
    {
        return m_inner.FreeSpace(f, b);
    }
    std::error_code ResolveLinks(const std::filesystem::path &p, std::filesystem::path &r) override
    {
        return m_inner.ResolveLinks(p, r);
    }

private:
    FileOps &m_inner;
};

/// One pass of the preview's access pattern: select, then six getters.
std::size_t ReadAll(CReelcapctrl &ctrl, const std::vector<std::filesystem::path> &files)
{
    std::size_t chars = 0;
    for (const auto &file : files) {
        // Selects the file that the six getters below answer for; they take no path themselves, so
        // this has to come first.
        ctrl.FileName(file);
        chars += ctrl.GetTitle().size() + ctrl.GetAuthor().size() + ctrl.GetCopyright().size() +
                 ctrl.GetComment().size() + ctrl.GetCategory().size() + ctrl.GetGenre().size();
    }
    return chars;
}

// Makes one counted pass, then times three ways of reading the same files: the component, the bare
// reader and plain system calls. The counted pass goes first, so the timed rounds run over files
// that have just been read. Returns 1 if the folder holds no match, otherwise 0.
int Read(const std::filesystem::path &folder, int rounds)
{
    std::vector<std::filesystem::path> files;
    std::uint64_t totalSize = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        // The comparison is case-sensitive, so clip.AVI is passed over, and the iterator does not
        // go down into subfolders.
        if (entry.path().extension() == ".avi") {
            files.push_back(entry.path());
            totalSize += entry.file_size();
        }
    }
    // A directory iterator promises no order; sorting makes the passes visit the files in the same
    // sequence from run to run.
    std::sort(files.begin(), files.end());
    // Leaving here keeps `n` above zero for the per-file divisions below.
    if (files.empty()) {
        std::fprintf(stderr, "no .avi files in %s\n", folder.c_str());
        return 1;
    }

    // Bytes read, counted once.
    CountingFileOps counting(qm::tagstore::SystemFileOps());
    {
        // The component ends with this block while `counting` lives on, so the totals printed at
        // the end belong to exactly this one pass.
        CReelcapctrl ctrl(counting);
        ReadAll(ctrl, files);
    }

    // Starts above any real time, so the first round replaces it. The minimum is kept because
    // other work on the machine can only lengthen a round.
    double best = 1e30;
    std::size_t chars = 0;
    for (int r = 0; r < rounds; ++r) {
        CReelcapctrl ctrl; // a fresh component: nothing cached
        const auto start = Clock::now();
        chars = ReadAll(ctrl, files);
        best = std::min(best, Seconds(Clock::now() - start));
    }

    // The reader alone, without the component's cache and its lookups by name.
    double alone = 1e30;
    // Summed over all the rounds, unlike `chars`, which each round overwrites. It is good for a
    // zero test, not as a size.
    std::size_t aloneChars = 0;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        for (const auto &file : files)
            aloneChars += qm::tagstore::ReadAviTags(qm::tagstore::SystemFileOps(), file)
                              .tags.values[0]
                              .size();
        alone = std::min(alone, Seconds(Clock::now() - start));
    }

    // The floors: open, read the first chunk headers (or as many bytes as the reader's first
    // read takes: the headers up to movi), close. No lock, no stat, nothing parsed.
    const auto floorOf = [&](std::size_t bytes) {
        // Allocated before the clock starts, so the floor has no allocation in it. A file shorter
        // than `bytes` simply gives a short read.
        std::vector<char> header(bytes);
        // Local to the lambda: it hides the outer `best`, which still holds the six-tag time for
        // the printout.
        double best = 1e30;
        for (int r = 0; r < rounds; ++r) {
            const auto start = Clock::now();
            for (const auto &file : files) {
                const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
                // The `!` consumes the result of pread, since GCC's unused-result warning is not
                // silenced by a cast to void alone.
                if (fd >= 0) {
                    (void)!::pread(fd, header.data(), header.size(), 0);
                    ::close(fd);
                }
            }
            best = std::min(best, Seconds(Clock::now() - start));
        }
        return best;
    };
    const double floor = floorOf(24);
    // 12 << 10 is 12 * 1024 = 12,288 bytes, the 12 KiB of the printed label.
    const double headFloor = floorOf(12 << 10);

    const double n = static_cast<double>(files.size());
    std::printf("files                       %zu (average %.0f bytes)\n", files.size(),
                static_cast<double>(totalSize) / n);
    std::printf("tag text read               %zu UTF-16 units\n", chars);
    // For example, 200 files in 0.05 s print as 4000 files/s and 250.0 us/file.
    std::printf("six tags, best of %d rounds %.4f s = %.0f files/s (%.1f us/file)\n", rounds, best,
                n / best, best / n * 1e6);
    std::printf("ReadAviTags alone           %.4f s = %.0f files/s (%.1f us/file)\n", alone,
                n / alone, alone / n * 1e6);
    std::printf("floor open+header+close     %.4f s = %.0f files/s (%.1f us/file)\n", floor,
                n / floor, floor / n * 1e6);
    std::printf("floor open+12 KiB+close     %.4f s = %.0f files/s (%.1f us/file)\n", headFloor,
                n / headFloor, headFloor / n * 1e6);
    // Each ratio is time over floor time: 0.02 s against a floor of 0.005 s prints 4.0x. The first
    // of each pair is against the 24-byte floor, the second against the 12 KiB one.
    std::printf("ratio to the floors         six tags %.1fx / %.1fx, reader alone %.1fx / %.1fx\n",
                best / floor, best / headFloor, alone / floor, alone / headFloor);
    if (aloneChars == 0)
        std::printf("(the reader alone found no titles)\n");
    // Bytes read twice count twice, so the percentage measures traffic, not coverage of the file.
    std::printf("bytes read per file         %.0f in %.1f reads (%.2f%% of the file)\n",
                static_cast<double>(counting.bytesRead) / n,
                static_cast<double>(counting.reads) / n,
                100.0 * static_cast<double>(counting.bytesRead) / static_cast<double>(totalSize));
    return 0;
}

// Changes the given file for real and does not restore it: afterwards it carries the tags of the
// last successful round.
int Write(const std::filesystem::path &file, int rounds)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        qm::tagstore::TagSet tags;
        // Alternates A, B, A and so on, so no round asks for the tags the one before wrote, while
        // the text keeps the same length.
        const std::u16string mark = r % 2 == 0 ? u"A" : u"B";
        tags.values = {u"Title " + mark,   u"Author " + mark,   u"© 2026 " + mark,
                       u"Comment " + mark, u"Category " + mark, u"Genre " + mark};
        // A new counter per round, so the figures printed below describe a single write.
        CountingFileOps counting(qm::tagstore::SystemFileOps());
        const auto start = Clock::now();
        const qm::tagstore::WriteResult result = qm::tagstore::WriteAviTags(counting, file, tags);
        times.push_back(Seconds(Clock::now() - start));
        if (!qm::tagstore::Succeeded(result.status)) {
            std::fprintf(stderr, "write failed: %s\n", qm::tagstore::Describe(result).c_str());
            return 1;
        }
        // Shows how a write goes once the first has already placed its tags. With one round this
        // line is not printed.
        if (r == 1) {
            std::printf("second write: %s, %llu writes, %llu flushes\n",
                        result.status == qm::tagstore::TagStatus::WrittenInPlace ? "in place"
                                                                                 : "rewritten",
                        static_cast<unsigned long long>(counting.writes),
                        static_cast<unsigned long long>(counting.flushes));
        }
        if (r == 0) {
            std::printf("status of first write       %s\n",
                        result.status == qm::tagstore::TagStatus::WrittenInPlace ? "in place"
                        : result.status == qm::tagstore::TagStatus::Rewritten    ? "rewritten"
                                                                                 : "other");
            std::printf("bytes read by first write   %llu in %llu reads\n",
                        static_cast<unsigned long long>(counting.bytesRead),
                        static_cast<unsigned long long>(counting.reads));
        }
    }
    // Sorting puts the minimum in front and the median at size / 2: index 2 of 5 times, or the
    // upper of the middle two for an even count.
    std::sort(times.begin(), times.end());
    std::printf("six tags written            median %.2f ms, min %.2f ms over %d writes\n",
                times[times.size() / 2] * 1e3, times.front() * 1e3, rounds);

    // Reference: one small write plus flush to a scratch file beside it.
    const std::filesystem::path scratch = file.parent_path() / ".qm-bench-scratch";
    std::vector<double> small;
    // If the scratch file cannot be created, the reference line is left out and the result is
    // still 0.
    const int fd = ::open(scratch.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // This first write and flush are untimed: they give the file its 4096 bytes, so the timed
        // rounds overwrite existing data instead of growing the file.
        char block[4096] = {};
        (void)!::pwrite(fd, block, sizeof block, 0);
        ::fsync(fd);
        for (int r = 0; r < rounds; ++r) {
            // Makes each block differ from the one before; the cast wraps after 256 rounds, but
            // neighbouring rounds still differ.
            block[0] = static_cast<char>(r);
            const auto start = Clock::now();
            (void)!::pwrite(fd, block, sizeof block, 0);
            ::fsync(fd);
            small.push_back(Seconds(Clock::now() - start));
        }
        ::close(fd);
        ::unlink(scratch.c_str());
        std::sort(small.begin(), small.end());
        std::printf("reference 4 KiB write+fsync median %.2f ms\n", small[small.size() / 2] * 1e3);
    }
    return 0;
}

/// One write of tags too large for the free space next to the old list: a full rewrite.
int Rewrite(const std::filesystem::path &file)
{
    qm::tagstore::TagSet tags;
    // The 3000-character comment is what should outgrow the free space. A file with more room can
    // still be written in place, and the last line printed tells which happened.
    tags.values = {u"Rewritten", u"Author", u"© 2026", std::u16string(3000, u'c'),
                   u"Category",  u"Genre"};
    const auto start = Clock::now();
    const qm::tagstore::WriteResult result =
        qm::tagstore::WriteAviTags(qm::tagstore::SystemFileOps(), file, tags);
    const double seconds = Seconds(Clock::now() - start);
    if (!qm::tagstore::Succeeded(result.status)) {
        std::fprintf(stderr, "rewrite failed: %s\n", qm::tagstore::Describe(result).c_str());
        return 1;
    }
    std::printf("tags outgrowing the padding %.2f s (%s)\n", seconds,
                result.status == qm::tagstore::TagStatus::Rewritten ? "rewritten" : "in place");
    return 0;
}

} // namespace

// Exits with 2 for a wrong command line, 1 when the chosen mode fails and 0 otherwise.
int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s read <folder> [rounds] | write <file> [rounds] | rewrite <file>\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    // atoi gives 0 for text that is no number, so "abc", "0" and "-3" all become 1 round. Read and
    // Write depend on at least one: without it there is no median to index and the best times stay
    // at 1e30. The rewrite mode ignores the value.
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    if (mode == "read")
        return Read(argv[2], rounds);
    if (mode == "write")
        return Write(argv[2], rounds);
    if (mode == "rewrite")
        return Rewrite(argv[2]);
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}
