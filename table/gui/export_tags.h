// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QStringList>

struct AppServices;
class QWidget;

namespace qm::table {

/// "Export Tags…" of the main window: asks in a file dialog (starting in the files' folder)
/// where to save a CSV table of the six tags of `paths`, reads them under the progress window
/// and writes the table whole, naming files relative to the table's folder (TableFolderNames). A
/// name ending in ".avi" is refused, so that no video is overwritten by a table. Files whose tags
/// cannot be read are left out and named in a warning. Returns true when a table was saved.
bool ExportTags(QWidget *parent, const AppServices &services, const QStringList &paths);

} // namespace qm::table
