// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/last_reads.h"

#include "common/core/read_ahead.h"

namespace qm::editor {

// Remembers, by path, the stamp, the tags and the read error of the editor's files. The tables
// follow different rules: a noted stamp stays until it is forgotten or replaced on purpose, while
// tags and errors give way to later reads. Two counters tell holders of copies or pointers when to
// fetch them again, so a change to the tables must raise the matching one.
void LastReads::Clear()
{
    m_stamps.clear();
    m_oldTags.clear();
    ++m_layout;
    m_oldErrors.clear();
    ++m_oldGeneration;
    m_oldTagsComplete = false;
}

void LastReads::NoteStamp(const QString &path, const std::optional<qm::tagstore::TagStamp> &stamp)
{
    if (!m_stamps.contains(path)) {
        // A file that could not be read gave empty old values; a stamp of no file keeps
        // them from being written.
        m_stamps.insert(path, stamp.value_or(qm::tagstore::TagStamp{}));
    }
}

void LastReads::ForgetStamp(const QString &path)
{
    ++m_oldGeneration;
    m_stamps.remove(path);
    m_oldTags.remove(path);
    ++m_layout;
    m_oldErrors.remove(path);
    m_oldTagsComplete = false;
}

void LastReads::NoteOldTags(const QString &path, const std::optional<TagTexts> &tags)
{
    ++m_oldGeneration;
    ++m_layout;
    m_oldTags.insert(path, tags);
}

void LastReads::NoteRead(const QString &path, const qm::common::FileRead &read)
{
    // This must be asked before the insert below; a first read replaces nothing, so copies kept
    // elsewhere stay right.
    if (m_oldTags.contains(path)) {
        ++m_oldGeneration;
    }
    NoteStamp(path, read.tags ? read.Stamp() : std::nullopt);
    ++m_layout;
    m_oldTags.insert(path, read.tags);
    m_oldErrors.insert(path, read.tags ? QString() : read.error);
}

std::optional<qm::tagstore::TagStamp> LastReads::StampOf(const QString &path) const
{
    const auto it = m_stamps.constFind(path);
    return it == m_stamps.constEnd() ? std::nullopt : std::optional(*it);
}

const TagTexts *LastReads::OldTagsOf(const QString &path) const
{
    const std::optional<TagTexts> *tags = FindOldTags(path);
    return tags == nullptr || !*tags ? nullptr : &**tags;
}

const std::optional<TagTexts> *LastReads::FindOldTags(const QString &path) const
{
    const auto it = m_oldTags.constFind(path);
    // The pointer leads into the hash itself, and an insert can move its entries; hence the count
    // behind Layout().
    return it == m_oldTags.constEnd() ? nullptr : &*it;
}

} // namespace qm::editor
