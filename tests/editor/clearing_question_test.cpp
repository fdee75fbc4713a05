// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/clearing_question.h"
#include "editor/core/preview_model.h"
#include "tests/editor/preview_columns.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace qm::editor;

namespace {

using Counts = std::array<int, qm::tagstore::kFieldCount>;

using qm::test::Templates;

// Numbers in the question follow the locale; these cases are written for US English.
class ClearingQuestionTest : public testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(ClearingQuestionTest, NamesEachFieldThatLosesValuesWithItsFiles)
{
    struct Case
    {
        Counts cleared;
        const char *question;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, ""},
        {{0, 1, 0, 0, 0, 0}, "Author is removed from 1 file. Save anyway?"},
        {{0, 0, 0, 2, 0, 0}, "Comment is removed from 2 files. Save anyway?"},
        {{0, 2000, 0, 2000, 0, 0},
         "Author is removed from 2,000 files and Comment from 2,000. Save anyway?"},
        {{3, 0, 1, 0, 0, 12},
         "Title is removed from 3 files, Copyright from 1 and Genre from 12. Save anyway?"},
        {{1, 1, 1, 1, 1, 1},
         "Title is removed from 1 file, Author from 1, Copyright from 1, Comment from 1, "
         "Category from 1 and Genre from 1. Save anyway?"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ClearingQuestion(c.cleared), QString::fromUtf8(c.question)) << c.question;
    }
}

// The walk that lost Author and Comment: two files hold both, one holds neither, and the
// fields in which they differ were seeded with empty templates.
TEST_F(ClearingQuestionTest, CountsPerFieldOnlyTheFilesThatHoldAValueAndAreWritten)
{
    PreviewModel model;
    const QStringList paths = {QStringLiteral("/d/a.avi"), QStringLiteral("/d/b.avi"),
                               QStringLiteral("/d/none.avi"), QStringLiteral("/d/written.avi"),
                               QStringLiteral("/d/unreadable.avi")};
    model.SetFiles(paths);
    const TagTexts both = {QStringLiteral("x"),     QStringLiteral("Ann Reed"), QString(),
                           QStringLiteral("batch"), QStringLiteral("Movie"),    QString()};
    model.Reads().NoteOldTags(paths[0], both);
    model.Reads().NoteOldTags(paths[1], both);
    model.Reads().NoteOldTags(paths[2], TagTexts{});
    model.Reads().NoteOldTags(paths[3], both);
    model.Reads().NoteOldTags(paths[4], std::nullopt);
    FieldMask previewed{};
    const auto noted = [&model](const QString &path, int field) {
        const TagTexts *tags = model.Reads().OldTagsOf(path);
        return tags != nullptr ? (*tags)[static_cast<size_t>(field)] : QString();
    };
    RefreshPreview(model, Templates({"Clip {C} of {F}", "", "", "", "Movie", ""}), 0, noted,
                   previewed);
    // A file already written by this dialog is not written again, and one whose tags are not
    // known cannot be said to lose anything.
    model.MarkWritten(3);
    PreviewModel::ChangeCount count = model.CountChanges();
    EXPECT_EQ(count.clearedByField, (Counts{0, 2, 0, 2, 0, 0}));
    EXPECT_EQ(count.clearing, 2);
    EXPECT_EQ(ClearingQuestion(count.clearedByField),
              QStringLiteral("Author is removed from 2 files and Comment from 2. Save anyway?"));

    // A value that changes to another one, or stays, is not lost.
    RefreshPreview(model, Templates({"", "{N}", "", "kept", "", ""}), 0, noted, previewed);
    count = model.CountChanges();
    EXPECT_EQ(count.clearedByField, (Counts{2, 0, 0, 0, 2, 0}));
}

} // namespace
