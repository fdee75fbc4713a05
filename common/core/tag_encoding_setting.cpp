// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/tag_encoding_setting.h"

#include "common/core/settings_store.h"

#include <QCoreApplication>

// Turns the stored text setting into the encoding for writing tags, and falls back to UTF-8 with a
// translated message when the text is neither known name.
qm::tagstore::TagEncoding LoadTagEncoding(const SettingsStore &settings, QString &problem)
{
    problem.clear();
    const QString value =
        settings.GetString(QStringLiteral("Settings"), QStringLiteral("Tag Encoding"), QString());
    // A missing, non-text or empty value arrives here as the empty default and is accepted
    // silently. The comparison does not trim: "utf-8" matches, while "UTF8" falls through and is
    // reported in `problem`.
    if (value.isEmpty() || value.compare(QLatin1StringView("UTF-8"), Qt::CaseInsensitive) == 0) {
        return qm::tagstore::TagEncoding::Utf8;
    }
    if (value.compare(QLatin1StringView("Windows-1252"), Qt::CaseInsensitive) == 0) {
        return qm::tagstore::TagEncoding::Windows1252;
    }
    //: %1 is the stored value; keep "Tag Encoding", "UTF-8" and "Windows-1252".
    problem = QCoreApplication::translate("TagEncodingSetting",
                                          "The setting \"Tag Encoding\" is \"%1\", which is "
                                          "neither \"UTF-8\" nor \"Windows-1252\"; tags are "
                                          "written in UTF-8.")
                  .arg(value);
    return qm::tagstore::TagEncoding::Utf8;
}
