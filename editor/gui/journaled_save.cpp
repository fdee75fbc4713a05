// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/gui/journaled_save.h"

#include "common/core/message_sink.h"
#include "common/gui/progress_wnd.h"
#include "editor/core/edit_save.h"
#include "undo/core/journal_rule.h"

#include <QApplication>

namespace qm::editor {

bool WriteJournaledSave(const AppServices &services, const QString &summary,
                        const QList<qm::common::BatchItem> &items, CProgressWnd &progress,
                        ProgressSink &shown, QList<qm::common::BatchResult> &results)
{
    // Nothing was written yet when the journal cannot be begun: a save that could not be
    // undone is the user's choice.
    const auto askUnjournaled = [&services, &progress](const QString &refused) {
        progress.hide();
        QApplication::restoreOverrideCursor();
        const bool anyway = services.messages.Ask(
            QCoreApplication::translate("CEditTagsDlg",
                                        "This save cannot be undone: %1. Save anyway?")
                .arg(refused),
            QStringLiteral("Quillmark"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (anyway) {
            progress.show();
        }
        return anyway;
    };
    const qm::undo::UndoableBatch written = qm::undo::ApplyUndoableBatch(
        services.journal, {qm::undo::BatchKind::Save, summary, 0}, items, services.tagCtrl, shown,
        askUnjournaled, {}, SaveOptions());
    results = written.batch.results;
    if (written.gaveUp) {
        return false;
    }
    if (!written.batch.journalError.isEmpty()) {
        progress.hide();
        QApplication::restoreOverrideCursor();
        services.messages.Show(written.batch.journalError, QStringLiteral("Quillmark"),
                               MessageIcon::Warning);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    return true;
}

} // namespace qm::editor
