// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/edit_save.h"

#include <gtest/gtest.h>

using namespace qm::editor;
using qm::common::BatchOutcome;
using qm::common::BatchResult;

namespace {

// The two stamps differ in every figure, so a comparison cannot pass with the wrong one.
const qm::tagstore::TagStamp kBefore{1, 1, 1, 1, 1};
const qm::tagstore::TagStamp kAfter{2, 2, 2, 2, 2};

// Three rows, each read with stamp kBefore and Title "old".
struct Rows
{
    PreviewModel model;
    QStringList paths{QStringLiteral("/d/a.avi"), QStringLiteral("/d/b.avi"),
                      QStringLiteral("/d/c.avi")};

    // Gives the model what a finished read would leave: the tags, and a result whose stamp later
    // tells whether the file changed. The stamp checks below rely on NoteRead taking it from that
    // result.
    Rows()
    {
        model.SetFiles(paths);
        for (const QString &path : paths) {
            qm::common::FileRead read;
            read.tags = TagTexts{QStringLiteral("old"), {}, {}, {}, {}, {}};
            auto seen = std::make_shared<qm::tagstore::ReadResult>();
            seen->status = qm::tagstore::TagStatus::Read;
            seen->stamp = kBefore;
            read.result = seen;
            model.Reads().NoteRead(path, read);
        }
    }
};

TEST(EditSave, ResultsMarkTheRowsWrittenTakeTheirStampsAndForgetChangedFiles)
{
    Rows rows;
    // Row 0 was written before: the save planned rows 1 and 2.
    rows.model.MarkWritten(0);
    const QList<BatchResult> results = {
        {rows.paths[1], BatchOutcome::Unchanged, {}, kAfter, false},
        {rows.paths[2], BatchOutcome::ChangedSinceRead, QStringLiteral("changed"), {}, false},
    };
    // The last argument gives the model row of each result, in the same order. Results skip rows
    // that were not planned, so results[0] belongs to row 1, not row 0.
    NoteSaveResults(rows.model, results, {1, 2});
    // Unchanged counts as written: the file already holds the values, so the row is done.
    EXPECT_TRUE(rows.model.IsWritten(1));
    EXPECT_FALSE(rows.model.IsWritten(2));
    EXPECT_EQ(rows.model.Reads().StampOf(rows.paths[1]), kAfter);
    // The failed result carries no stamp, and the row keeps the one from its read. Only
    // ForgetChangedFiles below drops it.
    EXPECT_EQ(rows.model.Reads().StampOf(rows.paths[2]), kBefore);

    // The return value tells whether any file was forgotten. An unchanged file is not, and its old
    // tags stay known.
    EXPECT_FALSE(ForgetChangedFiles(rows.model, {results[0]}));
    EXPECT_TRUE(ForgetChangedFiles(rows.model, {results[1]}));
    EXPECT_FALSE(rows.model.Reads().HasOldTags(rows.paths[2]));
    // Without tags and stamp the file counts as not read, so its old values have to be read again
    // before new ones are worked out.
    EXPECT_EQ(rows.model.Reads().StampOf(rows.paths[2]), std::nullopt);
    EXPECT_TRUE(rows.model.Reads().HasOldTags(rows.paths[1]));
}

TEST(EditSave, TheReportSaysHowFarAStoppedSaveGotAndWhatStartDoesNext)
{
    const BatchResult failure{
        QStringLiteral("/d/a.avi"), BatchOutcome::Refused, QStringLiteral("locked"), {}, false};
    struct Case
    {
        // The figures are files written, files that already held their values and files not
        // reached, followed by the failures.
        qm::common::BatchReport report;
        // All figures and failures add up to this, as in 1 + 0 + 3 + 1 = 5. When it exceeds the
        // failures of a save that was not stopped, the report adds that the other files were
        // written.
        qsizetype total;
        QString text;
    };
    const QString failed = QStringLiteral("The tags of this file were not written:\n\n/d/a.avi\n"
                                          "    locked");
    // Files not reached make the report open with the stop. A count of zero gets no line, so the
    // last case does not mention files that already held their values.
    const Case cases[] = {
        {{3, 0, 0, {failure}},
         4,
         failed + QStringLiteral("\n\nThe other files were written.\n\nCorrect the cause and "
                                 "press \"Start!\" again to write only these files, or close "
                                 "the window.")},
        {{0, 0, 0, {failure}},
         1,
         failed + QStringLiteral("\n\nCorrect the cause and press \"Start!\" again to write "
                                 "only these files, or close the window.")},
        {{1, 2, 3, {}},
         6,
         QStringLiteral("The save was stopped.\nFiles written: 1\nFiles that already held their "
                        "values: 2\nFiles not reached: 3\n\nPress \"Start!\" again to write the "
                        "files not yet written, or close the window.")},
        {{1, 0, 3, {failure}},
         5,
         QStringLiteral("The save was stopped.\nFiles written: 1\nFiles not reached: 3\n\n") +
             failed +
             QStringLiteral("\n\nPress \"Start!\" again to write the files not yet written, or "
                            "close the window.")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SaveReport(c.report, c.total), c.text) << c.text.toStdString();
    }
}

TEST(EditSave, TheTitleCountsTheFilesASaveChanges)
{
    PreviewModel::ChangeCount count;
    count.changing = 2;
    count.clearing = 1;
    // Without files the title stays plain, whatever the count holds.
    EXPECT_EQ(EditTitle(0, count), QStringLiteral("Quillmark - Edit Tags"));
    // The wording follows the total alone: 1 gives "file changes" and 3 gives "files change", with
    // the same count passed to both.
    EXPECT_EQ(EditTitle(1, count),
              QStringLiteral("Quillmark - Edit Tags - 2 of 1 file changes, 1 with cleared values"));
    EXPECT_EQ(EditTitle(3, count),
              QStringLiteral("Quillmark - Edit Tags - 2 of 3 files change, 1 with cleared values"));
}

} // namespace
