// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

class MessageSink;

namespace qm::undo {
class SaveJournal;
}

namespace qm::browser {

/// "Clear Undo History…" of the main window: says so when there is nothing to clear, asks
/// (default No) before deleting every save journal of `journal`, and with them the old tags
/// they keep, and names the journals left because a save still at work holds them or they
/// could not be deleted. Every message and question goes through `messages`.
void ClearUndoHistory(qm::undo::SaveJournal &journal, MessageSink &messages);

} // namespace qm::browser
