// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/edit_settings.h"

#include "common/core/settings_store.h"

#include <QCoreApplication>

namespace qm::editor {

namespace {

// Carries the edit dialog's options between the settings store, EditSettings and the
// ExpansionSettings that the templates are expanded with, and checks typed counter numbers.
// EditSettings keeps the numbers as they are stored; ExpansionOf alone converts them.
const QString kSection = QStringLiteral("Settings");

QString SelectName(int field)
{
    // Stored names count from 01 with two digits: field 0 is "Select 01". Loading and saving both
    // build them here, so they cannot drift apart.
    return QStringLiteral("Select %1").arg(field + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

ExpansionSettings ExpansionOf(const TagTexts &templates, const EditSettings &values)
{
    ExpansionSettings settings;
    settings.templates = templates;
    settings.applyCaseAndReplace = values.checked;
    settings.counterFrom = values.counterFrom;
    settings.counterStep = values.counterStep;
    // The stored number counts from zero: the default 0 means one digit, 2 means three.
    settings.counterDigits = values.counterDigits + 1;
    // The stored number is the enumerator's value, so reordering CaseMode would change what
    // existing settings mean.
    settings.caseMode = static_cast<CaseMode>(values.caseChange);
    settings.searchText = values.search;
    settings.replaceText = values.replace;
    return settings;
}

EditSettings LoadEditSettings(const SettingsStore &settings)
{
    EditSettings values;
    values.search = settings.GetString(kSection, QStringLiteral("Search"), QString());
    values.replace = settings.GetString(kSection, QStringLiteral("Replace"), QString());
    values.counterFrom = settings.GetInt(kSection, QStringLiteral("Counter From"), 1);
    values.counterStep = settings.GetInt(kSection, QStringLiteral("Counter Step"), 1);
    values.counterDigits = settings.GetInt(kSection, QStringLiteral("Counter Digits"), 0);
    values.caseChange = settings.GetInt(kSection, QStringLiteral("Case Change"), 0);
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        // With nothing stored, field 0 alone starts ticked; a stored number other than 1 reads as
        // unticked.
        values.checked[k] = settings.GetInt(kSection, SelectName(k), k == 0 ? 1 : 0) == 1;
    }
    return values;
}

void SaveEditSettings(SettingsStore &settings, const EditSettings &values)
{
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        settings.WriteInt(kSection, SelectName(k), values.checked[k] ? 1 : 0);
    }
    settings.WriteInt(kSection, QStringLiteral("Counter From"), values.counterFrom);
    settings.WriteInt(kSection, QStringLiteral("Counter Step"), values.counterStep);
    settings.WriteInt(kSection, QStringLiteral("Counter Digits"), values.counterDigits);
    settings.WriteInt(kSection, QStringLiteral("Case Change"), values.caseChange);
}

// Text that is no int, including one too large for it, leaves `value` alone. A number outside the
// range is still stored: " 12 " with limits 1 and 10 sets 12 and returns OutOfRange, so callers
// must test the result before using `value`.
CounterCheck ParseCounter(const QString &text, int minimum, int maximum, int &value)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    if (!ok) {
        return CounterCheck::NotAnInteger;
    }
    value = number;
    return number < minimum || number > maximum ? CounterCheck::OutOfRange : CounterCheck::Ok;
}

QString CounterMessage(CounterCheck check, int minimum, int maximum)
{
    switch (check) {
    case CounterCheck::Ok:
        break;
    case CounterCheck::NotAnInteger:
        return QCoreApplication::translate("EditSettings", "Enter an integer.");
    case CounterCheck::OutOfRange:
        return QCoreApplication::translate("EditSettings", "Enter an integer between %1 and %2.")
            .arg(minimum)
            .arg(maximum);
    }
    // Reached for Ok, which has no message, so an empty text means there is nothing to report.
    return {};
}

} // namespace qm::editor
