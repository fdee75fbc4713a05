// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/avi_writer.h"

#include "tagstore/avi_reader.h"
#include "tagstore/in_place_writer.h"
#include "tagstore/info/info_list.h"
#include "tagstore/rewriter.h"
#include "tagstore/riff/chunk_map.h"
#include "tagstore/write_plan.h"

namespace qm::tagstore {
namespace {

/// Left alone because another writer or reader of ours holds the file.
WriteResult Busy()
{
    WriteResult result = Outcome(TagStatus::ReadFailed);
    result.busy = true;
    return result;
}

/// Works out the new INFO list from the file's lists, read under the write's lock; nothing
/// (with the reason: a detail of the tag store's own, or the caller's words) leaves the file
/// alone.
using ListMaker = std::function<std::optional<std::vector<InfoItem>>(
    const InfoContents &contents, TagDetail &detail, std::string &reason)>;

/// Opens the file `path` leads to (a symbolic link stays a link: the file it points to is the
/// one written) under the write's exclusive lock, or, when it is not ours to write, under a
/// shared lock to read it all the same (`writable` false). Nothing when it is open.
std::optional<WriteResult> OpenForWrite(FileOps &ops, const std::filesystem::path &path,
                                        const WriteOptions &options, ScopedFile &file,
                                        std::filesystem::path &target, FileInfo &info,
                                        bool &writable)
{
    if (const std::error_code ec = ops.ResolveLinks(path, target))
        return Outcome(StatusOfOpenError(ec) == TagStatus::NotFound ? TagStatus::NotFound
                                                                    : TagStatus::ReadFailed);
    // A device or pipe put under the name is never opened for writing.
    if (!ops.StatPath(target, info) && !info.regular)
        return Outcome(TagStatus::NotAFile);
    // One writer at a time, and no reader meanwhile, from the first read to the last flush.
    // The lock is taken on a handle open for writing, and every read and write goes through
    // it: on network mounts an exclusive lock needs write access, and a locked file may
    // refuse I/O through any other handle.
    writable = true;
    const auto busy = [&options](std::error_code ec) {
        return !options.waitForLock && ec == std::errc::resource_unavailable_try_again;
    };
    if (const std::error_code ec =
            OpenLocked(ops, target, OpenMode::ReadWrite, LockKind::Exclusive, file, info,
                       options.waitForLock, options.stopWaiting)) {
        if (busy(ec))
            return Busy();
        if (StatusOfOpenError(ec) != TagStatus::ReadOnly)
            return Outcome(StatusOfOpenError(ec));
        // Not ours to write: read it all the same, to tell "unchanged" from "read-only",
        // and never write.
        writable = false;
        if (const std::error_code readError =
                OpenLocked(ops, target, OpenMode::Read, LockKind::Shared, file, info,
                           options.waitForLock, options.stopWaiting)) {
            if (busy(readError))
                return Busy();
            const TagStatus status = StatusOfOpenError(readError);
            return Outcome(status == TagStatus::ReadOnly ? TagStatus::ReadFailed : status);
        }
    }
    return std::nullopt;
}

/// Reads the chunk map and the INFO lists of the open file and refuses a file that cannot
/// be written soundly or that no longer matches the read the new values came from.
std::optional<WriteResult> ReadForWrite(FileOps &ops, FileHandle file, const FileInfo &info,
                                        const WriteOptions &options, ChunkMap &map,
                                        InfoContents &contents)
{
    std::error_code ec;
    map = ReadChunkMap(ops, file, info.size, ec);
    if (ec)
        return Outcome(TagStatus::ReadFailed);
    // A file of no form we know, or of one we only read, is no file of ours to write.
    if (const std::optional<TagStatus> refusal = FormRefusal(map))
        return Outcome(*refusal);
    if (const TagDetail problem = WalkProblem(map); problem != TagDetail::None)
        return Outcome(TagStatus::Damaged, problem);
    if (ReadInfoContents(ops, file, map, options.fallbackCodePage, contents))
        return Outcome(TagStatus::ReadFailed);
    if (map.FirstRiff() != 0 || map.FirstMediaList() < 0)
        return Outcome(TagStatus::Damaged, TagDetail::NoMediaList);
    if (!TagListSound(map, contents))
        return Outcome(TagStatus::Damaged, TagDetail::TagListDamaged);
    // Players take movi for hdrl's sibling, but our writes rely on sizes that add up.
    if (map.Notes().headerOverlapsMedia)
        return Outcome(TagStatus::Damaged, TagDetail::HeaderOverlapsMedia);
    // After the checks above: a file whose tags could not be read at all is named as damaged,
    // not as changed since a read that failed.
    if (options.expected && *options.expected != StampOf(info, contents))
        return Outcome(TagStatus::ChangedSinceRead);
    return std::nullopt;
}

/// Carries out an in-place or rewrite `plan` on the checked file.
WriteResult Carry(FileOps &ops, ScopedFile &file, const std::filesystem::path &target,
                  const FileInfo &info, const ChunkMap &map, const Plan &plan,
                  const WriteOptions &options)
{
    if (plan.kind == Plan::Kind::InPlace) {
        FileInfo named;
        WriteResult result = WriteInPlace(ops, file.Get(), plan, options);
        // Had the name been given to another file during the write, the tags went into a file
        // that no longer has a name, and the file the user sees was not changed by us. (When
        // the name cannot be looked up, the write stands: it most likely landed.)
        if (result.status == TagStatus::WrittenInPlace && !ops.StatPath(target, named) &&
            (named.device != info.device || named.inode != info.inode))
            return Outcome(TagStatus::ChangedMeanwhile);
        return result;
    }
    return Rewrite(ops, file, target, info, map, plan, options);
}

/// Puts the list `make` gives in place of the file's INFO lists; `exact`: byte for byte, never
/// padded to fit.
/// `exactCset`: the CSET state an exact list goes back with, when known.
WriteResult WriteInfoList(FileOps &ops, const std::filesystem::path &path, const ListMaker &make,
                          bool exact, const WriteOptions &options,
                          const std::optional<CsetPayload> &exactCset = std::nullopt)
{
    ScopedFile file(ops);
    std::filesystem::path target;
    FileInfo info;
    bool writable = true;
    if (std::optional<WriteResult> failed =
            OpenForWrite(ops, path, options, file, target, info, writable))
        return *failed;
    ChunkMap map;
    InfoContents contents;
    if (std::optional<WriteResult> refused =
            ReadForWrite(ops, file.Get(), info, options, map, contents))
        return *refused;

    std::string reason;
    TagDetail detail = TagDetail::None;
    std::optional<std::vector<InfoItem>> items = make(contents, detail, reason);
    if (!items)
        return Outcome(TagStatus::Declined, detail, reason);

    const Plan plan = MakePlan(map, contents, std::move(*items), exact, options, exactCset);
    if (plan.kind == Plan::Kind::Nothing) {
        WriteResult result = Outcome(TagStatus::NothingToChange);
        result.stamp = StampOf(info, contents);
        for (const std::vector<InfoItem> &list : contents.lists)
            result.items.insert(result.items.end(), list.begin(), list.end());
        if (!result.items.empty())
            result.cset = contents.cset;
        return result;
    }
    if (plan.kind == Plan::Kind::Refuse)
        return Outcome(plan.refusal, plan.detail);

    // Write protection is honoured even where the process could override it.
    if (!writable || (info.mode & 0222) == 0)
        return Outcome(TagStatus::ReadOnly);
    RemoveStaleTemps(ops, target, plan.kind == Plan::Kind::Rewrite);
    // The open file and the name must both still be the file that was read: another program
    // may have changed it, or put a new file under the name, since it was read.
    FileInfo now;
    FileInfo named;
    if (ops.Stat(file.Get(), now) || ops.StatPath(target, named))
        return Outcome(TagStatus::ReadFailed);
    if (!SameFile(now, info) || !SameFile(named, info))
        return Outcome(TagStatus::ChangedMeanwhile);

    WriteResult result = Carry(ops, file, target, info, map, plan, options);
    if (Succeeded(result.status)) {
        result.items = plan.items;
        result.cset = CsetPayloadOf(plan.cset);
    }
    return result;
}

/// The file's INFO as a write's update sees it: every item decoded with its list's page.
InfoView ViewOf(const InfoContents &contents)
{
    InfoView view{contents.tags, {}};
    for (std::size_t li = 0; li < contents.lists.size(); ++li) {
        const TextPage page = li < contents.listPages.size() ? contents.listPages[li] : TextPage{};
        for (const InfoItem &item : contents.lists[li])
            view.items.push_back(ItemText{item.id, DecodeItemText(item.data, page)});
    }
    return view;
}

} // namespace

WriteResult WriteRiffTags(FileOps &ops, const std::filesystem::path &path, const TagSet &tags,
                          const WriteOptions &options)
{
    return UpdateRiffTags(
        ops, path, [&tags](const TagSet &, std::string &) { return std::optional<TagSet>(tags); },
        options);
}

WriteResult UpdateRiffTags(FileOps &ops, const std::filesystem::path &path, const TagUpdate &update,
                           const WriteOptions &options)
{
    const InfoUpdate edit = [&update](const InfoView &old, std::string &reason) {
        std::optional<TagSet> tags = update(old.tags, reason);
        return tags ? std::optional(InfoEdit{std::move(*tags), {}, false}) : std::nullopt;
    };
    return UpdateRiffInfo(ops, path, edit, options);
}

WriteResult WriteRiffInfo(FileOps &ops, const std::filesystem::path &path, const InfoEdit &edit,
                          const WriteOptions &options)
{
    return UpdateRiffInfo(
        ops, path, [&edit](const InfoView &, std::string &) { return std::optional(edit); },
        options);
}

WriteResult UpdateRiffInfo(FileOps &ops, const std::filesystem::path &path,
                           const InfoUpdate &update, const WriteOptions &options)
{
    const ListMaker make = [&update, &options](const InfoContents &contents, TagDetail &detail,
                                               std::string &reason) {
        const std::optional<InfoEdit> edit = update(ViewOf(contents), reason);
        if (!edit) {
            if (!reason.empty())
                detail = TagDetail::OwnWords;
            return std::optional<std::vector<InfoItem>>();
        }
        ListRefusal refusal;
        std::optional<std::vector<InfoItem>> items =
            BuildInfoList(contents.lists, contents.listPages, *edit, options.encoding,
                          options.fallbackCodePage, refusal);
        if (!items) {
            detail = refusal.detail;
            reason = refusal.note;
        }
        return items;
    };
    return WriteInfoList(ops, path, make, false, options);
}

WriteResult RestoreRiffInfo(FileOps &ops, const std::filesystem::path &path,
                            const std::vector<InfoItem> &items, const WriteOptions &options)
{
    return RestoreRiffInfo(ops, path, items, std::nullopt, options);
}

WriteResult RestoreRiffInfo(FileOps &ops, const std::filesystem::path &path,
                            const std::vector<InfoItem> &items,
                            const std::optional<CsetPayload> &cset, const WriteOptions &options)
{
    const ListMaker make = [&items](const InfoContents &, TagDetail &, std::string &) {
        return std::optional(items);
    };
    return WriteInfoList(ops, path, make, true, options, cset);
}
} // namespace qm::tagstore
