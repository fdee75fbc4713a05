// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/tag_text.h"
#include "tagstore/tag_stamp.h"

#include <QHash>
#include <QString>

#include <optional>

namespace qm::common {
struct FileRead;
}

namespace qm::editor {

/// What the tag editor last read of each of its files: the stamp a save checks the file
/// against (the first read's), the tags its new values are compared with, and why a read
/// failed. Files are named by their full path.
class LastReads
{
public:
    /// Forgets every file.
    void Clear();
    /// Records what the first read of `path` saw since Clear(): its values, and any shown
    /// before (the browser's, which may have seeded the templates), were worked out from it.
    /// Later reads do not replace it. Nothing (a failed read) is kept as a stamp that no
    /// file matches.
    void NoteStamp(const QString &path, const std::optional<qm::tagstore::TagStamp> &stamp);
    /// Takes `stamp` (of the file as a save left it) in place of the stamp of `path`.
    void ReplaceStamp(const QString &path, const qm::tagstore::TagStamp &stamp)
    {
        m_stamps.insert(path, stamp);
    }
    /// Forgets the stamp and the tags of `path`, so that the next read of it is noted (after
    /// its values were found stale and are worked out again).
    void ForgetStamp(const QString &path);
    /// Records the tags of `path` as last read (none: unreadable), for the marks of its cells.
    void NoteOldTags(const QString &path, const std::optional<TagTexts> &tags);
    /// Records one read of `path` whole: its stamp (NoteStamp()), its tags (NoteOldTags())
    /// and why it failed, so that later refreshes take the old values from it.
    void NoteRead(const QString &path, const qm::common::FileRead &read);

    /// The stamp noted for `path`; none when none was.
    std::optional<qm::tagstore::TagStamp> StampOf(const QString &path) const;
    /// The tags of `path` as noted (none: not noted, or unreadable).
    const TagTexts *OldTagsOf(const QString &path) const;
    /// Where the tags of `path` are kept (null: not noted; an empty entry: unreadable). The
    /// pointer stays good while Layout() does not change.
    const std::optional<TagTexts> *FindOldTags(const QString &path) const;
    /// Why the noted read of `path` failed; empty when it did not or none was noted.
    QString OldReadError(const QString &path) const { return m_oldErrors.value(path); }
    /// The tags of `path` were read (or found unreadable) since Clear().
    bool HasOldTags(const QString &path) const { return m_oldTags.contains(path); }

    /// Changes whenever a noted read is forgotten or replaced, so that copies kept of them
    /// can tell they are out of date.
    int OldGeneration() const { return m_oldGeneration; }
    /// Changes with every entry added to or removed from the noted tags.
    int Layout() const { return m_layout; }
    /// Every file's tags were read since Clear() or the last ForgetStamp() (told by
    /// ReadMissingOldTags through SetOldTagsComplete()).
    bool OldTagsComplete() const { return m_oldTagsComplete; }
    void SetOldTagsComplete() { m_oldTagsComplete = true; }

private:
    QHash<QString, qm::tagstore::TagStamp> m_stamps;
    QHash<QString, std::optional<TagTexts>> m_oldTags;
    QHash<QString, QString> m_oldErrors;
    int m_oldGeneration = 0;
    int m_layout = 0;
    bool m_oldTagsComplete = false;
};

} // namespace qm::editor
