// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/file_ops.h"
#include "tagstore/riff/chunk_map.h"
#include "tagstore/write_plan.h"

#include <filesystem>

namespace qm::tagstore {

/// Carries out a rewrite `plan` (Plan::Kind::Rewrite) of `target`, open as `original` under
/// the exclusive lock and described by `info` and `map`: one copy with the new list and free
/// space after it, every moved offset patched, zeros in place of the payloads that may hold
/// old text (Plan::blank), checked, flushed and renamed over the original. The original is
/// never written; a temporary file left over is removed.
WriteResult Rewrite(FileOps &ops, ScopedFile &original, const std::filesystem::path &target,
                    const FileInfo &info, const ChunkMap &map, const Plan &plan,
                    const WriteOptions &options);

/// Removes the temporary files that killed rewrites of `target` left: a rewrite in progress
/// holds the exclusive lock of its temporary file, so only those of dead writers can be
/// locked here. A shared lock proves that as well and needs no write access. Unless
/// `thorough`, the names are looked up only when the first is taken: rewrites of one file
/// never run at once (they hold its lock) and each takes the first free name, so what killed
/// rewrites leave always includes the first name. A write that needs no temporary file then
/// costs one failed look-up (a round trip on a share), not one per name.
void RemoveStaleTemps(FileOps &ops, const std::filesystem::path &target, bool thorough);

} // namespace qm::tagstore
