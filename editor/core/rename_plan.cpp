// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/rename_plan.h"

namespace qm::editor {

qm::common::BatchItem PlanRename(const qm::common::FileRead &, const QString &path, int position,
                                 const RenameTemplate &)
{
    qm::common::BatchItem item;
    item.path = path;
    item.position = position;
    item.refusal = QStringLiteral("renaming is not built yet");
    return item;
}

void CheckRenameTargets(QList<qm::common::BatchItem> &, qm::tagstore::FileOps &)
{}

} // namespace qm::editor
