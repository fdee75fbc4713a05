// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/clear_history.h"

#include "common/core/message_sink.h"
#include "undo/core/save_journal.h"

#include <QCoreApplication>

namespace qm::browser {

// The texts are the main window's, under its translation context.
void ClearUndoHistory(qm::undo::SaveJournal &journal, MessageSink &messages)
{
    const QString caption = QStringLiteral("Quillmark");
    QString error;
    qm::undo::HistoryClearing found;
    // With the third argument set, this call only looks ahead: it fills `found` for the checks and
    // the question below, and the deletion waits for the second Clear(), after the answer.
    if (!journal.Clear(found, error, true)) {
        messages.Show(error, caption, MessageIcon::Warning);
        return;
    }
    // Held journals count as history: removed 0 with keptIds {7} passes this test, skips the
    // question because there is nothing to delete, and, if nothing changes meanwhile, ends in the
    // message about batch 7.
    if (found.removed == 0 && found.keptIds.isEmpty()) {
        messages.Show(QCoreApplication::translate("CQuillmarkDlg", "The undo history is empty."),
                      caption, MessageIcon::Information);
        return;
    }
    if (found.removed > 0 &&
        !messages.Ask(qm::undo::ClearHistoryQuestion(found.removed) + u'\n' +
                          QCoreApplication::translate("CQuillmarkDlg",
                                                      "Its journals keep the old tags of the "
                                                      "files each save changed; once they are "
                                                      "deleted, no save can be undone."),
                      caption)) {
        return;
    }
    // A separate result, because the journals may change while the question is open; the report
    // below rests on what the second call returns.
    qm::undo::HistoryClearing cleared;
    if (!journal.Clear(cleared, error)) {
        messages.Show(error, caption, MessageIcon::Warning);
        return;
    }
    // Success is silent; a message follows only when something was left.
    if (cleared.keptIds.isEmpty() && cleared.failures.isEmpty()) {
        return;
    }
    QStringList left;
    for (const qint64 id : cleared.keptIds) {
        left.append(QCoreApplication::translate("CQuillmarkDlg",
                                                "Batch %1: a save still at work holds its journal.")
                        .arg(id));
    }
    left += cleared.failures;
    messages.Show(QCoreApplication::translate("CQuillmarkDlg", "Some journals were left:") + u'\n' +
                      left.join(u'\n'),
                  caption, MessageIcon::Warning);
}

} // namespace qm::browser
