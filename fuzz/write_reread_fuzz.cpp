// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Writes fuzzed tags into a fuzzed file and reads them back. What the writer reports must be
// true: a write that succeeded reads back as exactly the new tags with the media chunks
// unchanged, a write that was refused left every byte as it was, no temporary file or open
// handle stays behind, and writing the same tags again changes nothing.
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/memory_file_ops.h"
#include "tagstore/avi_reader.h"
#include "tagstore/avi_writer.h"
#include "tagstore/riff/chunk_map.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qm::fuzz {

namespace {

using tagstore::TagStatus;
/// Where each movi list's payload lies in a file: offset and length, in file order.
std::vector<std::pair<std::uint64_t, std::uint64_t>> MoviLists(MemoryFileOps &ops,
                                                               const std::filesystem::path &path)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> lists;
    const std::uint64_t size = ops.File(path)->size();
    tagstore::FileHandle handle = -1;
    if (ops.Open(path, tagstore::OpenMode::Read, handle))
        return lists;
    std::error_code error;
    const tagstore::ChunkMap map = tagstore::ReadChunkMap(ops, handle, size, error);
    ops.Close(handle);
    for (const tagstore::Chunk &c : map.Chunks()) {
        if (c.Is(tagstore::FourCc("LIST"), tagstore::FourCc("movi"))) {
            const std::uint64_t end = std::min<std::uint64_t>(c.DataEnd(), size);
            lists.emplace_back(c.PayloadOffset(), end - std::min(end, c.PayloadOffset()));
        }
    }
    return lists;
}

std::uint64_t Le64(std::string_view bytes, std::size_t at)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

/// True when `after` is `before` except for 64-bit offsets that moved by `shift`: the base
/// offsets of ix## indexes, which a rewrite patches. Everything else in movi is media and must
/// not change by one bit.
bool SameMedia(std::string_view before, std::string_view after, std::uint64_t shift)
{
    if (before.size() != after.size())
        return false;
    std::size_t i = 0;
    while (i < before.size()) {
        if (before[i] == after[i]) {
            ++i;
            continue;
        }
        bool explained = false;
        for (std::size_t k = i >= 7 ? i - 7 : 0; k <= i && !explained; ++k) {
            if (k + 8 <= before.size() && Le64(after, k) == Le64(before, k) + shift) {
                explained = true;
                i = k + 8;
            }
        }
        if (!explained)
            return false;
    }
    return true;
}

} // namespace

void CheckWriteReread(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    tagstore::TagSet tags;
    for (int field = 0; field < tagstore::kFieldCount; ++field)
        tags[field] = WideText(in.Take(in.Byte() % 32));
    const std::string_view file = in.Rest();

    const std::filesystem::path path = "/fuzz/clip.avi";
    const std::string original(file);
    MemoryFileOps ops;
    ops.SetFile(path, original);
    const auto moviBefore = MoviLists(ops, path);

    const tagstore::WriteResult result = tagstore::WriteAviTags(ops, path, tags);
    QM_FUZZ_CHECK(ops.FileCount() == 1 && ops.File(path) != nullptr);
    QM_FUZZ_CHECK(ops.OpenHandles() == 0);
    QM_FUZZ_CHECK(result.status != TagStatus::WriteFailedPartly);
    if (!tagstore::FileWasChanged(result.status)) {
        QM_FUZZ_CHECK(*ops.File(path) == original);
        if (result.status != TagStatus::NothingToChange) {
            QM_FUZZ_CHECK(!tagstore::Succeeded(result.status));
            QM_FUZZ_CHECK(!tagstore::Describe(result).empty());
            return;
        }
    }

    // Written, or nothing to change: the file now holds exactly these tags.
    QM_FUZZ_CHECK(tagstore::Succeeded(result.status));
    const tagstore::ReadResult reread = tagstore::ReadAviTags(ops, path);
    QM_FUZZ_CHECK(tagstore::Succeeded(reread.status));
    for (int field = 0; field < tagstore::kFieldCount; ++field) {
        if (StorableText(tags[field]))
            QM_FUZZ_CHECK(reread.tags[field] == tags[field]);
    }
    // The map stops at the first chunk outside a RIFF that is neither RIFF nor JUNK. Hiding a
    // stray INFO list there lets the next map see further, so the media lists seen before are
    // the first of those seen now.
    const auto moviAfter = MoviLists(ops, path);
    QM_FUZZ_CHECK(moviAfter.size() >= moviBefore.size());
    const std::string &now = *ops.File(path);
    for (std::size_t i = 0; i < moviBefore.size(); ++i) {
        const auto [oldAt, oldLength] = moviBefore[i];
        const auto [newAt, newLength] = moviAfter[i];
        QM_FUZZ_CHECK(SameMedia(std::string_view(original).substr(oldAt, oldLength),
                                std::string_view(now).substr(newAt, newLength), newAt - oldAt));
    }

    // The same tags again: nothing to do, not a byte changed.
    bool storable = true;
    for (int field = 0; field < tagstore::kFieldCount; ++field)
        storable = storable && StorableText(tags[field]);
    if (storable) {
        const std::string written = *ops.File(path);
        const tagstore::WriteResult second = tagstore::WriteAviTags(ops, path, tags);
        QM_FUZZ_CHECK(second.status == TagStatus::NothingToChange);
        QM_FUZZ_CHECK(*ops.File(path) == written);
    }
}

} // namespace qm::fuzz

#ifndef QM_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    qm::fuzz::CheckWriteReread(data, size);
    return 0;
}
#endif
