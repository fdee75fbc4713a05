// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/rename_record.h"

#include "common/core/path_text.h"
#include "common/core/progress_sink.h"
#include "common/core/rename_step.h"
#include "common/core/status_text.h"
#include "tagstore/reelcap_ctrl.h"
#include "undo/core/journal_codec.h"
#include "undo/core/save_journal.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace qm::undo {

namespace {

// Longest name a rename record keeps, in bytes (as the journal's own paths).
constexpr quint32 kMaxNameBytes = 1U << 20;

// The stamp of the file at `path` now; none, with `error`, when it cannot be read.
std::optional<qm::tagstore::TagStamp> StampNow(CReelcapctrl &tagCtrl, const QString &path,
                                               QString &error)
{
    tagCtrl.FileName(ToStdPath(path));
    const std::optional<qm::tagstore::TagStamp> stamp = tagCtrl.GetStamp();
    if (!stamp) {
        error = LastErrorText(tagCtrl);
    }
    return stamp;
}

// Records the file of `item` as it is before its rename: the stamp its plan read or, without
// one, the one it has now (which the rename must then still find).
void RecordBefore(qm::common::BatchItem &item, JournalFile &file, CReelcapctrl &tagCtrl)
{
    if (item.stamp) {
        file.before = item.stamp;
        return;
    }
    QString error;
    file.before = StampNow(tagCtrl, item.path, error);
    if (!file.before) {
        item.refusal = error;
        return;
    }
    item.stamp = file.before;
}

// Whether the entry `name` itself is in its folder, letter case and all (a folder that ignores
// case finds a file under any case of its name).
bool EntryNamed(const QString &name)
{
    const std::filesystem::path path = ToStdPath(name);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(path.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().filename() == path.filename()) {
            return true;
        }
    }
    return false;
}

// Which of a file's names lead to it (by its device and inode, as `before` recorded them).
struct Names
{
    bool old = false;
    bool renamed = false;
    bool via = false;
};

bool LeadsTo(qm::tagstore::FileOps &ops, const QString &name, const qm::tagstore::TagStamp &file)
{
    qm::tagstore::FileInfo info;
    return !name.isEmpty() && !ops.StatPath(ToStdPath(name), info) && info.device == file.device &&
           info.inode == file.inode;
}

Names NamesOf(qm::tagstore::FileOps &ops, const JournalFile &file)
{
    Names names{LeadsTo(ops, file.path, *file.before), LeadsTo(ops, file.renameTo, *file.before),
                LeadsTo(ops, file.renameVia, *file.before)};
    // Two names that differ in letter case alone lead to one entry where the folder ignores
    // case: the entry's own name tells which it has.
    if (names.old && names.renamed && file.path.compare(file.renameTo, Qt::CaseInsensitive) == 0) {
        names.old = EntryNamed(file.path);
        names.renamed = EntryNamed(file.renameTo);
    }
    return names;
}

QString Missing(const JournalFile &file)
{
    return QCoreApplication::translate("Undo", "The file no longer has its new name \"%1\" nor "
                                               "its old name \"%2\"; it is left alone.")
        .arg(PathForDisplay(file.renameTo), PathForDisplay(file.path));
}

// The item that gives the file of `file` the name `target`, from `from`, where it is found; its
// stamp is read there.
void MakeItem(FileNow &look, CReelcapctrl &tagCtrl, const JournalFile &file, const QString &from,
              const QString &target, const QString &via)
{
    look.stamp = StampNow(tagCtrl, from, look.error);
    if (!look.stamp || look.stamp->device != file.before->device ||
        look.stamp->inode != file.before->inode) {
        look.stamp.reset();
        if (look.error.isEmpty()) {
            look.error = Missing(file);
        }
        return;
    }
    look.item.path = from;
    look.item.renameTo = target;
    look.item.renameVia = via;
    look.item.stamp = look.stamp;
}

} // namespace

bool RenameRecord::RecordAhead(JournalWriter &writer, QList<qm::common::BatchItem> &items,
                               CReelcapctrl &tagCtrl, ProgressSink &progress, QString &error) const
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        qm::common::BatchItem &item = items[i];
        JournalFile file;
        file.kind = RecordKindId::Rename;
        file.path = item.path;
        file.renameTo = item.renameTo;
        file.renameVia = item.renameVia;
        if (!qm::common::CheckItem(item)) {
            RecordBefore(item, file, tagCtrl);
        }
        const std::optional<QByteArray> record = FileRecord(i, file, error);
        if (!record) {
            return false;
        }
        if (!writer.Append(*record, false)) {
            error = writer.Error();
            return false;
        }
        if (progress.CancelRequested()) {
            return false; // stopped
        }
    }
    if (!writer.Append(ReadyRecord())) {
        error = writer.Error();
        return false;
    }
    return true;
}

bool RenameRecord::WriteFile(const JournalFile &file, RecordWriter &out, QString &error) const
{
    const QByteArray to = PathBytes(file.renameTo);
    const QByteArray via = PathBytes(file.renameVia);
    if (to.size() > qsizetype(kMaxNameBytes) || via.size() > qsizetype(kMaxNameBytes)) {
        error = QCoreApplication::translate("Journal",
                                            "the new name of \"%1\" is longer than a journal holds")
                    .arg(file.path);
        return false;
    }
    out.Bytes(to);
    out.Bytes(via);
    return true;
}

bool RenameRecord::ReadFile(RecordReader &in, quint32, JournalFile &file, QString &) const
{
    file.renameTo = PathFromBytes(in.Bytes(kMaxNameBytes));
    file.renameVia = PathFromBytes(in.Bytes(kMaxNameBytes));
    return in.Ok() && !file.renameTo.isEmpty();
}

FileNow RenameRecord::Look(const FileRecords &records, CReelcapctrl &tagCtrl) const
{
    const JournalFile &file = *records.first;
    FileNow look;
    look.item.path = records.undo ? file.renameTo : file.path;
    if (!file.before) {
        look.error = QCoreApplication::translate("Undo", "It is not known which file it was.");
        return look;
    }
    const Names names = NamesOf(tagCtrl.Ops(), file);
    const bool atStart = records.undo ? names.renamed : names.old;
    const bool atEnd = records.undo ? names.old : names.renamed;
    const QString &start = records.undo ? file.renameTo : file.path;
    const QString &end = records.undo ? file.path : file.renameTo;
    if (atStart || names.via) {
        // Under both names (a move cut between link and removal), the step removes the
        // second; a change of case alone goes through the free name again.
        const QString &from = atStart ? start : file.renameVia;
        const QString via = atStart && !atEnd ? file.renameVia : QString();
        look.needsStep = true;
        MakeItem(look, tagCtrl, file, from, end, via);
        return look;
    }
    if (!atEnd) {
        look.error = Missing(file);
        return look;
    }
    look.needsStep = false;
    return look;
}

bool RenameRecord::HoldsPlanned(const JournalBatch &, const JournalFile &file,
                                CReelcapctrl &tagCtrl) const
{
    return file.before && NamesOf(tagCtrl.Ops(), file).renamed;
}

std::unique_ptr<qm::common::BatchStep> RenameRecord::Step(CReelcapctrl &tagCtrl) const
{
    return std::make_unique<qm::common::RenameStep>(tagCtrl.Ops(), tagCtrl.LockWaitStop());
}

} // namespace qm::undo
