// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/rename_record.h"

#include "common/core/rename_step.h"
#include "tagstore/reelcap_ctrl.h"

namespace qm::undo {

bool RenameRecord::RecordAhead(JournalWriter &, QList<qm::common::BatchItem> &, CReelcapctrl &,
                               ProgressSink &, QString &error) const
{
    error = QStringLiteral("renaming is not built yet");
    return false;
}

bool RenameRecord::WriteFile(const JournalFile &, RecordWriter &, QString &error) const
{
    error = QStringLiteral("renaming is not built yet");
    return false;
}

bool RenameRecord::ReadFile(RecordReader &, quint32, JournalFile &, QString &) const
{
    return false;
}

FileNow RenameRecord::Look(const FileRecords &records, CReelcapctrl &) const
{
    FileNow look;
    look.error = QStringLiteral("renaming is not built yet");
    look.item.path = records.first->path;
    return look;
}

bool RenameRecord::HoldsPlanned(const JournalBatch &, const JournalFile &, CReelcapctrl &) const
{
    return false;
}

std::unique_ptr<qm::common::BatchStep> RenameRecord::Step(CReelcapctrl &tagCtrl) const
{
    return std::make_unique<qm::common::RenameStep>(tagCtrl.Ops(), tagCtrl.LockWaitStop());
}

} // namespace qm::undo
