// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

class CReelcapctrl;
class MessageSink;
class SettingsStore;

/// The process-wide objects a window needs, handed down from main() (never looked up).
/// Every reference outlives the windows that hold this struct.
struct AppServices
{
    SettingsStore &settings;
    MessageSink &messages;
    CReelcapctrl &tagCtrl;
    /// theFolderPath: the folder of the listed files, ending in a separator.
    QString &folderPath;
};
