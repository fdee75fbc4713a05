// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm::test {

/// Where a fixture keeps its INFO list.
enum class InfoPlace
{
    None,
    AfterHdrl,  ///< top level of the first RIFF, between hdrl and movi (ffmpeg)
    InsideHdrl, ///< last child of hdrl
    AfterIdx1,  ///< top level of the first RIFF, after idx1
};

enum class Idx1Kind
{
    None,
    Relative, ///< offsets from the movi list type (ffmpeg)
    Absolute, ///< file offsets (GStreamer)
};

/// A small AVI file, described by the parts that matter to tags.
struct AviRecipe
{
    std::vector<std::pair<std::string, std::string>> info; ///< item id and raw payload bytes
    /// Items of a second INFO list after idx1 (none when empty).
    std::vector<std::pair<std::string, std::string>> trailingInfo;
    InfoPlace infoPlace = InfoPlace::AfterHdrl;
    std::uint32_t junkAfterInfo = 0;  ///< payload of a JUNK after INFO (before movi); 0: none
    std::uint32_t junkBeforeInfo = 0; ///< payload of a JUNK between hdrl and INFO; 0: none
    /// Payload of a CSET chunk just before the place of INFO; none: no CSET chunk.
    std::optional<std::string> cset;
    std::uint32_t strlJunk = 24; ///< placeholder JUNK in each strl (without OpenDML)
    int streams = 1;             ///< stream 0 is video ('dc'), the others audio ('wb')
    int frames = 3;              ///< chunks per stream in each movi
    Idx1Kind idx1 = Idx1Kind::Relative;
    bool openDml = false;       ///< indx super index per stream, ix## at the end of each movi
    bool indexBaseZero = false; ///< ix## with base 0 and absolute entries (GStreamer)
    int extraRiffs = 0;         ///< RIFF AVIX parts after the first
};

/// The bytes of the file `recipe` describes. Every index entry points at its chunk.
std::string BuildAvi(const AviRecipe &recipe);

/// The id and payload of every media chunk (inside each movi, ix## indexes left out) in file order,
/// found by walking the file; used to check that a write kept the media data.
std::vector<std::pair<std::string, std::string>> MediaChunks(const std::string &bytes);

/// Encodes a RIFF item: id, little-endian size, payload, pad byte for odd sizes.
std::string RiffChunk(const std::string &id, const std::string &payload);

/// `value` as `width` little-endian bytes (a RIFF size is 4, an OpenDML offset 8).
std::string Le(std::uint64_t value, int width);

/// `avi` with `levels` LIST strl nested one in the next at the start of its hdrl, and the sizes
/// of hdrl and the RIFF grown to match: a file whose header lists are nested too deeply to
/// walk. `avi` is any AVI file whose first "hdrl" is its header list.
std::string WithNestedStrlLists(std::string avi, std::size_t levels);

std::string ReadFileBytes(const std::filesystem::path &path);
/// The bytes of every INFO list of the file at `path`, headers and pad bytes included, in
/// file order; empty when it has none or cannot be read.
std::string InfoListBytes(const std::filesystem::path &path);
/// The same for every CSET chunk at the top level of the file: how its lists are marked.
std::string CsetBytes(const std::filesystem::path &path);
void WriteFileBytes(const std::filesystem::path &path, const std::string &bytes);

/// A fresh empty folder under the system temporary folder, removed with this object.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    const std::filesystem::path &Path() const { return m_path; }
    std::filesystem::path operator/(const std::string &name) const { return m_path / name; }
    /// Names of the entries now in the folder, sorted.
    std::vector<std::string> Entries() const;

private:
    std::filesystem::path m_path;
};

} // namespace qm::test
