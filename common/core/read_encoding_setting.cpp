// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/read_encoding_setting.h"

#include "common/core/settings_store.h"
#include "tagstore/info/code_page.h"

#include <QCoreApplication>

// Resolves the stored name to a code page number and lets it through only after two checks; a
// failed one returns the default with `problem` filled.
unsigned LoadReadEncoding(const SettingsStore &settings, QString &problem)
{
    constexpr unsigned kDefault = 1252;
    // An earlier call's message must not outlive a good value.
    problem.clear();
    const QString value =
        settings.GetString(QStringLiteral("Settings"), QStringLiteral("Read Encoding"), QString());
    // Missing and empty values look alike here; neither is reported.
    if (value.isEmpty())
        return kDefault;
    // Only the lookup sees the trimmed text: " 1251 " is looked up as "1251", while the messages
    // quote it as stored.
    const unsigned codePage = qm::tagstore::CodePageByName(value.trimmed().toStdString());
    if (codePage == 0) {
        //: %1 is the stored value; keep "Read Encoding" and "windows-1252".
        problem = QCoreApplication::translate(
                      "ReadEncodingSetting",
                      "The setting \"Read Encoding\" is \"%1\", which names no code page tags "
                      "are read in; tags without a code page of their own are read as "
                      "windows-1252.")
                      .arg(value);
        return kDefault;
    }
    // A known name is not enough: the system must also be able to convert it.
    if (!qm::tagstore::CodePageAvailable(codePage)) {
        //: %1 is the stored value; keep "Read Encoding" and "windows-1252".
        problem = QCoreApplication::translate(
                      "ReadEncodingSetting",
                      "The setting \"Read Encoding\" is \"%1\", a code page this system cannot "
                      "convert; tags without a code page of their own are read as windows-1252.")
                      .arg(value);
        return kDefault;
    }
    return codePage;
}
