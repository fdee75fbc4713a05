// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "common/core/tag_text.h"
#include "tagstore/info/info_list.h"
#include "tagstore/tag_stamp.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace qm::undo {

/// What kind of batch a journal records. The values are stored in journals: never renumber.
enum class BatchKind
{
    Save = 1,   ///< the editor's "Start!" or quillmark-cli set
    Import = 2, ///< tags taken from a file of values
    Undo = 3,   ///< gave the files of an earlier batch their old tags back
    Redo = 4,   ///< wrote the new tags of an undone batch again
};

/// What a batch says of itself as it begins.
struct BatchInfo
{
    BatchKind kind = BatchKind::Save;
    /// One line for the history: what the batch writes (for example its templates).
    QString summary;
    /// Undo and Redo: the id of the batch they take back or write again; 0 otherwise.
    qint64 target = 0;

    bool operator==(const BatchInfo &) const = default;
};

/// One file of a journaled batch: what it held before (recorded before any file is written)
/// and, once it was done, what became of it.
struct JournalFile
{
    QString path;
    /// The file as it was read before the batch; none when it could not be read.
    std::optional<qm::tagstore::TagStamp> before;
    TagTexts oldTags;
    /// The items of its INFO lists before the batch: what an undo puts back.
    std::vector<qm::tagstore::InfoItem> oldItems;
    /// The values the batch meant to write.
    TagTexts plannedTags;

    /// None while no outcome was recorded (the batch ended before the file was done).
    std::optional<qm::common::BatchOutcome> outcome;
    QString reason;
    /// Written and Unchanged: the file as the batch left it.
    std::optional<qm::tagstore::TagStamp> after;
    /// Written: the values written.
    TagTexts newTags;

    bool operator==(const JournalFile &) const = default;
};

/// A journal as read back: one batch.
struct JournalBatch
{
    /// Unique among the journals of the folder, growing with each batch.
    qint64 id = 0;
    /// When it began, milliseconds since 1970 (UTC).
    qint64 startedMs = 0;
    BatchInfo info;
    /// Files the batch meant to write.
    qint64 fileCount = 0;
    QList<JournalFile> files;
    /// Every file was journaled before the first write.
    bool ready = false;
    /// The batch came to its end (also when it was stopped); false after a crash or kill, or
    /// while it runs.
    bool ended = false;
    /// The user or a signal stopped it before its last file.
    bool stopped = false;

    bool operator==(const JournalBatch &) const = default;
};

/// The first bytes of every journal: a signature and the format version.
QByteArray JournalHead();

/// The records of a journal, in the order they are appended. Each is framed by its length and
/// a checksum, so a damaged record is noticed and a record cut short by a crash is dropped.
QByteArray HeaderRecord(const JournalBatch &batch);
QByteArray FileRecord(qsizetype index, const JournalFile &file);
/// Every file is recorded and flushed; writes may begin.
QByteArray ReadyRecord();
QByteArray OutcomeRecord(qsizetype index, const qm::common::BatchResult &result,
                         const TagTexts &written);
QByteArray EndRecord(bool stopped);

/// Reads a journal. Everything is checked (signature, version, lengths, checksums, the order
/// and numbering of records); none, with `error` set to the reason, when the bytes are not a
/// sound journal of this program. A last record cut short (a crash while appending) is not
/// an error: the journal ends before it.
std::optional<JournalBatch> ParseJournal(const QByteArray &bytes, QString &error);

} // namespace qm::undo
