// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/read_encoding_setting.h"

#include "tests/support/memory_settings_store.h"

#include <gtest/gtest.h>

namespace {

// Runs LoadReadEncoding over a table of stored values, each in a fresh in-memory store, and checks
// the code page it returns together with the problem text it fills in. A name it does not accept,
// such as koi8-r, yields 1252 and a text, while a missing value yields 1252 silently.
TEST(ReadEncodingSetting, ReadsACodePageNameAndFallsBackToWindows1252WithAReason)
{
    const struct
    {
        QVariant stored; ///< invalid: not stored
        unsigned expected;
        bool problem;
    } cases[] = {
        {QVariant(), 1252, false},
        {QStringLiteral("windows-1251"), 1251, false},
        {QStringLiteral("Shift_JIS"), 932, false},
        {QStringLiteral("1250"), 1250, false},
        {QStringLiteral("utf-8"), 65001, false},
        {QStringLiteral("koi8-r"), 1252, true},
        {QStringLiteral("1361"), 1252, true},
        // A value of another type reads as missing, as every setting does.
        {42, 1252, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        MemorySettingsStore settings;
        // An invalid QVariant plants nothing, so the first row tests an absent key.
        if (c.stored.isValid()) {
            settings.Plant(QStringLiteral("Settings"), QStringLiteral("Read Encoding"), c.stored);
        }
        QString problem;
        EXPECT_EQ(LoadReadEncoding(settings, problem), c.expected);
        EXPECT_EQ(!problem.isEmpty(), c.problem) << problem.toStdString();
        // The text must quote the rejected value: for "1361" it has to contain 1361.
        if (c.problem) {
            EXPECT_TRUE(problem.contains(c.stored.toString())) << problem.toStdString();
        }
    }
}

} // namespace
