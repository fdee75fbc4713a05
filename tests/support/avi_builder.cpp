// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tests/support/avi_builder.h"

#include "tagstore/file_ops.h"
#include "tagstore/riff/chunk_map.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace qm::test {
namespace {

// Overwrites bytes already in the string and never grows it, so `pos + width` must lie within
// `bytes`. Bits of `value` above `width` bytes are dropped: 0x1234 at width 1 stores 0x34. A width
// above 8 would shift past the 64 bits of `value`.
void PutLe(std::string &bytes, std::size_t pos, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[pos + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetLe(const std::string &bytes, std::size_t pos)
{
    // Goes from the highest byte down, so each step shifts what is there and adds the next lower
    // byte. The cast to unsigned char keeps a byte such as 0xF0 from being sign-extended over the
    // bytes above it.
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[pos + static_cast<std::size_t>(i)]);
    return v;
}

/// Appends chunks and keeps the sizes of the open lists.
class Writer
{
public:
    void Begin(const std::string &id, const std::string &type)
    {
        // Remembers where the list header starts and writes a size of 0, which End() fills in once
        // the content is known. Lists nest, so the starts form a stack.
        m_open.push_back(bytes.size());
        bytes += id + Le(0, 4) + type;
    }
    void End()
    {
        // Closes the innermost open list; there must be one. The size leaves out the id and the
        // size field but counts the type, so a list without children gets 12 - 8 = 4.
        const std::size_t start = m_open.back();
        m_open.pop_back();
        PutLe(bytes, start + 4, bytes.size() - start - 8, 4);
    }
    /// Appends a chunk; returns the position of its header.
    std::size_t Leaf(const std::string &id, const std::string &payload)
    {
        const std::size_t at = bytes.size();
        bytes += RiffChunk(id, payload);
        return at;
    }
    // Open to BuildAvi(), which appends finished INFO lists and fills in the indexes. Appending is
    // harmless to the open lists, since End() works from the current length.
    std::string bytes;

private:
    std::vector<std::size_t> m_open;
};

// The chunk id is two decimal digits and a kind, so it holds for streams 0 to 99: stream 0 as
// video gives "00dc", stream 12 as audio "12wb".
std::string StreamTag(int stream, bool video)
{
    std::string id = "00";
    id[0] = static_cast<char>('0' + stream / 10);
    id[1] = static_cast<char>('0' + stream % 10);
    return id + (video ? "dc" : "wb");
}

std::string Info(const std::vector<std::pair<std::string, std::string>> &info)
{
    std::string items;
    for (const auto &[id, payload] : info)
        items += RiffChunk(id, payload);
    // With no items this still gives a list, of 12 bytes: header and type alone.
    return RiffChunk("LIST", "INFO" + items);
}

} // namespace

std::string Le(std::uint64_t value, int width)
{
    std::string out(static_cast<std::size_t>(width), '\0');
    PutLe(out, 0, value, width);
    return out;
}

std::string WithNestedStrlLists(std::string avi, std::size_t levels)
{
    std::string nested(12 * levels, '\0');
    for (std::size_t i = 0; i < levels; ++i) {
        nested.replace(12 * i, 4, "LIST");
        // Each size covers its own type and all the lists inside it. For three levels the sizes
        // are 28, 16 and 4.
        PutLe(nested, 12 * i + 4, 4 + 12 * (levels - 1 - i), 4);
        nested.replace(12 * i + 8, 4, "strl");
    }
    // The type name stands 8 bytes into its list, so this is the start of the LIST header, and 12
    // bytes on is its first child. Both sizes patched below lie before the insertion, so their
    // positions still hold afterwards.
    const std::size_t hdrl = avi.find("hdrl") - 8;
    avi.insert(hdrl + 12, nested);
    PutLe(avi, hdrl + 4, GetLe(avi, hdrl + 4) + nested.size(), 4);
    PutLe(avi, 4, GetLe(avi, 4) + nested.size(), 4);
    return avi;
}

std::string RiffChunk(const std::string &id, const std::string &payload)
{
    // The size field holds the length without the pad byte: a payload of 3 bytes gets size 3 and
    // takes 12 bytes in all.
    std::string out = id + Le(payload.size(), 4) + payload;
    if (payload.size() & 1U)
        out.push_back('\0');
    return out;
}

// Works in two passes. The first appends every chunk, with the OpenDML indexes as zeroed blocks of
// their final size, and notes positions; the second fills those blocks in. The super indexes stand
// in hdrl, ahead of the chunks they point at, so their content isn't known when they are written.
std::string BuildAvi(const AviRecipe &recipe)
{
    const int parts = 1 + recipe.extraRiffs;
    const std::size_t superEntries = static_cast<std::size_t>(parts);
    Writer w;
    std::vector<std::size_t> indxAt(static_cast<std::size_t>(recipe.streams));
    // Data positions (header + 8) of each stream's chunks in each part.
    std::vector<std::vector<std::vector<std::size_t>>> data(
        static_cast<std::size_t>(parts),
        std::vector<std::vector<std::size_t>>(static_cast<std::size_t>(recipe.streams)));
    // Header positions of the ix## chunks, by part and then by stream.
    std::vector<std::vector<std::size_t>> ixAt(static_cast<std::size_t>(parts));
    std::vector<std::pair<std::string, std::size_t>> order; // idx1: id and header position
    std::size_t firstMovi = 0;

    w.Begin("RIFF", "AVI ");
    w.Begin("LIST", "hdrl");
    w.Leaf("avih", std::string(56, '\x01'));
    for (int s = 0; s < recipe.streams; ++s) {
        w.Begin("LIST", "strl");
        w.Leaf("strh", std::string(56, static_cast<char>('a' + s)));
        w.Leaf("strf", std::string(s == 0 ? 40 : 18, '\x02'));
        if (recipe.openDml)
            indxAt[static_cast<std::size_t>(s)] =
                w.Leaf("indx", std::string(24 + 16 * superEntries, '\0'));
        else if (recipe.strlJunk > 0)
            w.Leaf("JUNK", std::string(recipe.strlJunk, '\0'));
        w.End();
    }
    if (recipe.openDml) {
        w.Begin("LIST", "odml");
        w.Leaf("dmlh", std::string(248, '\0'));
        w.End();
    }
    // Must come before the End() that closes hdrl, or the list would not count in the size of
    // hdrl.
    if (recipe.infoPlace == InfoPlace::InsideHdrl)
        w.bytes += Info(recipe.info);
    w.End();
    if (recipe.junkBeforeInfo > 0)
        w.Leaf("JUNK", std::string(recipe.junkBeforeInfo, '\0'));
    if (recipe.cset)
        w.Leaf("CSET", *recipe.cset);
    if (recipe.infoPlace == InfoPlace::AfterHdrl)
        w.bytes += Info(recipe.info);
    if (recipe.junkAfterInfo > 0)
        w.Leaf("JUNK", std::string(recipe.junkAfterInfo, '\0'));

    for (int part = 0; part < parts; ++part) {
        if (part > 0)
            w.Begin("RIFF", "AVIX");
        if (part == 0)
            firstMovi = w.bytes.size();
        w.Begin("LIST", "movi");
        for (int f = 0; f < recipe.frames; ++f) {
            for (int s = 0; s < recipe.streams; ++s) {
                // Odd and even sizes, and bytes unique to this chunk.
                std::string payload = "p" + std::to_string(part) + "s" + std::to_string(s) + "f" +
                                      std::to_string(f) +
                                      std::string(static_cast<std::size_t>(f % 3), 'x');
                const std::string id = StreamTag(s, s == 0);
                const std::size_t at = w.Leaf(id, payload);
                data[static_cast<std::size_t>(part)][static_cast<std::size_t>(s)].push_back(at + 8);
                // idx1 covers the first RIFF only; chunks of later parts are reached through the
                // OpenDML indexes alone.
                if (part == 0)
                    order.emplace_back(id, at);
            }
        }
        if (recipe.openDml) {
            for (int s = 0; s < recipe.streams; ++s) {
                // Only the two digits are kept, giving "ix00" or "ix01", so the video flag passed
                // here makes no difference.
                const std::string ix = "ix" + StreamTag(s, true).substr(0, 2);
                ixAt[static_cast<std::size_t>(part)].push_back(w.Leaf(
                    ix, std::string(24 + 8 * static_cast<std::size_t>(recipe.frames), '\0')));
            }
        }
        w.End();
        if (part == 0) {
            if (recipe.idx1 != Idx1Kind::None) {
                std::string entries;
                for (const auto &[id, at] : order) {
                    // `firstMovi` is the LIST header, so `firstMovi + 8` is the "movi" type. The
                    // first chunk starts 12 bytes after the header and gets the relative offset 4.
                    const std::size_t offset =
                        recipe.idx1 == Idx1Kind::Absolute ? at : at - (firstMovi + 8);
                    entries += id + Le(0x10, 4) + Le(offset, 4) + Le(GetLe(w.bytes, at + 4), 4);
                }
                // Written while the first RIFF is still open, so that its size takes in idx1 and
                // any INFO list after it.
                w.Leaf("idx1", entries);
            }
            if (recipe.infoPlace == InfoPlace::AfterIdx1)
                w.bytes += Info(recipe.info);
            if (!recipe.trailingInfo.empty())
                w.bytes += Info(recipe.trailingInfo);
            w.End(); // the first RIFF
        } else {
            w.End();
        }
    }

    // From here on bytes are only overwritten in place; an insertion would make every noted
    // position wrong.
    std::string &bytes = w.bytes;
    if (recipe.openDml) {
        for (int s = 0; s < recipe.streams; ++s) {
            const std::size_t indx = indxAt[static_cast<std::size_t>(s)] + 8;
            PutLe(bytes, indx, 4, 2); // longs per entry
            bytes[indx + 3] = 0;      // index of indexes
            PutLe(bytes, indx + 4, superEntries, 4);
            bytes.replace(indx + 8, 4, StreamTag(s, s == 0));
            for (int part = 0; part < parts; ++part) {
                const std::size_t ix =
                    ixAt[static_cast<std::size_t>(part)][static_cast<std::size_t>(s)];
                // A super index entry takes 16 bytes: the file position of the ix## header, then
                // the size of that chunk with its 8 header bytes. With 3 frames that is 24 + 24 +
                // 8 = 56.
                PutLe(bytes, indx + 24 + 16 * static_cast<std::size_t>(part), ix, 8);
                PutLe(bytes, indx + 24 + 16 * static_cast<std::size_t>(part) + 8,
                      24 + 8 * recipe.frames + 8, 4);
                const std::size_t p = ix + 8;
                PutLe(bytes, p, 2, 2);
                bytes[p + 3] = 1; // index of chunks
                PutLe(bytes, p + 4, static_cast<std::uint64_t>(recipe.frames), 4);
                bytes.replace(p + 8, 4, StreamTag(s, s == 0));
                const auto &positions =
                    data[static_cast<std::size_t>(part)][static_cast<std::size_t>(s)];
                // The base is the header of the stream's first chunk in this part, so that chunk's
                // entry is 8. front() needs at least one frame.
                const std::size_t base = recipe.indexBaseZero ? 0 : positions.front() - 8;
                PutLe(bytes, p + 12, base, 8);
                for (std::size_t f = 0; f < positions.size(); ++f) {
                    // Entries point at the payload, not the header. With one stream and a first
                    // payload of 6 bytes, the second entry is 14 + 8 = 22. The size is read back
                    // from the 4 bytes just before the payload.
                    PutLe(bytes, p + 24 + 8 * f, positions[f] - base, 4);
                    PutLe(bytes, p + 28 + 8 * f, GetLe(bytes, positions[f] - 4), 4);
                }
            }
        }
    }
    return bytes;
}

std::vector<std::pair<std::string, std::string>> MediaChunks(const std::string &bytes)
{
    std::vector<std::pair<std::string, std::string>> chunks;
    // Walk top-level RIFFs and their children; collect the children of each movi.
    std::size_t pos = 0;
    while (bytes.size() - pos >= 12) {
        // A RIFF size that reaches past the data is cut to its end.
        const std::size_t riffEnd =
            std::min<std::size_t>(bytes.size(), pos + 8 + GetLe(bytes, pos + 4));
        std::size_t child = pos + 12;
        while (riffEnd >= child + 8) {
            const std::uint32_t size = GetLe(bytes, child + 4);
            if (bytes.compare(child, 4, "LIST") == 0 && bytes.compare(child + 8, 4, "movi") == 0) {
                std::size_t m = child + 12;
                const std::size_t end = child + 8 + size;
                while (end >= m + 8) {
                    const std::uint32_t s = GetLe(bytes, m + 4);
                    // Skipped chunks still move `m` on below. A list inside movi is not entered
                    // but taken as one chunk.
                    if (bytes.compare(m, 2, "ix") != 0) // index chunks are not media
                        chunks.emplace_back(bytes.substr(m, 4), bytes.substr(m + 8, s));
                    // The stored size leaves out the pad byte, so an odd one needs a further step
                    // to reach the next header.
                    m += 8 + s + (s & 1U);
                }
            }
            child += 8 + size + (size & 1U);
        }
        pos = riffEnd + (riffEnd & 1U);
    }
    return chunks;
}

namespace {

// The bytes of the chunks of the file at `path` that `pick` chooses from its chunk map, in the
// order it gives them; empty when the file cannot be read.
template <typename Pick>
std::string ChunkBytes(const std::filesystem::path &path, Pick pick)
{
    const std::string bytes = ReadFileBytes(path);
    tagstore::FileOps &ops = tagstore::SystemFileOps();
    tagstore::ScopedFile file(ops);
    if (ops.Open(path, tagstore::OpenMode::Read, file.Handle()))
        return {};
    std::error_code ec;
    const tagstore::ChunkMap map = tagstore::ReadChunkMap(ops, file.Get(), bytes.size(), ec);
    std::string chunks;
    // `pick` returns indexes into the map. The ranges are cut from the copy read above, so the
    // file must not change between the two reads.
    for (const int i : pick(map))
        chunks += bytes.substr(map[i].offset, map[i].End() - map[i].offset);
    return chunks;
}

} // namespace

std::string InfoListBytes(const std::filesystem::path &path)
{
    return ChunkBytes(path, [](const tagstore::ChunkMap &map) { return map.InfoLists(); });
}

// Looks only at direct children of the first RIFF; without a RIFF the result is empty.
std::string CsetBytes(const std::filesystem::path &path)
{
    return ChunkBytes(path, [](const tagstore::ChunkMap &map) {
        std::vector<int> csets;
        if (const int riff = map.FirstRiff(); riff >= 0) {
            for (const int i : map.Children(riff)) {
                if (map[i].id == tagstore::FourCc("CSET"))
                    csets.push_back(i);
            }
        }
        return csets;
    });
}

std::string ReadFileBytes(const std::filesystem::path &path)
{
    // A file that cannot be opened gives an empty string, just as an empty file does. Binary mode
    // keeps line-end bytes untranslated.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open, because writing to a failed stream leaves it failed.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

TempFolder::TempFolder()
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_path = std::filesystem::temp_directory_path() /
                 ("qm-test-" + std::to_string(random()) + std::to_string(random()));
        // Returns false when the folder already exists, and a new name is then tried, so a folder
        // is never shared with an earlier one. Other errors throw.
        if (std::filesystem::create_directory(m_path))
            return;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // Removing entries needs write and search rights on the folder, which a test may have taken
    // away. The error code overloads keep a failure from throwing out of the destructor.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::vector<std::string> TempFolder::Entries() const
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    // The directory iterator promises no order, so sorting lets tests compare against a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qm::test
