// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/gui/journaled_save.h"

#include "common/core/batch_engine.h"
#include "common/core/message_sink.h"
#include "common/gui/progress_wnd.h"
#include "editor/core/edit_save.h"
#include "undo/core/journal_rule.h"

#include <QApplication>

#include <functional>

namespace qm::editor {

namespace {

/// Runs a batch that can be undone (`run`, given the question to ask when its journal cannot
/// be begun) under `progress`: the question and a journal that fails on the way are put to the
/// user with the progress window hidden.
bool RunUndoable(
    const AppServices &services, const QString &unjournaledQuestion, CProgressWnd &progress,
    QList<qm::common::BatchResult> &results,
    const std::function<qm::undo::UndoableBatch(const qm::undo::UnjournaledQuestion &ask)> &run)
{
    // Nothing was written yet when the journal cannot be begun: a batch that could not be
    // undone is the user's choice.
    const auto askUnjournaled = [&](const QString &refused) {
        progress.hide();
        QApplication::restoreOverrideCursor();
        const bool anyway =
            services.messages.Ask(unjournaledQuestion.arg(refused), QStringLiteral("Quillmark"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (anyway) {
            progress.show();
        }
        return anyway;
    };
    const qm::undo::UndoableBatch written = run(askUnjournaled);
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

} // namespace

bool WriteJournaledSave(const AppServices &services, const QString &summary,
                        const QList<qm::common::BatchItem> &items, CProgressWnd &progress,
                        ProgressSink &shown, QList<qm::common::BatchResult> &results)
{
    const QString question =
        QCoreApplication::translate("CEditTagsDlg", "This save cannot be undone: %1. Save anyway?");
    return RunUndoable(services, question, progress, results, [&](const auto &ask) {
        return qm::undo::ApplyUndoableBatch(services.journal,
                                            {qm::undo::BatchKind::Save, summary, 0}, items,
                                            services.tagCtrl, shown, ask, {}, SaveOptions());
    });
}

bool WriteJournaledBatch(const AppServices &services, const qm::undo::BatchInfo &info,
                         const QList<qm::common::BatchItem> &items, qm::common::BatchStep &step,
                         const qm::undo::RecordKind &kind, const QString &unjournaledQuestion,
                         CProgressWnd &progress, ProgressSink &shown,
                         QList<qm::common::BatchResult> &results,
                         const qm::common::BatchOptions &options)
{
    return RunUndoable(services, unjournaledQuestion, progress, results, [&](const auto &ask) {
        qm::undo::UndoableBatch written;
        if (services.journal == nullptr) {
            written.batch.results = qm::common::RunBatch(items, step, shown, {}, options);
            return written;
        }
        written.batch = qm::undo::ApplyJournaledBatch(*services.journal, info, items, step, kind,
                                                      services.tagCtrl, shown, options);
        // As ApplyUndoableBatch(): no file was written, and one that cannot be undone is
        // written only on a yes.
        if (!written.batch.refused.isEmpty()) {
            written.gaveUp = !ask(written.batch.refused);
            if (!written.gaveUp) {
                written.batch.results = qm::common::RunBatch(items, step, shown, {}, options);
            }
        }
        return written;
    });
}

} // namespace qm::editor
