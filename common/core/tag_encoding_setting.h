// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/info/tag_text.h"

#include <QString>

class SettingsStore;

/// The encoding the desktop program writes tags in: value "Tag Encoding" of section
/// "Settings", "UTF-8" (the default) or "Windows-1252", letter case ignored. Any other value
/// gives UTF-8, which holds every value, and `problem` names it; a missing one is no problem.
qm::tagstore::TagEncoding LoadTagEncoding(const SettingsStore &settings, QString &problem);
