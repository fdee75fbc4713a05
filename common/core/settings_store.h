// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

/// Per-user settings by section and value name: 32-bit signed integers and strings.
///
/// Reads yield the caller's default when a value is missing or is not of the asked type.
/// Write failures are not reported.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    virtual int GetInt(const QString &section, const QString &name, int defaultValue) const = 0;
    virtual QString GetString(const QString &section, const QString &name,
                              const QString &defaultValue) const = 0;
    virtual void WriteInt(const QString &section, const QString &name, int value) = 0;
    virtual void WriteString(const QString &section, const QString &name, const QString &value) = 0;
    /// Removes a whole section with every value in it.
    virtual void DeleteSection(const QString &section) = 0;
};
