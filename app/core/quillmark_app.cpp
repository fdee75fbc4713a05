// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/core/quillmark_app.h"

#include "common/core/qsettings_store.h"

// Runs one start from arguments to window: parsing fills the shared StartupState and hands files
// to the editor, then Choose() turns that state into at most one window to run.
CQuillmarkApp::CQuillmarkApp(StartupState &state, MessageSink &messages, Runners runners)
    : m_state(state), m_messages(messages), m_runners(std::move(runners))
{}

bool CQuillmarkApp::InitInstance(const QStringList &arguments, const QString &executableFolder,
                                 const QString &currentDir)
{
    // Set before parsing, because each file argument replaces it with its own folder; without one,
    // the executable's folder stays.
    m_state.folderPath = executableFolder;
    CMyCommandLineInfo info(m_state, m_messages, m_runners.addFileToEditor, currentDir,
                            QLatin1String(kApplicationName));
    ParseCommandLine(arguments, info);

    switch (Choose(m_state)) {
    case StartupChoice::None:
        break;
    case StartupChoice::EditDialog:
        m_runners.runEditDialog();
        break;
    case StartupChoice::MainWindow:
        m_runners.runMainWindow();
        break;
    }
    return false;
}

StartupChoice CQuillmarkApp::Choose(const StartupState &state)
{
    // Usage outranks files: "-h a.avi" sets both flags and opens no window.
    if (state.usageShown) {
        return StartupChoice::None;
    }
    return state.filesGiven ? StartupChoice::EditDialog : StartupChoice::MainWindow;
}
