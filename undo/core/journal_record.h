// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "common/core/tag_text.h"
#include "tagstore/info/info_list.h"
#include "tagstore/tag_stamp.h"

#include <QByteArray>
#include <QIODevice>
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
    Rename = 5, ///< renamed files from a template ("rename"); taken back by an undo as a save is
};

/// What a file record of a journal keeps, and so what an undo does with the file (see
/// RecordKind). The values are stored in journals: never renumber.
enum class RecordKindId : quint8
{
    TagFields = 1, ///< the tag writer's: the file's tags and INFO items before the batch
    Rename = 2,    ///< the renamer's: the file's name before and after, and its identity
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
    /// The kind of its record: which of the fields below it keeps, and how an undo takes the
    /// file back. A journal older than version 5 keeps only TagFields.
    RecordKindId kind = RecordKindId::TagFields;
    QString path;
    /// The file as it was read before the batch; none when it could not be read.
    std::optional<qm::tagstore::TagStamp> before;
    TagTexts oldTags;
    /// The items of its INFO lists before the batch: what an undo puts back.
    std::vector<qm::tagstore::InfoItem> oldItems;
    /// The CSET chunk that marked them (its payload, or none for no chunk), which an undo puts
    /// back with them; not known (none) in a journal older than version 4.
    std::optional<qm::tagstore::CsetPayload> oldCset;
    /// The values the batch meant to write.
    TagTexts plannedTags;
    /// The items besides the six it meant to set (BatchItem::newItems) and whether it meant to
    /// write every item again in the write encoding; none and false before version 6.
    std::vector<qm::tagstore::ItemText> plannedItems;
    bool plannedRecode = false;
    /// Rename records: the name the batch meant to give the file (`path` is the one it had),
    /// and the free name a change of letter case alone goes through first (empty otherwise);
    /// `before` holds the file's device and inode, by which an undo knows it under any name.
    QString renameTo;
    QString renameVia;

    /// None while no outcome was recorded (the batch ended before the file was done).
    std::optional<qm::common::BatchOutcome> outcome;
    QString reason;
    /// Written and Unchanged: the file as the batch left it.
    std::optional<qm::tagstore::TagStamp> after;
    /// Written: the values written.
    TagTexts newTags;
    /// Written: every INFO item the file held after the write and the CSET chunk that marked
    /// them (BatchResult::items); none when the write did not report them, or before version 6.
    std::optional<std::vector<qm::tagstore::InfoItem>> newItems;
    qm::tagstore::CsetPayload newCset;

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
    /// The tag fields its texts hold, from the first on; a journal of an older program may
    /// hold fewer than this one knows, and the fields after them were not part of its batch.
    int fields = qm::tagstore::kFieldCount;
    QList<JournalFile> files;
    /// Every file was journaled before the first write.
    bool ready = false;
    /// The batch came to its end (also when it was stopped); false after a crash or kill, or
    /// while it runs.
    bool ended = false;
    /// The user or a signal stopped it before its last file.
    bool stopped = false;
    /// It stopped because its journal could no longer be written (a full disk): the outcomes
    /// of the files in hand then may be missing, though they may have been written.
    bool journalFailed = false;
    /// The journal ends inside a record: the batch was killed while appending it, or the file
    /// was cut short afterwards. The records before the cut are sound.
    bool cut = false;
    /// Files with a record, files with an outcome, and files written, counted as read (also
    /// when the records themselves are not kept).
    qint64 recorded = 0;
    qint64 outcomes = 0;
    qint64 written = 0;
    /// Its journal is held open by a live process: the batch is still being written. Found by
    /// the scan, not stored.
    bool live = false;

    /// Files recorded before the first write whose outcome is not known: the batch ended
    /// (killed, or its journal cut or full) while they were in hand or before their turn.
    qint64 Pending() const { return ready && OutcomesMayBeMissing() ? recorded - outcomes : 0; }
    /// Files may have been written whose outcome the journal lacks.
    bool OutcomesMayBeMissing() const { return !ended || journalFailed; }
    /// The batch may have written a file: one was written, or one's outcome is not known.
    bool MayHaveWritten() const { return written > 0 || Pending() > 0; }

    bool operator==(const JournalBatch &) const = default;
};

/// How much of a journal a read keeps.
enum class JournalDetail
{
    /// The header and the counts: file records are stepped over unread.
    Counts,
    /// Each file's path, stamps and outcome, without its tags and INFO items.
    Stamps,
    /// Everything.
    Full,
};

/// Largest number of UTF-16 units of a text a journal holds: every value the tag store can
/// hold (an INFO list holds at most 16 MiB, each unit takes at least one byte).
inline constexpr quint32 kMaxJournalTextUnits = 16U << 20;
/// Largest number of INFO items of one file a journal holds: every list the tag store can
/// hold (each item takes at least 8 bytes).
inline constexpr quint32 kMaxJournalItems = (16U << 20) / 8;
/// Largest record a journal holds.
inline constexpr quint32 kMaxJournalRecordBytes = 1U << 30;

/// The first bytes of every journal: a signature and the format version.
QByteArray JournalHead();

/// The records of a journal, in the order they are appended. Each is framed by its length, a
/// checksum of the length and one of the payload, so a damaged record (also one whose length
/// is damaged) is noticed, and a record cut short by a crash is told from it and dropped.
QByteArray HeaderRecord(const JournalBatch &batch);
/// None, with `error` naming the file, when the record would be larger than a journal holds
/// (a reader would refuse it). What it keeps besides the path and `before` is its kind's.
std::optional<QByteArray> FileRecord(qsizetype index, const JournalFile &file, QString &error);
/// Every file is recorded and flushed; writes may begin.
QByteArray ReadyRecord();
QByteArray OutcomeRecord(qsizetype index, const qm::common::BatchResult &result,
                         const TagTexts &written);
/// `journalFailed`: the batch stopped because its journal could no longer be written.
QByteArray EndRecord(bool stopped, bool journalFailed = false);

/// Reads a journal. Everything is checked (signature, version, lengths, checksums, the order
/// and numbering of records); none, with `error` set to the reason, when the bytes are not a
/// sound journal of this program (also when a file record is of a kind this program does not
/// know). A last record cut short (a crash while appending, or a journal cut afterwards) is
/// not an error: the journal ends before it, marked `cut`.
std::optional<JournalBatch> ParseJournal(const QByteArray &bytes, QString &error,
                                         JournalDetail detail = JournalDetail::Full);

/// ParseJournal() of a journal read record by record from `device` (open for reading, at
/// its start), keeping `detail`: a journal is never held in memory whole.
std::optional<JournalBatch> ReadJournal(QIODevice &device, JournalDetail detail, QString &error);

} // namespace qm::undo
