// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/file_read.h"

#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

using namespace qm::common;
using namespace std::string_literals;

namespace {

QString Q(const std::filesystem::path &path)
{
    return QString::fromStdU16String(path.u16string());
}

} // namespace

// A file read is the component's cached read itself, handed round whole: its tags as Qt text
// beside it, nothing of it copied part by part. A file without sound tags gives a reason and
// no read.
TEST(FileRead, SharesTheComponentsReadAndSaysWhyWhenThereIsNone)
{
    qm::test::TempFolder folder;
    qm::test::AviRecipe recipe;
    recipe.info = {{"INAM", "Caf\xE9\0"s}, {"ICMT", "note\0"s}};
    qm::test::WriteFileBytes(folder / "clip.avi", qm::test::BuildAvi(recipe));
    qm::test::WriteFileBytes(folder / "text.avi", "not RIFF at all");

    CReelcapctrl tagCtrl;
    const FileRead read = ReadFile(tagCtrl, Q(folder / "clip.avi"));
    ASSERT_TRUE(read.tags) << read.error.toStdString();
    EXPECT_TRUE(read.error.isEmpty());
    EXPECT_EQ((*read.tags)[0], QStringLiteral("Caf\u00E9"));
    EXPECT_EQ((*read.tags)[3], QStringLiteral("note"));
    EXPECT_EQ(read.result, tagCtrl.Read());
    ASSERT_TRUE(read.Stamp());
    EXPECT_EQ(read.Stamp(), tagCtrl.GetStamp());
    EXPECT_EQ(read.result->items.size(), 2U);
    EXPECT_FALSE(read.Encoding().isEmpty());
    // Another component's read of the unchanged file is another object, but equal.
    CReelcapctrl other;
    EXPECT_EQ(ReadFile(other, Q(folder / "clip.avi")), read);

    for (const char *name : {"text.avi", "missing.avi"}) {
        SCOPED_TRACE(name);
        const FileRead failed = ReadFile(tagCtrl, Q(folder / name));
        EXPECT_FALSE(failed.tags);
        EXPECT_FALSE(failed.error.isEmpty());
        EXPECT_FALSE(failed.result);
        EXPECT_FALSE(failed.Stamp());
        EXPECT_TRUE(failed.Encoding().isEmpty());
        EXPECT_FALSE(failed == read);
        QString error;
        EXPECT_FALSE(ReadTagTexts(tagCtrl, Q(folder / name), error));
        EXPECT_EQ(error, failed.error);
    }
}
