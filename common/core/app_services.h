// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

class CReelcapctrl;
class MessageSink;
class SettingsStore;

namespace qm::undo {
class SaveJournal;
}

/// The process-wide objects a window needs, handed down from main() (never looked up).
/// Every reference outlives the windows that hold this struct.
struct AppServices
{
    SettingsStore &settings;
    MessageSink &messages;
    CReelcapctrl &tagCtrl;
    /// theFolderPath: the folder of the listed files, ending in a separator.
    QString &folderPath;
    /// theSaveJournal: where saves are journaled so that they can be undone; none (tests):
    /// saves are not journaled and there is nothing to undo.
    qm::undo::SaveJournal *journal = nullptr;
};
