// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_engine.h"
#include "tagstore/file_ops.h"

namespace qm::tagstore {
class FileOps;
}

namespace qm::common {

/// The renamer's step: gives the file of an item (BatchItem::path) the name
/// BatchItem::renameTo, in the same folder, never replacing another file. It takes the file's
/// lock as a write does and checks under it that `path` still names the file the plan read
/// (`expected`: the same device, inode, size and modification time); otherwise the file is
/// ChangedSinceRead. The name changes in one step where the file system allows it without
/// replacing (RenameNoReplace), else by a second name and the removal of the first (Link,
/// Remove), else the file is refused with the reason; a change of letter case alone goes
/// through BatchItem::renameVia. A file whose `renameTo` already names it as a second name
/// (a move of ours cut between link and removal) loses `path` and is Written. The result's
/// path is the item's `path`, its stamp the file's under the new name (a rename keeps the
/// stamp's size, time and checksum). Folders are flushed after each change.
class RenameStep final : public BatchStep
{
public:
    /// `ops` and `stop` (which ends a wait for a file's lock) must outlive the step.
    explicit RenameStep(qm::tagstore::FileOps &ops, qm::tagstore::LockWaitStop stop = {});

    bool Parallel() const override;
    StepDone Do(const BatchItem &item, const std::optional<qm::tagstore::TagStamp> &expected,
                bool wait) override;

private:
    qm::tagstore::FileOps &m_ops;
    qm::tagstore::LockWaitStop m_stop;
};

} // namespace qm::common
