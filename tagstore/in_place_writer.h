// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/file_ops.h"
#include "tagstore/write_plan.h"

namespace qm::tagstore {

/// Carries out an in-place `plan` (Plan::Kind::InPlace) on `file`, open for writing under the
/// exclusive lock: the new list is written hidden in free space, shown by one 4-byte size
/// write, then the old list is hidden by one 4-byte id write, each flushed. A crash at any
/// moment leaves every tag old or new; a failed step is undone in reverse order. Once the
/// last step is flushed, the payloads that may hold old text (Plan::blank) are overwritten
/// with zeros, unflushed.
WriteResult WriteInPlace(FileOps &ops, FileHandle file, const Plan &plan,
                         const WriteOptions &options);

} // namespace qm::tagstore
