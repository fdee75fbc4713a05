// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/media_name.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace qm::common {
namespace {

// Both lookups must lead back to the very row they started from: results are compared by address
// with &row, so a second row with the same extension or form type would fail here.
TEST(MediaNameTest, EachRowIsFoundByItsNameAndByItsHeader)
{
    for (const MediaName &row : MediaNames()) {
        const QString extension = row.extension.toString();
        SCOPED_TRACE(extension.toStdString());
        // Rows are looked up in lower case: a row in another case would never match exactly.
        ASSERT_TRUE(extension.startsWith(QLatin1Char('.')));
        EXPECT_EQ(extension, extension.toLower());
        ASSERT_EQ(row.formType.size(), 4);

        EXPECT_EQ(MediaNameOf(QStringLiteral("/v/clip") + extension), &row);
        EXPECT_EQ(MediaNameOf(QStringLiteral("CLIP") + extension.toUpper()), &row);
        EXPECT_EQ(MediaNameOf(QStringLiteral("CLIP") + extension.toUpper(), Qt::CaseSensitive),
                  nullptr);
        EXPECT_EQ(MediaNameOf(QStringLiteral("clip") + extension + QStringLiteral(".txt")),
                  nullptr);

        // The length 8 is given because the text holds zero bytes: without it the array would end
        // after \x04, five bytes in. The form type then fills bytes 8 to 11, so the 11-byte head
        // below lacks its last letter.
        const QByteArray head = QByteArray("RIFF\x04\0\0\0", 8) + row.formType.toByteArray();
        EXPECT_EQ(MediaNameOfHeader(head), &row);
        EXPECT_EQ(MediaNameOfHeader(QByteArray("RIFX\x04\0\0\0", 8) + row.formType.toByteArray()),
                  nullptr);
        EXPECT_EQ(MediaNameOfHeader(head.first(11)), nullptr);
    }
}

} // namespace
} // namespace qm::common
