// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

namespace qm::undo {
struct UndoPlan;
}

namespace qm::browser {

/// The main window's question before "Undo Last Save": the kind of batch (save, import, undo,
/// redo) and when it ran, its summary, then only the files whose tags change, each with the
/// values it gets back (the first `maxFiles` of them), how many more are given back bytes
/// that read the same, and the files left alone with the reason.
QString UndoQuestion(const qm::undo::UndoPlan &plan, qsizetype maxFiles = 10);

} // namespace qm::browser
