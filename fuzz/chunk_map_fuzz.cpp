// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Reads the chunk map, the INFO lists and the tags of a fuzzed file and checks the map's
// promises: every header lies inside the file, chunks come in file order inside their
// parents, the limits hold, and reading never changes the file.
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/memory_file_ops.h"
#include "tagstore/avi_reader.h"
#include "tagstore/riff/chunk_map.h"

namespace qm::fuzz {

void CheckChunkMap(const std::uint8_t *data, std::size_t size)
{
    const std::filesystem::path path = "/fuzz/input.avi";
    const std::string original(reinterpret_cast<const char *>(data), size);
    MemoryFileOps ops;
    ops.SetFile(path, original);

    // Small limits on every input, so that hitting them is explored as well.
    tagstore::ChunkMapLimits limits;
    limits.maxChunks = 64;
    limits.maxTopLevel = 16;
    limits.maxHeaderListBytes = 4096;
    for (const tagstore::ChunkMapLimits &limit : {tagstore::ChunkMapLimits{}, limits}) {
        tagstore::FileHandle handle = -1;
        QM_FUZZ_CHECK(!ops.Open(path, tagstore::OpenMode::Read, handle));
        std::error_code error;
        const tagstore::ChunkMap map = tagstore::ReadChunkMap(ops, handle, size, error, limit);
        QM_FUZZ_CHECK(!error);
        QM_FUZZ_CHECK(map.Chunks().size() <= limit.maxChunks);
        for (int i = 0; i < map.Count(); ++i) {
            const tagstore::Chunk &c = map[i];
            QM_FUZZ_CHECK(c.offset + 8 <= size);
            if (i > 0)
                QM_FUZZ_CHECK(c.offset > map[i - 1].offset);
            if (c.parent < 0) {
                QM_FUZZ_CHECK(c.depth == 0);
                QM_FUZZ_CHECK(c.overruns || c.DataEnd() <= size);
                continue;
            }
            QM_FUZZ_CHECK(c.parent < i);
            const tagstore::Chunk &p = map[c.parent];
            QM_FUZZ_CHECK(p.IsList());
            QM_FUZZ_CHECK(c.depth == p.depth + 1);
            QM_FUZZ_CHECK(c.offset >= p.offset + 12);
            // An unfinished RIFF (size 0 or 0xFFFFFFFF) holds its children up to the file end.
            const bool unfinished = p.depth == 0 && (p.size == 0 || p.size == 0xFFFFFFFFU);
            const std::uint64_t parentEnd = unfinished ? size : p.DataEnd();
            QM_FUZZ_CHECK(c.overruns || (c.DataEnd() <= parentEnd && c.DataEnd() <= size));
        }
        if (map.WhollySound()) {
            QM_FUZZ_CHECK(!map.Damaged());
            for (const tagstore::Chunk &c : map.Chunks())
                QM_FUZZ_CHECK(!c.overruns);
        }
        for (const int index : map.InfoLists())
            QM_FUZZ_CHECK(map[index].Is(tagstore::FourCc("LIST"), tagstore::FourCc("INFO")));

        tagstore::InfoContents contents;
        if (!tagstore::ReadInfoContents(ops, handle, map, 1252, contents))
            QM_FUZZ_CHECK(contents.lists.size() == map.InfoLists().size());
        ops.Close(handle);
    }

    const tagstore::ReadResult result = tagstore::ReadAviTags(ops, path);
    QM_FUZZ_CHECK(!tagstore::FileWasChanged(result.status));
    QM_FUZZ_CHECK(ops.Changes() == 0);
    QM_FUZZ_CHECK(*ops.File(path) == original);
    QM_FUZZ_CHECK(ops.OpenHandles() == 0);
}

} // namespace qm::fuzz

#ifndef QM_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    qm::fuzz::CheckChunkMap(data, size);
    return 0;
}
#endif
