// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <filesystem>

// File names are bytes on Linux and need not be UTF-8 (archives from older systems carry
// Latin-1 names). They travel through the program as QString without loss: a byte that is
// not part of valid UTF-8 becomes the lone surrogate U+DC80 + byte, which no valid name can
// hold, and turns back into that byte when the file is opened. Qt's own name conversion
// would give U+FFFD instead and open a file of another name.

/// The text of the name `bytes`: UTF-8 where the bytes are valid UTF-8 (strict: no overlong
/// forms, no surrogates), every other byte as U+DC80 + byte.
QString PathFromBytes(const QByteArray &bytes);

/// The bytes of a name PathFromBytes() gave, exactly; other text as UTF-8.
QByteArray PathBytes(const QString &path);

/// True when `path` holds a byte that is not valid UTF-8 (a lone surrogate U+DC80–U+DCFF).
bool HasRawBytes(const QString &path);

/// `path` for people: every raw byte shown as "\xNN".
QString PathForDisplay(const QString &path);

/// A path for the tag store; wide on Windows, the exact bytes elsewhere.
std::filesystem::path ToStdPath(const QString &path);

/// A path of the system as text that ToStdPath() turns back into the same path.
QString FromStdPath(const std::filesystem::path &path);

/// The program's arguments after its name, each kept exactly as PathFromBytes() keeps a
/// name (on Windows: QCoreApplication::arguments()). Call after the application object was
/// made, which takes its own options out of `argv`.
QStringList ArgumentsAsNames(int argc, const char *const argv[]);

/// The current folder with "/" separators, its name kept exactly.
QString CurrentFolderPath();
