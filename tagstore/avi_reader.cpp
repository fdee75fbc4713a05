// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/avi_reader.h"

#include "tagstore/info/code_page.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <utility>

namespace qm::tagstore {
namespace {

constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

#ifdef _WIN32
// A file replaced while open may keep its link until the last handle closes.
constexpr bool kUnlinkShowsInLinkCount = false;
#else
constexpr bool kUnlinkShowsInLinkCount = true;
#endif

void Mix(std::uint64_t &hash, const void *data, std::size_t count)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (std::size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * kFnvPrime;
}

bool SameFileObject(const FileInfo &a, const FileInfo &b)
{
    return a.device == b.device && a.inode == b.inode;
}

/// Errors that say the file system keeps no locks: go on without them.
bool LocksUnsupported(std::error_code ec)
{
    return ec == std::errc::no_lock_available || ec == std::errc::operation_not_supported ||
           ec == std::errc::function_not_supported || ec == std::errc::invalid_argument;
}

ReadResult Failed(TagStatus status, TagDetail detail = TagDetail::None)
{
    ReadResult result;
    result.status = status;
    result.detail = detail;
    return result;
}

bool AllAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool HasUtf16Mark(std::string_view bytes)
{
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

/// How the items of unmarked lists read: "ascii" when every byte is, "utf-8" when each item
/// is UTF-8, else the fallback page. Items with a UTF-16 byte-order mark say nothing.
std::string UnmarkedName(const std::vector<InfoItem> &items, unsigned fallbackCodePage)
{
    bool ascii = true;
    bool utf8 = true;
    for (const InfoItem &item : items) {
        if (HasUtf16Mark(item.data))
            continue;
        const std::string_view text =
            std::string_view(item.data).substr(0, std::min(item.data.find('\0'), item.data.size()));
        ascii = ascii && AllAscii(text);
        utf8 = utf8 && IsStrictUtf8(text);
    }
    if (ascii)
        return "ascii";
    return utf8 ? "utf-8" : CodePageName(fallbackCodePage);
}

std::string EncodingName(const InfoContents &contents, const std::vector<InfoItem> &items)
{
    if (contents.markedCodePage)
        return CodePageName(contents.codePage);
    const std::string read = UnmarkedName(items, contents.codePage);
    if (contents.unconvertedCodePage != 0)
        return "code page " + std::to_string(contents.unconvertedCodePage) +
               " (not convertible; read as " + read + ")";
    return read == "ascii" ? read : read + " (unmarked)";
}

/// A CSET chunk directly in the first RIFF that names a code page.
struct CsetPage
{
    std::uint64_t at = 0; ///< offset of the chunk
    unsigned page = 0;
    std::string payload; ///< at most kMaxCsetBytes
};

/// The payload of the CSET chunk at `index`: kept by the walk, else read; empty when it cannot
/// be read.
std::string CsetPayloadAt(FileOps &ops, FileHandle file, const ChunkMap &map, int index)
{
    if (const std::string *kept = map.KeptPayload(index); kept != nullptr)
        return kept->substr(0, kMaxCsetBytes);
    const std::uint64_t end = std::min(map[index].DataEnd(), map.FileSize());
    const std::uint64_t start = map[index].PayloadOffset();
    std::string payload(
        static_cast<std::size_t>(std::min(end > start ? end - start : 0, kMaxCsetBytes)), '\0');
    std::size_t got = 0;
    if (ops.ReadAt(file, start, payload.data(), payload.size(), got))
        got = 0;
    payload.resize(got);
    return payload;
}

/// The CSET chunks directly in the first RIFF that name a code page, in file order. Each
/// payload is kept whole, so that an undo can give the file back this very chunk.
std::vector<CsetPage> CsetPages(FileOps &ops, FileHandle file, const ChunkMap &map)
{
    std::vector<CsetPage> pages;
    const int riff = map.FirstRiff();
    if (riff < 0)
        return pages;
    for (const int cset : map.Children(riff)) {
        if (map[cset].id != FourCc("CSET"))
            continue;
        std::string payload = CsetPayloadAt(ops, file, map, cset);
        const unsigned page = payload.size() >= 2 ? GetLe16(payload.data()) : 0;
        if (page != 0)
            pages.push_back({map[cset].offset, page, std::move(payload)});
    }
    return pages;
}

/// Reads the payload after the list type of the INFO list at `index`, clamped to the end of
/// the file and to kMaxInfoListBytes (then setting `cut`).
std::error_code ReadListBytes(FileOps &ops, FileHandle file, const ChunkMap &map, int index,
                              std::string &bytes, bool &cut)
{
    const Chunk &list = map[index];
    // Clamp a list that runs past the end of the file to what is there.
    const std::uint64_t start = list.PayloadOffset() + 4;
    const std::uint64_t end = std::min(list.DataEnd(), map.FileSize());
    std::uint64_t length = end > start ? end - start : 0;
    if (length > kMaxInfoListBytes) {
        length = kMaxInfoListBytes;
        cut = true;
    }
    if (const std::string *kept = map.KeptPayload(index);
        kept != nullptr && kept->size() == length) {
        bytes = *kept;
        return {};
    }
    bytes.resize(static_cast<std::size_t>(length));
    std::size_t got = 0;
    if (const std::error_code ec = ops.ReadAt(file, start, bytes.data(), bytes.size(), got))
        return ec;
    bytes.resize(got);
    return {};
}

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
    case ENODEV:
    case ENXIO:
        return TagStatus::NotAFile;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return TagStatus::ReadOnly;
    case EINTR:
        return TagStatus::Stopped;
    default:
        return TagStatus::ReadFailed;
    }
}

std::error_code ReadInfoContents(FileOps &ops, FileHandle file, const ChunkMap &map,
                                 unsigned fallbackCodePage, InfoContents &contents)
{
    contents = InfoContents{};
    contents.checksum = kFnvOffsetBasis;
    if (!CodePageAvailable(fallbackCodePage))
        fallbackCodePage = kDefaultFallbackCodePage;
    // Each list is read with the code page of the CSET before it (the one written with it),
    // else with the file's first; a file without one gets the fallback, and so does a list
    // whose CSET names a page this system cannot convert.
    const std::vector<CsetPage> pages = CsetPages(ops, file, map);
    // Lists come in file order, so the CSET before each one is found in one pass.
    std::size_t before = 0;
    const auto pageFor = [&](std::uint64_t at) {
        TextPage page{fallbackCodePage, false, fallbackCodePage};
        if (pages.empty())
            return page;
        while (before < pages.size() && pages[before].at < at)
            ++before;
        const CsetPage &marking = pages[before == 0 ? 0 : before - 1];
        contents.cset = marking.payload;
        const bool convertible = CodePageAvailable(marking.page);
        contents.unconvertedCodePage = convertible ? 0 : marking.page;
        return convertible ? TextPage{marking.page, true, fallbackCodePage} : page;
    };
    TextPage page = pageFor(0);
    for (const int index : map.InfoLists()) {
        const Chunk &list = map[index];
        std::string bytes;
        if (const std::error_code ec =
                ReadListBytes(ops, file, map, index, bytes, contents.damaged))
            return ec;
        contents.damaged = contents.damaged || list.overruns;
        Mix(contents.checksum, &list.offset, sizeof list.offset);
        Mix(contents.checksum, bytes.data(), bytes.size());
        contents.lists.push_back(ParseInfoItems(bytes, contents.damaged));
        page = pageFor(list.offset);
        contents.listPages.push_back(page);
        MergeTags(contents.lists.back(), page, contents.tags);
    }
    contents.codePage = page.codePage;
    contents.markedCodePage = page.marked;
    return {};
}

TagDetail WalkProblem(const ChunkMap &map)
{
    if (map.Notes().tooDeep)
        return TagDetail::NestedTooDeep;
    if (map.Notes().limitReached)
        return TagDetail::TooManyParts;
    return TagDetail::None;
}

bool TagListSound(const ChunkMap &map, const InfoContents &contents)
{
    // A walk cut short by a limit may have passed over a later list: showing an earlier one
    // would show a value that is not the file's.
    if (WalkProblem(map) != TagDetail::None)
        return false;
    // Without the media chunk and without a list the walk may have stopped before a list it
    // never saw.
    if (contents.damaged || (map.FirstMediaList() < 0 && map.InfoLists().empty()))
        return false;
    for (const int index : map.InfoLists()) {
        if (!map.PathSound(index))
            return false;
    }
    return true;
}

TagStamp StampOf(const FileInfo &info, const InfoContents &contents)
{
    return TagStamp{info.device, info.inode, info.size, info.mtimeNs, contents.checksum};
}

std::error_code OpenLocked(FileOps &ops, const std::filesystem::path &path, OpenMode mode,
                           LockKind kind, ScopedFile &file, FileInfo &info, bool wait,
                           const LockWaitStop &stop)
{
    // A writer that replaced the file while we waited leaves us holding the old one: try
    // again with what the name leads to now.
    constexpr int kAttempts = 8;
    for (int attempt = 0;; ++attempt) {
        file.Reset();
        if (const std::error_code ec = ops.Open(path, mode, file.Handle())) {
            file.Handle() = -1;
            return ec;
        }
        if (const std::error_code ec = ops.Stat(file.Get(), info))
            return ec;
        if (!info.regular)
            return std::make_error_code(std::errc::no_such_device);
        if (const std::error_code ec =
                wait ? ops.Lock(file.Get(), kind, stop) : ops.TryLock(file.Get(), kind);
            ec && !LocksUnsupported(ec))
            return ec;
        FileInfo named;
        if (const std::error_code ec = ops.StatPath(path, named))
            return ec;
        if (const std::error_code ec = ops.Stat(file.Get(), info))
            return ec;
        if (SameFileObject(named, info) || attempt + 1 == kAttempts)
            return {};
    }
}

namespace {

/// OpenLocked() for a read, with the fewest calls: open, lock, stat. A rewrite replaces the
/// file only while it holds the exclusive lock, and only a file with one link (it refuses
/// others), so a reader that got its shared lock on a file the rewrite replaced finds that
/// file without a link: it then opens what the name leads to now. Where an open file's link
/// count does not show this, the name is checked as OpenLocked() does.
std::error_code OpenShared(FileOps &ops, const std::filesystem::path &path, ScopedFile &file,
                           FileInfo &info, const LockWaitStop &stop)
{
    if constexpr (!kUnlinkShowsInLinkCount)
        return OpenLocked(ops, path, OpenMode::Read, LockKind::Shared, file, info, true, stop);
    constexpr int kAttempts = 8;
    for (int attempt = 0;; ++attempt) {
        file.Reset();
        if (const std::error_code ec = ops.Open(path, OpenMode::Read, file.Handle())) {
            file.Handle() = -1;
            return ec;
        }
        std::error_code locked = ops.TryLock(file.Get(), LockKind::Shared);
        if (locked == std::errc::resource_unavailable_try_again) {
            // A writer holds the file. Wait for it only on a regular file: a device or pipe
            // swapped in under the name must not hang the read.
            if (const std::error_code ec = ops.Stat(file.Get(), info))
                return ec;
            if (!info.regular)
                return std::make_error_code(std::errc::no_such_device);
            locked = ops.Lock(file.Get(), LockKind::Shared, stop);
        }
        if (locked && !LocksUnsupported(locked))
            return locked;
        // Stat under the lock: size and time are those of the bytes about to be read.
        if (const std::error_code ec = ops.Stat(file.Get(), info))
            return ec;
        if (!info.regular)
            return std::make_error_code(std::errc::no_such_device);
        if (info.linkCount != 0 || attempt + 1 == kAttempts)
            return {};
    }
}

} // namespace

ReadResult ReadRiffTags(FileOps &ops, const std::filesystem::path &path, unsigned fallbackCodePage,
                        const LockWaitStop &stop)
{
    ScopedFile file(ops);
    FileInfo info;
    if (const std::error_code ec = OpenShared(ops, path, file, info, stop)) {
        const TagStatus status = StatusOfOpenError(ec);
        // Not allowed to read it at all.
        return Failed(status == TagStatus::ReadOnly ? TagStatus::ReadFailed : status);
    }
    std::error_code readError;
    const ChunkMap map = ReadChunkMap(ops, file.Get(), info.size, readError);
    if (readError || map.Form() == nullptr)
        return Failed(readError ? TagStatus::ReadFailed : TagStatus::NotAvi);
    if (const TagDetail problem = WalkProblem(map); problem != TagDetail::None)
        return Failed(TagStatus::TagListDamaged, problem);
    InfoContents contents;
    if (ReadInfoContents(ops, file.Get(), map, fallbackCodePage, contents))
        return Failed(TagStatus::ReadFailed);
    // An unsound list must not pass for a file without tags.
    if (!TagListSound(map, contents))
        return Failed(TagStatus::TagListDamaged, WalkProblem(map));
    ReadResult result;
    result.tags = std::move(contents.tags);
    result.stamp = StampOf(info, contents);
    result.cset = std::move(contents.cset);
    for (std::size_t i = 0; i < contents.lists.size(); ++i) {
        std::vector<InfoItem> &list = contents.lists[i];
        result.itemPages.insert(result.itemPages.end(), list.size(), contents.listPages[i]);
        result.items.insert(result.items.end(), std::make_move_iterator(list.begin()),
                            std::make_move_iterator(list.end()));
    }
    result.encoding = EncodingName(contents, result.items);
    result.status = map.Damaged() ? TagStatus::ReadDamaged : TagStatus::Read;
    return result;
}

std::vector<ItemText> ItemTextsOf(const ReadResult &result, unsigned fallbackCodePage)
{
    // A result made without the reader (from a journal) has no pages: its CSET says.
    TextPage page{fallbackCodePage, false, fallbackCodePage};
    if (result.cset && result.cset->size() >= 2 && CodePageAvailable(GetLe16(result.cset->data())))
        page = TextPage{GetLe16(result.cset->data()), true, fallbackCodePage};
    const bool perItem = result.itemPages.size() == result.items.size();
    std::vector<ItemText> texts;
    texts.reserve(result.items.size());
    for (std::size_t i = 0; i < result.items.size(); ++i)
        texts.push_back(
            ItemText{result.items[i].id,
                     DecodeItemText(result.items[i].data, perItem ? result.itemPages[i] : page)});
    return texts;
}

} // namespace qm::tagstore
