// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/record_kind.h"

#include "undo/core/rename_record.h"
#include "undo/core/tag_fields_record.h"

#include <array>

namespace qm::undo {

namespace {

const TagFieldsRecord kTagFields;
const RenameRecord kRename;

// One row per kind; a journal names its kinds by their ids.
const std::array<const RecordKind *, 2> kKinds = {&kTagFields, &kRename};

} // namespace

std::span<const RecordKind *const> RecordKinds()
{
    return kKinds;
}

const RecordKind *FindRecordKind(quint8 id)
{
    for (const RecordKind *kind : kKinds) {
        if (static_cast<quint8>(kind->Id()) == id) {
            return kind;
        }
    }
    return nullptr;
}

const RecordKind &FindRecordKind(RecordKindId id)
{
    const RecordKind *kind = FindRecordKind(static_cast<quint8>(id));
    Q_ASSERT(kind != nullptr);
    return *kind;
}

} // namespace qm::undo
