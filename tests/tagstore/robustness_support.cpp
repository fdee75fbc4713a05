// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tests/tagstore/robustness_support.h"

#include "tests/support/avi_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include <sys/wait.h>

namespace qm::test {

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 8;
// 8 * 8 * 3 = 192 bytes. A row is 24 bytes, a multiple of four, so the bitmap needs no row
// padding, and the even total means a frame chunk is exactly 8 + 192 bytes, as the position sums
// below assume.
constexpr std::uint32_t kFrameBytes = kWidth * kHeight * 3;

/// A frame of one colour, so the first and the last frame differ.
std::string Frame(unsigned char shade)
{
    std::string pixels(kFrameBytes, '\0');
    // The three bytes of a pixel are shade, shade + 40 and shade + 80, kept to 8 bits: 30 gives
    // 30, 70, 110, and 200 gives 200, 240, 24.
    for (std::uint32_t i = 0; i < kFrameBytes; ++i)
        pixels[i] = static_cast<char>(shade + (i % 3) * 40);
    return pixels;
}

/// A standard index (ix00) for one frame whose data starts at `frameData`.
std::string StandardIndex(std::uint64_t frameData)
{
    // The entry holds a 32-bit offset from this 64-bit base, which is how a frame past 4 GiB stays
    // reachable. The offset is 72 for each frame, so `frameData` must be at least 72.
    const std::uint64_t base = frameData - 8 - 64; // any base below the frame will do
    std::string payload = Le(2, 2) + Le(0, 1) + Le(1, 1) + Le(1, 4) + "00db" + Le(base, 8) +
                          Le(0, 4) + Le(frameData - base, 4) + Le(kFrameBytes, 4);
    return RiffChunk("ix00", payload);
}

/// Writes `count` pseudo-random bytes at `at`.
void Fill(std::ofstream &out, std::uint64_t at, std::uint64_t count, std::uint64_t seed)
{
    std::vector<std::uint64_t> block(1 << 17);
    // A zero state would stay zero through every shift and xor, so the seed must not be 0.
    // Multiplying by an odd number keeps a nonzero seed nonzero.
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ULL;
    out.seekp(static_cast<std::streamoff>(at));
    while (count > 0) {
        for (std::uint64_t &word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        // The block is 1 MiB; the last write is cut to what is left of `count`.
        const std::uint64_t n = std::min<std::uint64_t>(count, block.size() * 8);
        out.write(reinterpret_cast<const char *>(block.data()), static_cast<std::streamsize>(n));
        count -= n;
    }
}

} // namespace

// Runs the command through the shell and collects its standard output; error output is included
// only if the command redirects it, as with 2>&1. In a pipeline the status is normally that of the
// last program.
ToolRun RunTool(const std::string &command)
{
    ToolRun run;
    FILE *pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    // A shell ended by a signal has no exit code and is reported as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool HaveTool(const std::string &program)
{
    return RunTool("command -v " + program + " >/dev/null 2>&1").status == 0;
}

// Makes the path one shell word. Inside single quotes only the quote itself is special, so it is
// written by closing the string, adding an escaped quote and opening it again: it's becomes
// 'it'\''s'.
std::string Quoted(const std::filesystem::path &path)
{
    std::string out = "'";
    for (const char c : path.string()) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Compares the files in step, 1 MiB at a time, so large files need little memory. A file that
// cannot be opened counts as different, and two empty files are equal.
bool SameBytes(const std::filesystem::path &a, const std::filesystem::path &b)
{
    std::ifstream x(a, std::ios::binary);
    std::ifstream y(b, std::ios::binary);
    if (!x || !y)
        return false;
    std::vector<char> bx(1 << 20);
    std::vector<char> by(1 << 20);
    while (true) {
        x.read(bx.data(), static_cast<std::streamsize>(bx.size()));
        y.read(by.data(), static_cast<std::streamsize>(by.size()));
        if (x.gcount() != y.gcount())
            return false;
        if (std::memcmp(bx.data(), by.data(), static_cast<std::size_t>(x.gcount())) != 0)
            return false;
        // A short read sets the fail state and marks the end of `x`. The counts were equal, so `y`
        // must have ended too.
        if (x.gcount() == 0 || !x)
            return !y || y.peek() == EOF;
    }
}

std::string ReadRange(const std::filesystem::path &path, std::uint64_t from, std::uint64_t count)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    // A range that runs past the end of the file comes back shorter, and callers compare the
    // length to notice it.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

namespace {

// Reads from the highest byte down, so the result does not depend on the machine's byte order.
// Eight bytes must exist from `at` on.
std::uint64_t Le64At(const std::string &bytes, std::size_t at)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

} // namespace

// Checks that everything from `from` on moved up by `shift` bytes, and that where bytes differ, a
// little-endian 64-bit value covering them grew by exactly `shift`. Bytes before `from` are not
// compared.
bool SameAfterShift(const std::filesystem::path &before, const std::filesystem::path &after,
                    std::uint64_t from, std::uint64_t shift)
{
    const std::uint64_t oldSize = std::filesystem::file_size(before);
    if (std::filesystem::file_size(after) != oldSize + shift)
        return false;
    constexpr std::uint64_t kBlock = 16 << 20;
    // Blocks overlap by 8 bytes so that a moved offset across a block edge is still seen whole.
    for (std::uint64_t at = from; at < oldSize; at += kBlock) {
        const std::uint64_t count = std::min(kBlock + 8, oldSize - at);
        const std::string x = ReadRange(before, at, count);
        const std::string y = ReadRange(after, at + shift, count);
        if (x.size() != count || y.size() != count)
            return false;
        std::size_t i = 0;
        const std::size_t limit = static_cast<std::size_t>(std::min(kBlock, count));
        while (i < limit) {
            if (x[i] == y[i]) {
                ++i;
                continue;
            }
            bool moved = false;
            // The first byte that differs need not be the first byte of the value. With a shift of
            // 0x1000, 0x2000 becomes 0x3000: byte 0 stays 00 and byte 1 differs, so the value
            // starts at i - 1. All eight starts that cover byte i are tried.
            for (std::size_t k = i >= 7 ? i - 7 : 0; k <= i && !moved; ++k) {
                if (k + 8 <= x.size() && Le64At(y, k) == Le64At(x, k) + shift) {
                    moved = true;
                    i = k + 8;
                }
            }
            if (!moved)
                return false;
        }
    }
    return true;
}

// Writes a first RIFF with headers, optional tags, frame 0, a JUNK gap, its standard index and
// idx1, then an AVIX RIFF with a second gap, frame 1 and its index. Each gap is `fill` bytes; it
// must be even, as no pad byte is written, and each RIFF must fit its 32-bit size field. Returns
// the file size.
std::uint64_t WriteSparseAvi(const std::filesystem::path &path, const SparseAviRecipe &recipe)
{
    const std::uint64_t fill = recipe.fill;
    // Header list: main header, one video stream with a super index of two entries, OpenDML.
    const std::string avih = Le(40000, 4) + Le(0, 4) + Le(0, 4) + Le(0x10, 4) + Le(1, 4) +
                             Le(0, 4) + Le(1, 4) + Le(kFrameBytes, 4) + Le(kWidth, 4) +
                             Le(kHeight, 4) + std::string(16, '\0');
    // Rate 25 over scale 1 matches the 40000 microseconds per frame in avih. The stream length is
    // 2, while avih counts only the one frame of the first RIFF.
    const std::string strh = std::string("vids") + std::string(4, '\0') + Le(0, 4) + Le(0, 4) +
                             Le(0, 4) + Le(1, 4) + Le(25, 4) + Le(0, 4) + Le(2, 4) +
                             Le(kFrameBytes, 4) + Le(0xFFFFFFFF, 4) + Le(0, 4) + Le(0, 2) +
                             Le(0, 2) + Le(kWidth, 2) + Le(kHeight, 2);
    const std::string strf = Le(40, 4) + Le(kWidth, 4) + Le(kHeight, 4) + Le(1, 2) + Le(24, 2) +
                             Le(0, 4) + Le(kFrameBytes, 4) + std::string(16, '\0');
    const std::string ixChunk = StandardIndex(1 << 20); // only its size matters here
    auto Indx = [&](std::uint64_t ix0, std::uint64_t ix1) {
        // Each super index entry has the absolute 64-bit position of a standard index, its size
        // with the chunk header, and a duration of one frame.
        return RiffChunk("indx", Le(4, 2) + Le(0, 1) + Le(0, 1) + Le(2, 4) + "00db" +
                                     std::string(12, '\0') + Le(ix0, 8) + Le(ixChunk.size(), 4) +
                                     Le(1, 4) + Le(ix1, 8) + Le(ixChunk.size(), 4) + Le(1, 4));
    };
    const std::string dmlh = Le(2, 4) + std::string(244, '\0');
    // The length of 10 keeps the closing NUL, which a plain literal would lose. The JUNK chunk is
    // the room that lets new tags be written in place.
    const std::string info =
        recipe.infoWithRoom
            ? RiffChunk("LIST", "INFO" + RiffChunk("INAM", std::string("old title\0", 10))) +
                  RiffChunk("JUNK", std::string(1024, '\0'))
            : std::string();

    // Positions, computed with a placeholder index and filled in below.
    auto Hdrl = [&](std::uint64_t ix0, std::uint64_t ix1) {
        return RiffChunk("LIST",
                         "hdrl" + RiffChunk("avih", avih) +
                             RiffChunk("LIST", "strl" + RiffChunk("strh", strh) +
                                                   RiffChunk("strf", strf) + Indx(ix0, ix1)) +
                             RiffChunk("LIST", "odml" + RiffChunk("dmlh", dmlh)));
    };
    // The offsets are fixed-width fields, so the header list is as long with zeros as with the
    // real values. That breaks the circle: the positions depend on this size, and the list
    // contains the positions.
    const std::uint64_t hdrlSize = Hdrl(0, 0).size();
    const std::uint64_t movi1 = 12 + hdrlSize + info.size();
    const std::uint64_t frame0 = movi1 + 12;
    const std::uint64_t junk1 = frame0 + 8 + kFrameBytes;
    const std::uint64_t ix0 = junk1 + 8 + fill;
    const std::uint64_t movi1End = ix0 + ixChunk.size();
    const std::uint64_t idx1 = movi1End;
    // The offset counts from the "movi" word, not from the start of the file, so it is 4 here and
    // stays valid when the whole list moves. The offsets in indx and ix00 are absolute and must be
    // changed then.
    const std::string idx1Chunk =
        RiffChunk("idx1", "00db" + Le(0x10, 4) + Le(frame0 - (movi1 + 8), 4) + Le(kFrameBytes, 4));
    const std::uint64_t riff2 = idx1 + idx1Chunk.size();
    const std::uint64_t movi2 = riff2 + 12;
    const std::uint64_t junk2 = movi2 + 12;
    // The second gap comes before the frame, so both gaps lie ahead of frame 1 and push it to the
    // far end of the file.
    const std::uint64_t frame1 = junk2 + 8 + fill;
    const std::uint64_t ix1 = frame1 + 8 + kFrameBytes;
    const std::uint64_t end = ix1 + ixChunk.size();

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto Put = [&](std::uint64_t at, const std::string &bytes) {
        out.seekp(static_cast<std::streamoff>(at));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    Put(0, "RIFF" + Le(riff2 - 8, 4) + "AVI " + Hdrl(ix0, ix1) + info);
    Put(movi1, "LIST" + Le(movi1End - movi1 - 8, 4) + "movi");
    Put(frame0, RiffChunk("00db", Frame(30)));
    // Only the header is written. The next Put seeks past the payload, leaving a hole that reads
    // as zeros and takes hardly any disk space where the file system supports sparse files.
    Put(junk1, "JUNK" + Le(fill, 4));
    if (recipe.filled)
        Fill(out, junk1 + 8, fill, 1);
    Put(ix0, StandardIndex(frame0 + 8));
    Put(idx1, idx1Chunk);
    Put(riff2, "RIFF" + Le(end - riff2 - 8, 4) + "AVIX");
    Put(movi2, "LIST" + Le(end - movi2 - 8, 4) + "movi");
    Put(junk2, "JUNK" + Le(fill, 4));
    // A different seed gives this gap other bytes than the first one.
    if (recipe.filled)
        Fill(out, junk2 + 8, fill, 2);
    Put(frame1, RiffChunk("00db", Frame(200)));
    // This last chunk ends exactly at `end`, which gives the file the size that is returned.
    Put(ix1, StandardIndex(frame1 + 8));
    out.close();
    return end;
}

} // namespace qm::test
