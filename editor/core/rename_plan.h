// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "common/core/file_read.h"
#include "editor/core/rename_template.h"

#include <QList>
#include <QString>

namespace qm::tagstore {
class FileOps;
}

namespace qm::editor {

/// Longest file name, in UTF-8 bytes with its extension, that a rename gives.
inline constexpr qsizetype kMaxNameBytes = 255;

/// Plans the rename of the file at `path` (full path), the `position`-th of the batch, from
/// the read `read` of it: BatchItem::renameTo is its folder, the expanded template and its own
/// extension (kept as it is); BatchItem::stamp, `oldTags` and `read` come from the read. A
/// file that cannot be read, a name that comes out empty or longer than kMaxNameBytes, or a
/// name not UTF-8 when the template uses "{F}", is refused with its reason
/// (BatchItem::refusal). A name that stays the same gives renameTo == path.
qm::common::BatchItem PlanRename(const qm::common::FileRead &read, const QString &path,
                                 int position, const RenameTemplate &tmpl);

/// Refuses, with the reason, every planned rename of `items` whose new name is taken: by an
/// existing file other than the one renamed (also when that file is itself renamed away by
/// the batch: no chains or swaps), or by another file of the batch (all of them), also when
/// the names differ only in letter case; or by a second name (hard link) of the file itself.
/// A change of letter case alone gets its BatchItem::renameVia, a free name in the same folder
/// that no planned name can be (".NEW NAME.quillmark-rename-N", or ".quillmark-rename-N"
/// where that would be too long). Looks at the folders through `ops`.
void CheckRenameTargets(QList<qm::common::BatchItem> &items, qm::tagstore::FileOps &ops);

} // namespace qm::editor
