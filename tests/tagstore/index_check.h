// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/avi_index.h"
#include "tagstore/file_ops.h"
#include "tagstore/riff/chunk_map.h"
#include "tagstore/tag_status.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace qm::tagstore {

/// Index entries of the file at `path` that resolve to their chunks; fails the test when one
/// does not.
inline std::uint64_t ResolvedEntries(const std::filesystem::path &path)
{
    FileOps &ops = SystemFileOps();
    ScopedFile file(ops);
    EXPECT_FALSE(ops.Open(path, OpenMode::Read, file.Handle()));
    FileInfo info;
    EXPECT_FALSE(ops.Stat(file.Get(), info));
    std::error_code ec;
    const ChunkMap map = ReadChunkMap(ops, file.Get(), info.size, ec);
    const IndexScan scan = ScanIndexes(ops, file.Get(), map, 0, ec);
    EXPECT_EQ(scan.problem, TagDetail::None) << DescribeDetail(scan.problem);
    EXPECT_FALSE(ec);
    return scan.entries;
}

} // namespace qm::tagstore
