// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "undo/core/record_kind.h"

namespace qm::undo {

/// The tag writer's file records: each file's six tags, its INFO items and CSET chunk before
/// the batch, and the values the batch meant to write. An undo gives the file its old INFO
/// items back byte for byte; a redo writes the batch's values again.
class TagFieldsRecord final : public RecordKind
{
public:
    RecordKindId Id() const override { return RecordKindId::TagFields; }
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
