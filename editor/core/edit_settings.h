// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/tag_text.h"
#include "editor/core/template_engine.h"

#include <QString>

#include <array>

class SettingsStore;

namespace qm::editor {

/// The editor's choices kept in section "Settings" besides its geometry.
struct EditSettings
{
    int counterFrom = 1;
    int counterStep = 1;
    /// Index in the Digits list: the counter has this many digits plus one.
    int counterDigits = 0;
    /// Index in the Change Case list (CaseMode's numbering).
    int caseChange = 0;
    /// Per tag (TagSet order): case change and search/replace act on it.
    FieldMask checked{true};
    /// Read at opening only; the program never writes them.
    QString search;
    QString replace;

    bool operator==(const EditSettings &) const = default;
};

/// The expansion the editor's preview and save use: `templates` (TagSet order) under the
/// choices of `values`, the counter digits taken from the Digits list's index.
ExpansionSettings ExpansionOf(const TagTexts &templates, const EditSettings &values);

/// Reads the settings, each missing value giving the default above. A check box is set only
/// when its stored value is exactly 1.
EditSettings LoadEditSettings(const SettingsStore &settings);

/// Writes "Select 01" to "Select 06" (as 0 or 1), "Counter From", "Counter Step",
/// "Counter Digits" and "Case Change". "Search" and "Replace" are not written.
void SaveEditSettings(SettingsStore &settings, const EditSettings &values);

/// The range a counter value must lie in; the edit dialog and the command-line tool check the
/// same ones.
struct CounterRange
{
    int minimum;
    int maximum;
};
inline constexpr CounterRange kCounterFromRange{0, 1024};
inline constexpr CounterRange kCounterStepRange{1, 255};
/// Digits of the counter (the dialog's Digits list offers 1 to 10).
inline constexpr CounterRange kCounterDigitsRange{1, 10};

/// Result of reading a counter field.
enum class CounterCheck
{
    Ok,
    NotAnInteger,
    OutOfRange,
};

/// Reads a whole decimal number from a counter field and checks it against [minimum, maximum].
/// `value` receives the number whenever it is one, also when it is out of range.
CounterCheck ParseCounter(const QString &text, int minimum, int maximum, int &value);

/// The message shown for a failed check: "Enter an integer." or
/// "Enter an integer between <minimum> and <maximum>."; empty for Ok.
QString CounterMessage(CounterCheck check, int minimum, int maximum);

} // namespace qm::editor
