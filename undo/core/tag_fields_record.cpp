// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/tag_fields_record.h"

#include "common/core/progress_sink.h"
#include "common/core/read_ahead.h"
#include "common/core/tag_write_step.h"
#include "tagstore/avi_reader.h"
#include "tagstore/reelcap_ctrl.h"
#include "undo/core/journal_codec.h"
#include "undo/core/save_journal.h"
#include "undo/core/undo_plan.h"

#include <QCoreApplication>

namespace qm::undo {

namespace {

using qm::common::BatchOutcome;

// Each tag holds what the file had before the batch or what the batch gives it: the file is
// as one of our writes between those two left it.
bool EachTagOldOrNew(const TagTexts &now, const TagTexts &old, const TagTexts &values)
{
    for (std::size_t field = 0; field < now.size(); ++field) {
        if (now[field] != old[field] && now[field] != values[field]) {
            return false;
        }
    }
    return true;
}

// Whether `now`, a file's items as text, holds each of `planned` (the last item of an id
// counts; an empty text: none of that id).
bool HoldsItems(const std::vector<qm::tagstore::ItemText> &now,
                const std::vector<qm::tagstore::ItemText> &planned)
{
    return qm::common::ChangedItems(planned, now).empty();
}

// Whether the tags of `file` fit in a journal.
bool Fits(const JournalFile &file)
{
    bool fits = file.oldItems.size() <= std::size_t(kMaxJournalItems);
    for (const TagTexts *texts : {&file.oldTags, &file.plannedTags}) {
        for (const QString &text : *texts) {
            fits = fits && text.size() <= qsizetype(kMaxJournalTextUnits);
        }
    }
    for (const qm::tagstore::InfoItem &item : file.oldItems) {
        fits = fits && item.data.size() <= std::size_t(kMaxJournalRecordBytes);
    }
    fits = fits && file.plannedItems.size() <= std::size_t(kMaxJournalItems);
    for (const qm::tagstore::ItemText &item : file.plannedItems) {
        fits = fits && item.text.size() <= std::size_t(kMaxJournalTextUnits);
    }
    // A read keeps no more of a CSET than a journal holds.
    return fits && (!file.oldCset || !*file.oldCset ||
                    (*file.oldCset)->size() <= std::size_t(qm::tagstore::kMaxCsetBytes));
}

// The items the batch meant to set and its recoding, from a record of version 6 on.
bool ReadPlannedItems(RecordReader &in, JournalFile &file)
{
    const quint8 recode = in.U8();
    const quint32 count = in.U32();
    if (recode > 1 || count > kMaxJournalItems) {
        return false;
    }
    file.plannedRecode = recode == 1;
    for (quint32 i = 0; i < count && in.Ok(); ++i) {
        const quint32 id = in.U32();
        file.plannedItems.push_back({id, in.Text().toStdU16String()});
    }
    return true;
}

// The values the batch gave the file of `records` (or meant to).
TagTexts ValuesOf(const FileRecords &records)
{
    const JournalFile &standing = *records.standing;
    if (records.planned) {
        return standing.plannedTags;
    }
    return standing.outcome == BatchOutcome::Written ? standing.newTags : standing.oldTags;
}

// Records in `file` what `read` saw of the file of `item`, or refuses the item when it saw too
// little for the file to be given back (`error` says why, when known). A file that would be
// written without a stamp gets the one recorded, so that what the journal holds is what the
// write replaces.
void RecordBefore(qm::common::BatchItem &item, JournalFile &file,
                  const qm::tagstore::ReadResult *read, const QString &error)
{
    if (read == nullptr || !qm::tagstore::Succeeded(read->status)) {
        item.refusal = error.isEmpty()
                           ? QCoreApplication::translate("BatchCore",
                                                         "It is not known what the file holds now.")
                           : error;
        return;
    }
    file.before = read->stamp;
    file.oldTags = FromTagSet(read->tags);
    file.oldItems = read->items;
    file.oldCset = read->cset;
    if (!item.stamp) {
        item.stamp = read->stamp;
    }
}

// Records every file that may be written and writes the records to the disk before any file
// is touched. A file planned from a read is recorded as that read saw it, without opening it
// again: its write happens only while it still matches the read's stamp. The others are read
// here, several at once (see ReadAhead), and recorded as they are now.
// A stop asked meanwhile (the progress window stays painted while it waits) ends it: false
// with `error` empty.
bool JournalAhead(JournalWriter &writer, QList<qm::common::BatchItem> &items, CReelcapctrl &tagCtrl,
                  ProgressSink &progress, QString &error)
{
    QStringList toRead;
    for (const qm::common::BatchItem &item : items) {
        if (!qm::common::CheckItem(item) && !item.read) {
            toRead.append(item.path);
        }
    }
    qm::common::ReadAhead reads(tagCtrl, toRead);
    qsizetype next = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        qm::common::BatchItem &item = items[i];
        JournalFile file;
        file.path = item.path;
        file.plannedTags = item.newTags;
        file.plannedItems = item.newItems;
        file.plannedRecode = item.recode;
        if (!qm::common::CheckItem(item)) {
            if (item.read) {
                RecordBefore(item, file, item.read.get(), QString());
            } else {
                const std::optional<qm::common::FileRead> taken = reads.Take(next++, &progress);
                if (!taken) {
                    return false; // stopped
                }
                RecordBefore(item, file, taken->result.get(), taken->error);
            }
        }
        const std::optional<QByteArray> record = FileRecord(i, file, error);
        if (!record) {
            return false;
        }
        if (!writer.Append(*record, false)) {
            error = writer.Error();
            return false;
        }
    }
    // Files planned from their reads are not waited for here: a stop asked meanwhile is seen
    // before the journal is made ready, as one asked while waiting for a read.
    if (progress.CancelRequested()) {
        return false;
    }
    if (!writer.Append(ReadyRecord())) {
        error = writer.Error();
        return false;
    }
    return true;
}

} // namespace

