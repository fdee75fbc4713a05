// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/avi_reader.h"
#include "tagstore/avi_writer.h"
#include "tagstore/file_ops.h"
#include "tagstore/info/tag_text.h"
#include "tagstore/tag_set.h"
#include "tagstore/tag_stamp.h"
#include "tagstore/tag_status.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

/// The one wrapper through which the program reads and writes the six tags of AVI files.
///
/// Use: select a file with FileName(), then call Read(), the getters or SetTags() for it.
/// Nothing is opened by FileName() itself. Getters of a file that is missing, unreadable or
/// not an AVI yield empty strings; LastError() then says why in plain language. A file read
/// once is not parsed again while its identity, size and modification time stay the same;
/// each FileName() call looks at the file once more (one stat) to notice such a change.
class CReelcapctrl
{
public:
    /// Uses the operating system's files.
    CReelcapctrl();
    /// Uses `ops` for every file operation (tests inject failures here); `ops` must outlive
    /// this object.
    explicit CReelcapctrl(qm::tagstore::FileOps &ops);
    ~CReelcapctrl();
    CReelcapctrl(const CReelcapctrl &) = delete;
    CReelcapctrl &operator=(const CReelcapctrl &) = delete;

    /// Selects the file that later calls act on (full path).
    void FileName(const std::filesystem::path &path);

    /// The whole read of the selected file, shared with this object's memory of it: read
    /// when not remembered or changed since. Its status says whether it found tags; its
    /// stamp, items, CSET and encoding hold only when it did. None when the file cannot be
    /// looked at at all (missing, no access); LastError() then says why.
    std::shared_ptr<const qm::tagstore::ReadResult> Read();

    std::u16string GetTitle();
    std::u16string GetAuthor();
    std::u16string GetCopyright();
    std::u16string GetComment();
    std::u16string GetCategory();
    std::u16string GetGenre();
    /// All six tags of the selected file at once (empty fields when it cannot be read).
    qm::tagstore::TagSet GetTags();
    /// The stamp of the read behind the getters of the selected file; nothing when it could
    /// not be read.
    std::optional<qm::tagstore::TagStamp> GetStamp();
    /// The stamp of the last read of `path` that this object remembers, without looking at
    /// the file again; nothing when none is remembered.
    std::optional<qm::tagstore::TagStamp> CachedStamp(const std::filesystem::path &path) const;
    /// Forgets what was read of `path`, which a write has just changed: the next read of it
    /// reads the file again.
    void Forget(const std::filesystem::path &path);

    /// Writes the six tags of the selected file. Note the argument order: Comment comes last.
    /// An empty value removes that tag; every other part of the file is kept byte for byte.
    /// Updates the file immediately. Returns false when the file was not written; the file
    /// is then exactly as it was and LastError() says why. `reserved` is always false.
    bool SetTags(const std::u16string &title, const std::u16string &author,
                 const std::u16string &copyright, const std::u16string &category,
                 const std::u16string &genre, const std::u16string &comment, bool reserved);

    /// Puts exactly `items` (ReadResult::items of Read()) in place of the selected file's INFO
    /// lists, so that it holds those tags byte for byte again, but only while it still matches
    /// `stamp`. With `cset` (ReadResult::cset) the file gets back that CSET state too; without,
    /// it keeps no CSET chunk. Updates the file immediately; returns false when it was not
    /// written.
    bool RestoreInfoItems(const std::vector<qm::tagstore::InfoItem> &items,
                          const qm::tagstore::TagStamp &stamp,
                          const std::optional<qm::tagstore::CsetPayload> &cset = std::nullopt);

    /// The options this object's writes use (its code page and encoding), with `stamp` as
    /// the one the file must still match: for a write of the selected file made on another
    /// thread through WriteAviTags() and its kin (a batch's writers), which then Forget() it.
    qm::tagstore::WriteOptions
    OptionsForWrite(const std::optional<qm::tagstore::TagStamp> &stamp) const;

    /// The stamp of the selected file as the last successful write left it (or found it,
    /// when there was nothing to change); nothing after a failed write.
    const std::optional<qm::tagstore::TagStamp> &WrittenStamp() const { return m_writtenStamp; }

    /// Plain-language English reason (UTF-8) for the last failed read or write, made from
    /// LastStatus(), LastDetail() and LastNote(); empty after success.
    std::string LastError() const;
    /// Outcome of the last read or write; says whether the file was changed.
    qm::tagstore::TagStatus LastStatus() const { return m_lastStatus; }
    /// More exactly why the last read or write failed; None after success.
    qm::tagstore::TagDetail LastDetail() const { return m_lastDetail; }
    /// The system's error text or the caller's reason that goes with LastDetail(); else empty.
    const std::string &LastNote() const { return m_lastNote; }

    /// Code page for tag bytes that are not UTF-8 when the file names none (default 1252).
    void SetFallbackCodePage(unsigned codePage);
    /// The encoding every later write puts new values in (default UTF-8).
    void SetEncoding(qm::tagstore::TagEncoding encoding) { m_encoding = encoding; }
    /// Ends every later read's or write's wait for a file's lock when it says so (LastStatus()
    /// Stopped); by default they wait on. Writes through OptionsForWrite() take it along.
    void SetLockWaitStop(qm::tagstore::LockWaitStop stop) { m_lockWaitStop = std::move(stop); }
    /// The stop set by SetLockWaitStop().
    const qm::tagstore::LockWaitStop &LockWaitStop() const { return m_lockWaitStop; }

    /// The file operations this object uses.
    qm::tagstore::FileOps &Ops() const { return m_ops; }
    /// The code page set by SetFallbackCodePage().
    unsigned FallbackCodePage() const { return m_codePage; }

    /// Version text of this component, shown by the About box.
    static std::string_view Version();

private:
    /// A read, keyed by what it saw of the file (or, when it found no tags, by one look at
    /// the name), so that it is not made again while they stay the same.
    struct CacheEntry
    {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;
        std::int64_t mtimeNs = 0;
        std::shared_ptr<const qm::tagstore::ReadResult> read;
    };

    const CacheEntry *Load();
    /// Forgets the selected file, which cannot be looked at (`ec`), and says why.
    const CacheEntry *Unreadable(std::error_code ec);
    bool Finish(const qm::tagstore::WriteResult &result);

    qm::tagstore::FileOps &m_ops;
    std::filesystem::path m_path;
    qm::tagstore::TagStatus m_lastStatus = qm::tagstore::TagStatus::Read;
    qm::tagstore::TagDetail m_lastDetail = qm::tagstore::TagDetail::None;
    std::string m_lastNote;
    unsigned m_codePage = qm::tagstore::kDefaultFallbackCodePage;
    qm::tagstore::TagEncoding m_encoding = qm::tagstore::TagEncoding::Utf8;
    qm::tagstore::LockWaitStop m_lockWaitStop;
    bool m_checked = false; ///< the selected file was stat'ed since FileName()
    /// By the path as the system spells it: hashing it costs far less than comparing paths
    /// part by part.
    std::unordered_map<std::filesystem::path::string_type, CacheEntry> m_cache;
    std::optional<qm::tagstore::TagStamp> m_writtenStamp;
};
