// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/avi_reader.h"

#include <algorithm>
#include <cerrno>

namespace qm::tagstore {
namespace {

// An INFO list holds a few short texts; anything longer than this is not read past here.
constexpr std::uint64_t kMaxInfoBytes = 16U << 20;

} // namespace

TagStatus StatusOfOpenError(std::error_code error)
{
    switch (error.value()) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return TagStatus::NotFound;
    case EISDIR:
        return TagStatus::NotAFile;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return TagStatus::ReadOnly;
    default:
        return TagStatus::ReadFailed;
    }
}

std::error_code ReadInfoContents(FileOps &ops, FileHandle file, const ChunkMap &map,
                                 unsigned fallbackCodePage, InfoContents &contents)
{
    contents = InfoContents{};
    contents.codePage = fallbackCodePage;
    const int riff = map.FirstRiff();
    if (const int cset = riff < 0 ? -1 : map.FindChild(riff, FourCc("CSET")); cset >= 0) {
        unsigned char page[2] = {};
        std::size_t got = 0;
        if (map[cset].size >= 2 && !ops.ReadAt(file, map[cset].PayloadOffset(), page, 2, got) &&
            got == 2 && GetLe16(page) != 0) {
            contents.codePage = GetLe16(page);
        }
    }
    for (const int index : map.InfoLists()) {
        const Chunk &list = map[index];
        // Clamp a list that runs past the end of the file to what is there.
        const std::uint64_t start = list.PayloadOffset() + 4;
        const std::uint64_t end = std::min(list.DataEnd(), map.FileSize());
        std::uint64_t length = end > start ? end - start : 0;
        if (length > kMaxInfoBytes) {
            length = kMaxInfoBytes;
            contents.damaged = true;
        }
        std::string bytes;
        if (const std::string *kept = map.KeptPayload(index);
            kept != nullptr && kept->size() == length) {
            bytes = *kept;
        } else {
            bytes.resize(static_cast<std::size_t>(length));
            std::size_t got = 0;
            if (const std::error_code ec = ops.ReadAt(file, start, bytes.data(), bytes.size(), got))
                return ec;
            bytes.resize(got);
        }
        contents.damaged = contents.damaged || list.overruns;
        contents.lists.push_back(ParseInfoItems(bytes, contents.damaged));
        MergeTags(contents.lists.back(), contents.codePage, contents.tags);
    }
    return {};
}

ReadResult ReadAviTags(FileOps &ops, const std::filesystem::path &path, unsigned fallbackCodePage)
{
    ReadResult result;
    ScopedFile file(ops);
    if (const std::error_code ec = ops.Open(path, OpenMode::Read, file.Handle())) {
        result.status = StatusOfOpenError(ec);
        if (result.status == TagStatus::ReadOnly)
            result.status = TagStatus::ReadFailed; // not allowed to read it at all
        result.detail = std::string(DescribeStatus(result.status));
        return result;
    }
    FileInfo info;
    if (const std::error_code ec = ops.Stat(file.Get(), info)) {
        result.status = TagStatus::ReadFailed;
        result.detail = std::string(DescribeStatus(result.status));
        return result;
    }
    if (!info.regular) {
        result.status = TagStatus::NotAFile;
        result.detail = std::string(DescribeStatus(result.status));
        return result;
    }
    std::error_code readError;
    const ChunkMap map = ReadChunkMap(ops, file.Get(), info.size, readError);
    if (readError || !map.IsAvi()) {
        result.status = readError ? TagStatus::ReadFailed : TagStatus::NotAvi;
        result.detail = std::string(DescribeStatus(result.status));
        return result;
    }
    InfoContents contents;
    if (ReadInfoContents(ops, file.Get(), map, fallbackCodePage, contents)) {
        result.status = TagStatus::ReadFailed;
        result.detail = std::string(DescribeStatus(result.status));
        return result;
    }
    result.tags = contents.tags;
    result.status = (map.Damaged() || contents.damaged) ? TagStatus::ReadDamaged : TagStatus::Read;
    if (result.status == TagStatus::ReadDamaged)
        result.detail = std::string(DescribeStatus(result.status));
    return result;
}

} // namespace qm::tagstore
