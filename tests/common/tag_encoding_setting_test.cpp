// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/tag_encoding_setting.h"

#include "tests/support/memory_settings_store.h"

#include <gtest/gtest.h>

namespace {

using qm::tagstore::TagEncoding;

// Runs LoadTagEncoding over a table of stored values, each in a fresh in-memory store, and checks
// the encoding returned and whether a problem text is set. Unusable values all give UTF-8, but
// only a string that is not one of the two names, such as Latin-1, is reported.
TEST(TagEncodingSetting, ReadsTheTwoNamesAndFallsBackToUtf8WithAReason)
{
    const struct
    {
        QVariant stored; ///< invalid: not stored
        TagEncoding expected;
        bool problem;
    } cases[] = {
        {QVariant(), TagEncoding::Utf8, false},
        {QStringLiteral("UTF-8"), TagEncoding::Utf8, false},
        {QStringLiteral("windows-1252"), TagEncoding::Windows1252, false},
        {QStringLiteral("Latin-1"), TagEncoding::Utf8, true},
        // A value of another type reads as missing, as every setting does.
        {42, TagEncoding::Utf8, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        MemorySettingsStore settings;
        // Planting is skipped for the invalid QVariant, so that row reads a key that does not
        // exist.
        if (c.stored.isValid()) {
            settings.Plant(QStringLiteral("Settings"), QStringLiteral("Tag Encoding"), c.stored);
        }
        QString problem;
        EXPECT_EQ(LoadTagEncoding(settings, problem), c.expected);
        EXPECT_EQ(!problem.isEmpty(), c.problem) << problem.toStdString();
    }
}

} // namespace
