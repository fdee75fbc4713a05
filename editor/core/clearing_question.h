// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/tag_set.h"

#include <QString>

#include <array>

namespace qm::editor {

/// The question asked before a save that removes values from files, in the user's language:
/// each field that loses its value in some file, in TagSet order, with the number of those
/// files in the locale's digits, for example "Author is removed from 2,000 files and Comment
/// from 2,000. Save anyway?". `clearedByField` holds, per field, the files that hold a value
/// now and none after the save (PreviewModel::ChangeCount). Empty when no file loses a value.
QString ClearingQuestion(const std::array<int, qm::tagstore::kFieldCount> &clearedByField);

} // namespace qm::editor
