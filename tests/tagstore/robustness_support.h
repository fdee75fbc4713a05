// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::test {

/// Output and exit status of a shell command.
struct ToolRun
{
    int status = -1;
    std::string output;
};

/// Runs `command` through the shell and collects its standard output.
ToolRun RunTool(const std::string &command);

/// True when `program` is found on the PATH.
bool HaveTool(const std::string &program);

/// True when the two files hold the same bytes (compared block by block).
bool SameBytes(const std::filesystem::path &a, const std::filesystem::path &b);

/// Bytes [from, from + count) of the file.
std::string ReadRange(const std::filesystem::path &path, std::uint64_t from, std::uint64_t count);

/// True when the file at `after` is the file at `before` with the bytes from `from` on moved
/// by `shift`, apart from 64-bit fields that grew by exactly `shift` (moved offsets).
bool SameAfterShift(const std::filesystem::path &before, const std::filesystem::path &after,
                    std::uint64_t from, std::uint64_t shift);

/// Shape of an extended (OpenDML) AVI file of raw 8x8 video made as a sparse file: frame 0 in
/// the first RIFF, the last frame in a RIFF AVIX, with `fill` bytes of JUNK (holes on the
/// disk) before each, so the last frame lies past 4 GiB while the file takes a few kilobytes.
struct SparseAviRecipe
{
    std::uint64_t fill = std::uint64_t{2150} << 20;
    bool infoWithRoom = true; ///< INFO list plus 1 KiB of JUNK before movi; else no INFO at all
    bool filled = false;      ///< JUNK payloads get pseudo-random bytes instead of holes
};

/// Writes the file; returns its size in bytes.
std::uint64_t WriteSparseAvi(const std::filesystem::path &path, const SparseAviRecipe &recipe);

/// Shell-quoted path.
std::string Quoted(const std::filesystem::path &path);

} // namespace qm::test
