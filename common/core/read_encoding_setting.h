// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

class SettingsStore;

/// The code page the desktop program reads tag text in when a file names none and the bytes
/// are not UTF-8: value "Read Encoding" of section "Settings", a name CodePageByName() takes
/// ("windows-1251", "1251", "shift_jis", ...); missing, it is Windows-1252. A value that names
/// no code page, or one this system cannot convert, gives Windows-1252, and `problem` says so.
unsigned LoadReadEncoding(const SettingsStore &settings, QString &problem);
