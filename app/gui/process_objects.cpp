// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/gui/process_objects.h"

ProcessObjects::ProcessObjects()
    : theMainDlg(AppServices{settings, messages, theTagCtrl, state.folderPath}),
      theEditDlg(AppServices{settings, messages, theTagCtrl, state.folderPath}),
      theApp(state, messages,
             CQuillmarkApp::Runners{
                 [this](const QString &path) { theEditDlg.AddFile(path); },
                 [this] { theMainDlg.exec(); },
                 [this] { theEditDlg.exec(); },
             }),
      theFolderPath(state.folderPath)
{}
