// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "undo/core/undo_flow.h"

#include <QHash>
#include <QString>

class CReelcapctrl;
class MessageSink;

namespace qm::browser {

/// What the main window says after an undo wrote, when some file did not get its old tags
/// (or, for a renaming, its old name) back: each file left alone or not written, by name with why;
/// the files a journal cut short no longer names; a journal that could not be begun or kept. Empty
/// when every file got its tags back.
QString UndoReport(const qm::undo::UndoRun &run);

/// The main window's "Undo Last Save" on the newest batch of `journal`, through the message
/// seam: why there is nothing to undo, or UndoQuestion() (asked, or only shown when no file is
/// to be written), then on a yes the undo, written with `progress` ("Undoing… 3 of 20"), and
/// UndoReport() as a warning when it is not empty. Damaged journal files are named with every
/// answer. Returns true when the undo wrote (the window reads the tags again); `renamed`, when
/// given, then receives the files the undo renamed (see RenamedPaths()), so that the window
/// can follow their names.
bool UndoLastSave(qm::undo::SaveJournal &journal, CReelcapctrl &tagCtrl, MessageSink &messages,
                  const qm::undo::UndoProgress &progress,
                  QHash<QString, QString> *renamed = nullptr);

} // namespace qm::browser
