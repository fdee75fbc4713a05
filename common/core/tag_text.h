// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

#include <filesystem>
#include <string>

// Conversions at the boundary between Qt text and the tag store's standard types.

inline QString FromTagText(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

inline std::u16string ToTagText(const QString &text)
{
    return text.toStdU16String();
}

/// A path for the tag store; wide on Windows, UTF-8 bytes elsewhere (as QFile uses).
inline std::filesystem::path ToStdPath(const QString &path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(path.toLocal8Bit().toStdString());
#endif
}
