// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "undo/core/record_kind.h"

namespace qm::undo {

/// The renamer's file records (RecordKindId::Rename): each file's name before the batch, the
/// name it meant to give (and the free name a change of letter case goes through), and the
/// file's stamp, whose device and inode tell the file under any of those names. An undo
/// renames back each file that still has its new name and the same device and inode (or the
/// free name, after a kill between the two steps of a change of case), removes the second
/// name a kill between link and removal left, and names every other file with the reason; a
/// redo gives the new names again. Its step is qm::common::RenameStep.
class RenameRecord final : public RecordKind
{
public:
    RecordKindId Id() const override { return RecordKindId::Rename; }
    bool RecordAhead(JournalWriter &writer, QList<qm::common::BatchItem> &items,
                     CReelcapctrl &tagCtrl, ProgressSink &progress, QString &error) const override;
    bool WriteFile(const JournalFile &file, RecordWriter &out, QString &error) const override;
    bool ReadFile(RecordReader &in, quint32 version, JournalFile &file,
                  QString &error) const override;
    FileNow Look(const FileRecords &records, CReelcapctrl &tagCtrl) const override;
    bool HoldsPlanned(const JournalBatch &batch, const JournalFile &file,
                      CReelcapctrl &tagCtrl) const override;
    std::unique_ptr<qm::common::BatchStep> Step(CReelcapctrl &tagCtrl) const override;
};

} // namespace qm::undo
