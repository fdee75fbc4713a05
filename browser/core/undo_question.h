// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

namespace qm::undo {
struct UndoPlan;
}

namespace qm::browser {

/// The main window's question before "Undo Last Save": the kind of batch (save, import, undo,
/// redo) and when it ran; per field, how many files lose a value (one they hold now that the
/// undo empties); then only the files whose tags change, each with the values it gets back
/// (the first `maxFiles` of them, then how many more), how many more are given back bytes
/// that read the same, and the files left alone with the reason. A batch of renames (its
/// records of kind Rename) lists instead each file as "new name → old name", the first
/// `maxFiles` of them, then how many more. Field names and numbers are in the user's language.
QString UndoQuestion(const qm::undo::UndoPlan &plan, qsizetype maxFiles = 20);

/// How many files of a batch whose journal was cut short cannot be told (none: empty).
QString LostFilesText(qsizetype lost);

} // namespace qm::browser
