// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/avi_name.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace qm::common {
namespace {

// Checks how AVI files are recognized, by name and by leading bytes, with one table per test. The
// name table calls two functions per row: one ignores letter case, the other demands a lower-case
// ending, so the rows it accepts are a subset of the first's. The header table tests only bytes
// passed in; no file is opened.
TEST(AviNameTest, NamesEndingInAviInAnyLetterCase)
{
    struct Case
    {
        const char *name;
        bool avi;
        bool lowerCase;
    };
    const Case cases[] = {
        {"a.avi", true, true},
        {"/videos/MVI_0001.AVI", true, false},
        {"x.Avi", true, false},
        {".avi", true, true},
        {"folder.avi/clip.mp4", false, false},
        {"clip.avi.txt", false, false},
        {"clip.avix", false, false},
        {"clipavi", false, false},
        {"", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(IsAviName(name), c.avi);
        EXPECT_EQ(IsLowerCaseAviName(name), c.lowerCase);
    }
}

TEST(AviNameTest, HeaderIsRiffOfFormTypeAvi)
{
    struct Case
    {
        QByteArray head;
        bool avi;
    };
    // The lengths are explicit because the data holds zero bytes, at which a plain literal would
    // end; 11 in the sixth row leaves the form type one byte short.
    const Case cases[] = {
        {QByteArray("RIFF\x04\0\0\0AVI ", 12), true},
        {QByteArray("RIFF\x04\0\0\0AVI LIST", 16), true},
        {QByteArray("RIFF\x04\0\0\0AVIX", 12), false}, // a later part of an extended file
        {QByteArray("RIFF\x10\0\0\0WAVE", 12), false},
        {QByteArray("RIFX\x04\0\0\0AVI ", 12), false},
        {QByteArray("RIFF\x04\0\0\0AVI", 11), false},
        {QByteArray("RIFF"), false},
        {QByteArray(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.head.toHex().toStdString());
        EXPECT_EQ(IsAviHeader(c.head), c.avi);
    }
}

} // namespace
} // namespace qm::common
