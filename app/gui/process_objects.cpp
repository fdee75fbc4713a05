// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/gui/process_objects.h"

#include "common/core/read_encoding_setting.h"
#include "common/core/tag_encoding_setting.h"

// Wires the process together: both dialogs share one tag component, journal and folder path, and
// theApp reaches the dialogs through callbacks that run only once InitInstance() is called.
ProcessObjects::ProcessObjects()
    : theSaveJournal(qm::undo::SaveJournal::DefaultFolder()),
      theMainDlg(AppServices{settings, messages, theTagCtrl, state.folderPath, &theSaveJournal}),
      theEditDlg(AppServices{settings, messages, theTagCtrl, state.folderPath, &theSaveJournal}),
      theApp(state, messages,
             CQuillmarkApp::Runners{
                 [this](const QString &path) { theEditDlg.AddFile(path); },
                 [this] { theMainDlg.exec(); },
                 [this] { theEditDlg.exec(); },
             }),
      theFolderPath(state.folderPath)
{
    QString problem;
    // Must wait for the body: theTagCtrl is declared after the dialogs, so it is constructed after
    // them.
    theTagCtrl.SetEncoding(LoadTagEncoding(settings, problem));
    // A problem only warns; the returned encoding is already applied and start-up goes on.
    if (!problem.isEmpty()) {
        messages.Show(problem, QStringLiteral("Quillmark"), MessageIcon::Warning);
    }
    theTagCtrl.SetFallbackCodePage(LoadReadEncoding(settings, problem));
    if (!problem.isEmpty()) {
        messages.Show(problem, QStringLiteral("Quillmark"), MessageIcon::Warning);
    }
}
