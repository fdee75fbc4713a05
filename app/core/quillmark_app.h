// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "app/core/command_line.h"

#include <QStringList>

#include <functional>

/// Which window a start opens.
enum class StartupChoice
{
    None,       ///< the usage text was shown
    MainWindow, ///< no file arguments: the folder browser
    EditDialog, ///< some file argument: the tag editor
};

/// The application object: runs the start-up sequence and then exactly one window.
class CQuillmarkApp
{
public:
    /// The windows it may run, each returning when its window closes.
    struct Runners
    {
        std::function<void(const QString &path)> addFileToEditor;
        std::function<void()> runMainWindow;
        std::function<void()> runEditDialog;
    };

    CQuillmarkApp(StartupState &state, MessageSink &messages, Runners runners);

    /// Parses `arguments` (without the program name), then runs the chosen window.
    /// `executableFolder` is the first folder path; `currentDir` resolves relative arguments.
    /// Returns false: the process ends after it.
    bool InitInstance(const QStringList &arguments, const QString &executableFolder,
                      const QString &currentDir);

    /// The window that the parsed state selects.
    static StartupChoice Choose(const StartupState &state);

private:
    StartupState &m_state;
    MessageSink &m_messages;
    Runners m_runners;
};
