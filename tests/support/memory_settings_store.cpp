// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tests/support/memory_settings_store.h"

namespace {

// Keeps settings in one map from a joined "section/name" key to a QVariant. The readers, the
// writers, Plant() and Contains() all build their key here, so they agree on where a value lives.
// A read compares the stored type exactly and converts nothing: a missing key gives an invalid
// QVariant, which fails that check just as a wrong type does, and both end in the caller's
// default.
QString Key(const QString &section, const QString &name)
{
    return section + QLatin1Char('/') + name;
}

} // namespace

int MemorySettingsStore::GetInt(const QString &section, const QString &name, int defaultValue) const
{
    const QVariant value = m_values.value(Key(section, name));
    return value.typeId() == QMetaType::Int ? value.toInt() : defaultValue;
}

QString MemorySettingsStore::GetString(const QString &section, const QString &name,
                                       const QString &defaultValue) const
{
    const QVariant value = m_values.value(Key(section, name));
    return value.typeId() == QMetaType::QString ? value.toString() : defaultValue;
}

void MemorySettingsStore::WriteInt(const QString &section, const QString &name, int value)
{
    m_values.insert(Key(section, name), value);
}

void MemorySettingsStore::WriteString(const QString &section, const QString &name,
                                      const QString &value)
{
    m_values.insert(Key(section, name), value);
}

void MemorySettingsStore::DeleteSection(const QString &section)
{
    // The slash belongs to the prefix: deleting "View" must leave "Viewer/x" alone.
    const QString prefix = section + QLatin1Char('/');
    for (auto it = m_values.begin(); it != m_values.end();) {
        // erase() invalidates `it` and returns the next entry, so the loop header must not advance
        // it.
        it = it.key().startsWith(prefix) ? m_values.erase(it) : std::next(it);
    }
}

void MemorySettingsStore::Plant(const QString &section, const QString &name, const QVariant &value)
{
    m_values.insert(Key(section, name), value);
}

bool MemorySettingsStore::Contains(const QString &section, const QString &name) const
{
    return m_values.contains(Key(section, name));
}

QStringList MemorySettingsStore::Keys() const
{
    return m_values.keys();
}
