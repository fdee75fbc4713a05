// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/settings_store.h"

#include <QMap>
#include <QVariant>

/// SettingsStore in memory, for tests. Values keep the type they were written with, so a
/// test can plant a value of the wrong type with Plant().
class MemorySettingsStore : public SettingsStore
{
public:
    int GetInt(const QString &section, const QString &name, int defaultValue) const override;
    QString GetString(const QString &section, const QString &name,
                      const QString &defaultValue) const override;
    void WriteInt(const QString &section, const QString &name, int value) override;
    void WriteString(const QString &section, const QString &name, const QString &value) override;
    void DeleteSection(const QString &section) override;

    /// Stores any value, of any type, as a test fixture.
    void Plant(const QString &section, const QString &name, const QVariant &value);
    bool Contains(const QString &section, const QString &name) const;
    /// Every "section/name" key, sorted.
    QStringList Keys() const;

private:
    QMap<QString, QVariant> m_values;
};