bool TagFieldsRecord::RecordAhead(JournalWriter &writer, QList<qm::common::BatchItem> &items,
                                  CReelcapctrl &tagCtrl, ProgressSink &progress,
                                  QString &error) const
{
    return JournalAhead(writer, items, tagCtrl, progress, error);
}

bool TagFieldsRecord::WriteFile(const JournalFile &file, RecordWriter &out, QString &error) const
{
    // What the reader would refuse is never written: the batch cannot begin instead.
    if (!Fits(file)) {
        error = QCoreApplication::translate("Journal",
                                            "the tags of \"%1\" are larger than a journal holds")
                    .arg(file.path);
        return false;
    }
    out.Texts(file.oldTags);
    out.U32(static_cast<quint32>(file.oldItems.size()));
    for (const qm::tagstore::InfoItem &item : file.oldItems) {
        out.U32(item.id);
        out.Bytes(item.data);
    }
    out.Texts(file.plannedTags);
    // 0: no CSET chunk, 1: this one, 2: not known (a batch taken from an older journal).
    out.U8(!file.oldCset ? 2 : *file.oldCset ? 1 : 0);
    if (file.oldCset && *file.oldCset) {
        out.Bytes(**file.oldCset);
    }
    out.U8(file.plannedRecode ? 1 : 0);
    out.U32(static_cast<quint32>(file.plannedItems.size()));
    for (const qm::tagstore::ItemText &item : file.plannedItems) {
        out.U32(item.id);
        out.Text(QString::fromStdU16String(item.text));
    }
    return true;
}

bool TagFieldsRecord::ReadFile(RecordReader &in, quint32 version, JournalFile &file,
                               QString &error) const
{
    file.oldTags = in.Texts();
    const quint32 count = in.U32();
    if (count > kMaxJournalItems) {
        error = JournalDamaged(QT_TRANSLATE_NOOP("Journal", "too many items"));
        return false;
    }
    for (quint32 i = 0; i < count && in.Ok(); ++i) {
        const quint32 id = in.U32();
        const QByteArray data = in.Bytes(kMaxJournalRecordBytes);
        file.oldItems.push_back({id, data.toStdString()});
    }
    file.plannedTags = in.Texts();
    if (version < 4) {
        return true; // the CSET state is not known
    }
    const quint8 cset = in.U8();
    if (cset > 2) {
        return false;
    }
    if (cset == 0) {
        file.oldCset = qm::tagstore::CsetPayload();
    } else if (cset == 1) {
        file.oldCset =
            qm::tagstore::CsetPayload(in.Bytes(quint32(qm::tagstore::kMaxCsetBytes)).toStdString());
    }
    return version < 6 || ReadPlannedItems(in, file);
}

FileNow TagFieldsRecord::Look(const FileRecords &records, CReelcapctrl &tagCtrl) const
{
    JournalFile &file = *records.first;
    FileNow look;
    const std::optional<TagTexts> now = qm::common::ReadTagTexts(tagCtrl, file.path, look.error);
    look.stamp = tagCtrl.GetStamp();
    if (!now || !look.stamp) {
        look.stamp.reset();
        return look;
    }
    TagTexts values = ValuesOf(records);
    KeepFieldsAfter(records.batch->fields, *now, values);
    KeepFieldsAfter(records.batch->fields, *now, file.oldTags);
    look.oldOrNew = EachTagOldOrNew(*now, file.oldTags, values);
    look.changed = *now != file.oldTags;
    qm::common::BatchItem &item = look.item;
    item.path = file.path;
    item.oldTags = now;
    item.stamp = look.stamp;
    if (records.undo) {
        item.newTags = std::move(file.oldTags);
        item.restoreItems = std::move(file.oldItems);
        item.restoreCset = std::move(file.oldCset);
        return look;
    }
    item.newTags = std::move(values);
    const JournalFile &standing = *records.standing;
    if (!records.planned && standing.outcome == BatchOutcome::Written && standing.newItems) {
        // The list the write left, byte for byte, with its CSET state.
        item.restoreItems = standing.newItems;
        item.restoreCset = standing.newCset;
    } else {
        item.newItems = standing.plannedItems;
        item.recode = standing.plannedRecode;
    }
    return look;
}

bool TagFieldsRecord::HoldsPlanned(const JournalBatch &batch, const JournalFile &file,
                                   CReelcapctrl &tagCtrl) const
{
    const qm::common::FileRead read = qm::common::ReadFile(tagCtrl, file.path);
    if (!read.tags) {
        return false;
    }
    const TagTexts &now = *read.tags;
    TagTexts planned = file.plannedTags;
    TagTexts old = file.oldTags;
    KeepFieldsAfter(batch.fields, now, planned);
    KeepFieldsAfter(batch.fields, now, old);
    if (now != planned || !HoldsItems(read.ItemTexts(), file.plannedItems)) {
        return false;
    }
    // Planned items differ from the old ones (a plan leaves out those that do not), and a
    // recoding shows in the items' bytes.
    return planned != old || !file.plannedItems.empty() ||
           (file.plannedRecode && read.result->items != file.oldItems);
}

std::unique_ptr<qm::common::BatchStep> TagFieldsRecord::Step(CReelcapctrl &tagCtrl) const
{
    return std::make_unique<qm::common::TagWriteStep>(tagCtrl);
}

} // namespace qm::undo
