// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/qsettings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks QSettingsStore against a real INI file in a temporary folder. Values go in through the
// store's own write calls or as raw INI text, and come back through GetInt and GetString, where
// the default passed in shows whether a value was accepted. The fixture redirects QSettings before
// a test body runs, so stores must be constructed inside the tests.
const QString kSettings = QStringLiteral("Settings");

/// Points QSettings at a scratch folder so no test touches the user's real settings.
class QSettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // setPath does not affect QSettings objects that already exist, so this has to come before
        // the first store of a test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    // The folder and file name must match the organization and application the store uses; the
    // round-trip test proves this by finding the file here.
    QString IniPath() const { return m_dir.path() + QStringLiteral("/Bluefern/Quillmark.conf"); }

    /// Plants raw INI text, as a hand-edited or foreign file would hold it.
    void WriteIni(const QByteArray &text)
    {
        // Opening a file for writing does not create its folders, so the folder comes first.
        QDir().mkpath(m_dir.path() + QStringLiteral("/Bluefern"));
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is flushed and closed when it goes out of scope, so the text is on disk before
        // the caller constructs a store.
        file.write(text);
    }

    // Each test has its own folder, so neither files nor QSettings' per-file cache carry over from
    // one test to the next.
    QTemporaryDir m_dir;
};

TEST_F(QSettingsStoreTest, RoundTripsIntsAndStringsThroughTheFile)
{
    {
        // The inner block destroys this store before the file is examined and a second store reads
        // the values back.
        QSettingsStore store;
        store.WriteInt(kSettings, QStringLiteral("Position X"), -8);
        store.WriteInt(kSettings, QStringLiteral("Size X"), std::numeric_limits<int>::max());
        store.WriteInt(kSettings, QStringLiteral("Size Y"), std::numeric_limits<int>::min());
        store.WriteString(kSettings, QStringLiteral("Last Path"),
                          QString::fromUtf8("/v\u00eddeos/\u65e5\u672c/"));
        // A lone space is a real value and must not be trimmed to an empty string.
        store.WriteString(QStringLiteral("Title"), QStringLiteral("01"), QStringLiteral(" "));
    }
    ASSERT_TRUE(QFile::exists(IniPath()));
    // A fresh object still shares the process cache; make sure the text reached the disk too.
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The INI format escapes the space in a key as %20.
    EXPECT_TRUE(file.readAll().contains("Last%20Path"));

    QSettingsStore store;
    EXPECT_EQ(store.GetInt(kSettings, QStringLiteral("Position X"), 0), -8);
    EXPECT_EQ(store.GetInt(kSettings, QStringLiteral("Size X"), 0),
              std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetInt(kSettings, QStringLiteral("Size Y"), 0),
              std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetString(kSettings, QStringLiteral("Last Path"), QString()),
              QString::fromUtf8("/v\u00eddeos/\u65e5\u672c/"));
    EXPECT_EQ(store.GetString(QStringLiteral("Title"), QStringLiteral("01"), QString()),
              QStringLiteral(" "));
}

TEST_F(QSettingsStoreTest, MissingAndWrongTypedValuesGiveTheDefault)
{
    // Two numbers lie just outside int: 4294967296 is 2^32 and would be cut to 0, and -2147483649
    // is one below the minimum and would wrap to 2147483647. Both must give the default instead.
    WriteIni("[Settings]\n"
             "Counter%20From=abc\n"
             "Counter%20Step=4294967296\n"
             "Counter%20Digits=-2147483649\n"
             "Case%20Change=3\n"
             "Select%2001=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\aQPointF\\0@\\0\\0\\0\\0\\0\\0\\0@"
             "\\b\\0\\0\\0\\0\\0\\0)\n"
             "Search=a, b\n"
             "Replace=12\n");
    QSettingsStore store;
    EXPECT_EQ(store.GetInt(kSettings, QStringLiteral("Counter From"), 1), 1);
    EXPECT_EQ(store.GetInt(kSettings, QStringLiteral("Counter Step"), 1), 1)
        << "a 64-bit number must not wrap into a wrong 32-bit one";
    EXPECT_EQ(store.GetInt(kSettings, QStringLiteral("Counter Digits"), 0), 0);
    // INI values are plain text, so the digits "3" have to be converted for GetInt to return 3.
    EXPECT_EQ(store.GetInt(kSettings, QStringLiteral("Case Change"), 0), 3);
    EXPECT_EQ(store.GetInt(kSettings, QStringLiteral("Select 01"), 1), 1);
    EXPECT_EQ(store.GetString(kSettings, QStringLiteral("Select 01"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(store.GetInt(kSettings, QStringLiteral("Missing"), 42), 42);
    EXPECT_EQ(store.GetString(kSettings, QStringLiteral("Missing"), QStringLiteral("x")),
              QStringLiteral("x"));
    // QSettings splits an unquoted value at its commas, so "a, b" arrives as a list of two.
    EXPECT_EQ(store.GetString(kSettings, QStringLiteral("Search"), QStringLiteral("d")),
              QStringLiteral("d"))
        << "an INI list is not a string";
    EXPECT_EQ(store.GetString(kSettings, QStringLiteral("Replace"), QString()),
              QStringLiteral("12"));
}

TEST_F(QSettingsStoreTest, DeleteSectionRemovesOnlyThatSection)
{
    QSettingsStore store;
    store.WriteString(QStringLiteral("Title"), QStringLiteral("01"), QStringLiteral("A"));
    store.WriteString(QStringLiteral("Title"), QStringLiteral("02"), QStringLiteral("B"));
    // "Titles" begins with "Title", so this entry would be lost if sections were matched by
    // prefix.
    store.WriteString(QStringLiteral("Titles"), QStringLiteral("01"), QStringLiteral("keep"));
    store.WriteInt(kSettings, QStringLiteral("Select 01"), 1);

    store.DeleteSection(QStringLiteral("Title"));

    EXPECT_EQ(store.GetString(QStringLiteral("Title"), QStringLiteral("01"), QString()), QString());
    EXPECT_EQ(store.GetString(QStringLiteral("Title"), QStringLiteral("02"), QString()), QString());
    EXPECT_EQ(store.GetString(QStringLiteral("Titles"), QStringLiteral("01"), QString()),
              QStringLiteral("keep"));
    EXPECT_EQ(store.GetInt(kSettings, QStringLiteral("Select 01"), 0), 1);
}

} // namespace
