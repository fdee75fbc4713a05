// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/tag_fields_record.h"

#include "common/core/tag_write_step.h"
#include "tagstore/avi_reader.h"
#include "tagstore/reelcap_ctrl.h"
#include "undo/core/journal_codec.h"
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
    // A read keeps no more of a CSET than a journal holds.
    return fits && (!file.oldCset || !*file.oldCset ||
                    (*file.oldCset)->size() <= std::size_t(qm::tagstore::kMaxCsetBytes));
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

} // namespace

bool TagFieldsRecord::RecordAhead(JournalWriter &writer, QList<qm::common::BatchItem> &items,
                                  CReelcapctrl &tagCtrl, ProgressSink &progress,
                                  QString &error) const
{
    return JournalTagsAhead(writer, items, tagCtrl, progress, error);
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
    return true;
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
    } else {
        item.newTags = std::move(values);
    }
    return look;
}

bool TagFieldsRecord::HoldsPlanned(const JournalBatch &batch, const JournalFile &file,
                                   CReelcapctrl &tagCtrl) const
{
    QString error;
    const std::optional<TagTexts> now = qm::common::ReadTagTexts(tagCtrl, file.path, error);
    if (!now) {
        return false;
    }
    TagTexts planned = file.plannedTags;
    TagTexts old = file.oldTags;
    KeepFieldsAfter(batch.fields, *now, planned);
    KeepFieldsAfter(batch.fields, *now, old);
    return *now == planned && planned != old;
}

std::unique_ptr<qm::common::BatchStep> TagFieldsRecord::Step(CReelcapctrl &tagCtrl) const
{
    return std::make_unique<qm::common::TagWriteStep>(tagCtrl);
}

} // namespace qm::undo
