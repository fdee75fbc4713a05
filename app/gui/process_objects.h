// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "app/core/quillmark_app.h"
#include "browser/gui/quillmark_dlg.h"
#include "common/core/qsettings_store.h"
#include "common/gui/qt_message_sink.h"
#include "editor/gui/edit_tags_dlg.h"
#include "tagstore/reelcap_ctrl.h"
#include "undo/core/save_journal.h"

/// The process-wide objects, built in declaration order after the QApplication exists (Qt
/// allows no widget before it) and destroyed in reverse order:
///   services (settings store, message boxes, start-up state, save journal), then
///   theMainDlg, theEditDlg, theApp, theTagCtrl, theFolderPath.
/// The dialogs keep references to theTagCtrl and theFolderPath, which are built after them;
/// they touch neither before they run.
struct ProcessObjects
{
    ProcessObjects();

    QSettingsStore settings;
    QtMessageSink messages;
    StartupState state;
    qm::undo::SaveJournal theSaveJournal;

    CQuillmarkDlg theMainDlg;
    CEditTagsDlg theEditDlg;
    CQuillmarkApp theApp;
    CReelcapctrl theTagCtrl;
    QString &theFolderPath;
};
