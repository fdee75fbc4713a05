// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/qsettings_store.h"

#include <limits>

namespace {

QString Key(const QString &section, const QString &name)
{
    return section + QLatin1Char('/') + name;
}

} // namespace

QSettingsStore::QSettingsStore()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kOrganisationName),
                 QLatin1String(kApplicationName))
{}

int QSettingsStore::GetInt(const QString &section, const QString &name, int defaultValue) const
{
    const QVariant value = m_settings.value(Key(section, name));
    switch (value.typeId()) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // INI files hold text and the registry may hold any number width: accept only what
        // fits a signed 32-bit value, so a wider number never turns into a wrong one.
        bool ok = false;
        const qlonglong wide = value.toLongLong(&ok);
        if (!ok || wide < std::numeric_limits<int>::min() ||
            wide > std::numeric_limits<int>::max()) {
            return defaultValue;
        }
        return static_cast<int>(wide);
    }
    default:
        return defaultValue;
    }
}

QString QSettingsStore::GetString(const QString &section, const QString &name,
                                  const QString &defaultValue) const
{
    const QVariant value = m_settings.value(Key(section, name));
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QByteArray:
        // The registry's string type is what we write; an INI file cannot tell text from
        // numbers, so numbers read back as their decimal text.
        return value.toString();
    default:
        return defaultValue;
    }
}

void QSettingsStore::WriteInt(const QString &section, const QString &name, int value)
{
    m_settings.setValue(Key(section, name), value);
}

void QSettingsStore::WriteString(const QString &section, const QString &name, const QString &value)
{
    m_settings.setValue(Key(section, name), value);
}

void QSettingsStore::DeleteSection(const QString &section)
{
    m_settings.remove(section);
}
