// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "common/core/file_read.h"
#include "editor/core/rename_template.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::tagstore {
class FileOps;
}

namespace qm::browser {

/// One file's row of the preview of a rename.
struct RenameRow
{
    QString path;
    /// The name (with its extension) the file gets; its own name when it keeps it; empty when
    /// it is refused.
    QString newName;
    /// Why the file is not renamed; empty when it may be.
    QString refusal;
    /// The name changes (never for a refused row).
    bool changes = false;

    bool operator==(const RenameRow &) const = default;
};

/// The rename of `paths`, read as `reads` (same order; a missing read counts as one that
/// failed), with `tmpl`: each file planned in its place of the batch (qm::editor::PlanRename),
/// then the new names checked against each other and the folder through `ops`
/// (qm::editor::CheckRenameTargets). One item per path, in order.
QList<qm::common::BatchItem> PlanRenames(const QStringList &paths,
                                         const QList<qm::common::FileRead> &reads,
                                         const qm::editor::RenameTemplate &tmpl,
                                         qm::tagstore::FileOps &ops);

/// The preview's rows of `planned` (PlanRenames()), same order.
QList<RenameRow> RenameRows(const QList<qm::common::BatchItem> &planned);

/// What "Start!" hands to the batch: the items of `planned` whose name changes and that are
/// not refused, in order (the refused ones are named by RenameReport() instead).
QList<qm::common::BatchItem> RenameBatchItems(const QList<qm::common::BatchItem> &planned);

/// The journal's one line for a rename with `tmpl`: rename to "{Title} {C}".
QString RenameSummary(const qm::editor::RenameTemplate &tmpl);

/// The files a batch of `items` (rename items: BatchItem::renameTo set) renamed, by `results`
/// (same order): each file's path before → its path after. An undo's plan and results give
/// its renames the same way; items without a rename are left out.
QHash<QString, QString> RenamedPaths(const QList<qm::common::BatchItem> &items,
                                     const QList<qm::common::BatchResult> &results);

/// `names`, files of `folder` (which ends in a separator), each renamed one under its new
/// name; a file that left the folder is dropped.
QStringList FollowRenames(const QStringList &names, const QString &folder,
                          const QHash<QString, QString> &renamed);

/// What the dialog says after a rename that left files with their old names: the files
/// `planned` refused and every problem of `report`, each by name with why, and how many the
/// stop left alone. Empty when every planned rename was done.
QString RenameReport(const QList<qm::common::BatchItem> &planned,
                     const qm::common::BatchReport &report);

} // namespace qm::browser
