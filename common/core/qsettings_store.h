// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/settings_store.h"

#include <QSettings>

/// Organisation and application names under which every setting of the program is kept.
inline constexpr char kOrganisationName[] = "Bluefern";
inline constexpr char kApplicationName[] = "Quillmark";

/// SettingsStore on QSettings with organisation "Bluefern" and application "Quillmark":
/// HKEY_CURRENT_USER\Software\Bluefern\Quillmark on Windows, an INI file elsewhere.
class QSettingsStore : public SettingsStore
{
public:
    QSettingsStore();

    int GetInt(const QString &section, const QString &name, int defaultValue) const override;
    QString GetString(const QString &section, const QString &name,
                      const QString &defaultValue) const override;
    void WriteInt(const QString &section, const QString &name, int value) override;
    void WriteString(const QString &section, const QString &name, const QString &value) override;
    void DeleteSection(const QString &section) override;

private:
    mutable QSettings m_settings;
};
