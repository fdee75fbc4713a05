// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/path_text.h"
#include "common/core/progress_sink.h"
#include "editor/core/preview_model.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/editor/preview_columns.h"
#include "tests/support/avi_builder.h"
#include "tests/support/string_list.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace qm::editor;

namespace {

using qm::test::L;

// Answers old values as "<bare name>:<field>" and records every read.
struct RecordingReader
{
    QStringList reads;

    // The returned reader captures `this`, so the RecordingReader must outlive each call made
    // through it. Passing `RecordingReader().Reader()` straight to RefreshPreview works, because
    // the temporary lives until that full expression ends; storing the reader of a temporary would
    // leave it dangling.
    OldValueReader Reader()
    {
        return [this](const QString &path, int field) {
            reads.append(QStringLiteral("%1#%2").arg(path).arg(field));
            return QStringLiteral("%1:%2").arg(path.section(QLatin1Char('/'), -1)).arg(field);
        };
    }
};

using qm::test::Templates;

QString Q(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

using qm::test::Column;

} // namespace

TEST(PreviewModel, RowsShowBareNamesAndKeepFullPaths)
{
    PreviewModel model;
    // The tester checks the model as it changes and, in Fatal mode, ends the process at the first
    // broken rule, so the test needs no expectation for it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetFiles(
        QStringList{QStringLiteral("/a/x/Clip.avi"), QStringLiteral("/b/Movie.2010.avi")});
    ASSERT_EQ(model.rowCount(), 2);
    // One column for the file name and one for each of the six templates, so field k, counted from
    // 0, is shown in column k + 1: Comment is field 3 and column 4.
    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(Column(model, 0), L({"Clip.avi", "Movie.2010.avi"}));
    EXPECT_EQ(model.Path(1), QStringLiteral("/b/Movie.2010.avi"));
    QStringList headers;
    for (int c = 0; c < 7; ++c) {
        headers.append(model.headerData(c, Qt::Horizontal).toString());
    }
    EXPECT_EQ(headers,
              L({"File Name", "Title", "Author", "Copyright", "Comment", "Category", "Genre"}));
}

TEST(PreviewModel, FullRefreshReadsEachOldValueOfItsOwnFileInFieldOrder)
{
    PreviewModel model;
    model.SetFiles(QStringList{QStringLiteral("/d/a.avi"), QStringLiteral("/d/Clip {1}.avi"),
                               QStringLiteral("/e/c.avi")});
    RecordingReader reader;
    std::array<bool, 6> previewed{};
    // The 0 asks for all six fields; a number from 1 up picks that one column, as the next test
    // does with 2.
    RefreshPreview(model, Templates({"{N}", "{N}", "{N}", "{N}", "{N}", "{N}"}), 0, reader.Reader(),
                   previewed);
    EXPECT_EQ(reader.reads.size(), 18);
    // Each field is read for every file; the brace name is read under its very own path.
    EXPECT_TRUE(reader.reads.contains(QStringLiteral("/d/Clip {1}.avi#3")));
    EXPECT_EQ(Column(model, 4), L({"a.avi:3", "Clip {1}.avi:3", "c.avi:3"}));
    EXPECT_EQ(previewed, (std::array<bool, 6>{true, true, true, true, true, true}));
}

TEST(PreviewModel, OneFieldRefreshTouchesOneColumnAndReadsOnlyForN)
{
    PreviewModel model;
    model.SetFiles(QStringList{QStringLiteral("/d/Movie.2010.avi"), QStringLiteral("/d/b.avi")});
    RecordingReader reader;
    std::array<bool, 6> previewed{};
    RefreshPreview(model, Templates({"{F}", "x", "x", "x", "x", "x"}), 0, reader.Reader(),
                   previewed);
    EXPECT_TRUE(reader.reads.isEmpty()); // no "{N" anywhere: the tag store is never asked
    EXPECT_EQ(Column(model, 1), L({"Movie.2010", "b"}));

    // The other templates are changed too, so that a refresh reaching past column 2 would leave
    // "1", "2" or "y" in the cells checked below. Column 2 is templates[1], whose "{N}" asks for
    // field 1, the old Author, once per file: two reads.
    RefreshPreview(model, Templates({"{C}", "{N}", "y", "y", "y", "y"}), 2, reader.Reader(),
                   previewed);
    EXPECT_EQ(Column(model, 1), L({"Movie.2010", "b"})); // untouched
    EXPECT_EQ(Column(model, 2), L({"Movie.2010.avi:1", "b.avi:1"}));
    EXPECT_EQ(Column(model, 3), L({"x", "x"}));
    EXPECT_EQ(reader.reads.size(), 2);

    // Saving takes exactly the cells, in TagSet order, and knows which came from old tags.
    const QList<qm::common::BatchItem> rows = model.BatchItems();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].path, QStringLiteral("/d/b.avi"));
    EXPECT_EQ(rows[1].newTags[0], QStringLiteral("b"));
    EXPECT_EQ(rows[1].newTags[1], QStringLiteral("b.avi:1"));
    EXPECT_EQ(rows[1].newTags[5], QStringLiteral("x"));
    EXPECT_TRUE(rows[1].dependsOnOld); // Author came from the old tags
    EXPECT_TRUE(rows[1].readError.isEmpty());
}

TEST(PreviewModel, ARowWhoseNameIsNotUtf8IsRefusedWhileACellTakesTheName)
{
    PreviewModel model;
    // The byte 0xE9 is followed by "." and so forms no valid UTF-8 sequence. The dot also ends the
    // hex escape in the literal, which would otherwise run on through following hex digits.
    model.SetFiles(QStringList{PathFromBytes("/d/caf\xE9.avi"), QStringLiteral("/d/b.avi")});
    RecordingReader reader;
    std::array<bool, 6> previewed{};
    RefreshPreview(model, Templates({"x", "x", "x", "x", "x", "{F}"}), 0, reader.Reader(),
                   previewed);
    // Genre is the one template with "{F}", yet the refusal covers the six value columns, since a
    // row is saved or refused as a whole.
    for (int column = 1; column <= 6; ++column) {
        EXPECT_EQ(model.ChangeOf(0, column), PreviewModel::CellChange::Refused) << column;
        EXPECT_EQ(model.index(0, column).data(Qt::ToolTipRole).toString(), FileNameRefusal());
    }
    QList<qm::common::BatchItem> items = model.BatchItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].refusal, FileNameRefusal());
    EXPECT_TRUE(items[1].refusal.isEmpty());
    EXPECT_NE(model.ChangeOf(1, 6), PreviewModel::CellChange::Refused);

    // The other fields refreshed alone leave the refusal; Genre without "{F}" lifts it.
    RefreshPreview(model, Templates({"{F}", "y", "y", "y", "y", "{F}"}), 2, reader.Reader(),
                   previewed);
    // Just the Author column was worked out, so the "{F}" now given for Title has no effect, and
    // the Genre cell still holds the name from the first refresh.
    EXPECT_EQ(model.BatchItems()[0].refusal, FileNameRefusal());
    // Genre becomes the counter, "1" in the first row. No cell takes the name any more, as Title
    // still holds "x" and Author "y", so the row is no longer refused although its file name is
    // unchanged.
    RefreshPreview(model, Templates({"y", "y", "y", "y", "y", "{C}"}), 6, reader.Reader(),
                   previewed);
    items = model.BatchItems();
    EXPECT_TRUE(items[0].refusal.isEmpty());
    EXPECT_EQ(items[0].newTags[5], QStringLiteral("1"));
    EXPECT_NE(model.ChangeOf(0, 1), PreviewModel::CellChange::Refused);
}

TEST(PreviewModel, WithoutRowsNothingIsMarkedAndColumnsAreSeventyWide)
{
    PreviewModel model;
    RecordingReader reader;
    std::array<bool, 6> previewed{};
    RefreshPreview(model, Templates({"{N}", "{N}", "{N}", "{N}", "{N}", "{N}"}), 0, reader.Reader(),
                   previewed);
    EXPECT_EQ(previewed, (std::array<bool, 6>{}));
    EXPECT_TRUE(reader.reads.isEmpty());
    const auto width = [](const QString &text) { return static_cast<int>(text.size()) * 7; };
    // The header is not measured: "File Name" has 9 characters, and 9 * 7 + 12 = 75 would exceed
    // the minimum of 70 that is returned.
    EXPECT_EQ(FitColumnWidth(model, 0, width), 70);
}

TEST(PreviewModel, ColumnWidthIsWidestCellPlusTwelveAtLeastSeventy)
{
    PreviewModel model;
    model.SetFiles(QStringList{QStringLiteral("/d/a.avi"), QStringLiteral("/d/b.avi")});
    std::array<bool, 6> previewed{};
    const auto width = [](const QString &text) { return static_cast<int>(text.size()) * 10; };
    RefreshPreview(model, Templates({"", "short", "a value of twenty ch", "x", "x", "x"}), 0,
                   RecordingReader().Reader(), previewed);
    EXPECT_EQ(FitColumnWidth(model, 1, width), 70);  // empty cells
    EXPECT_EQ(FitColumnWidth(model, 2, width), 70);  // 50 + 12 is still narrower
    EXPECT_EQ(FitColumnWidth(model, 3, width), 212); // 200 + 12
}

TEST(PreviewModel, OldValuesAreReadFromEachRowsOwnFile)
{
    qm::test::TempFolder folder;
    QStringList paths;
    for (const char *name : {"a", "b"}) {
        qm::test::AviRecipe recipe;
        recipe.info = {{"INAM", std::string("title ") + name},
                       {"ICMT", std::string("note ") + name}};
        const auto path = folder / (std::string(name) + ".avi");
        qm::test::WriteFileBytes(path, qm::test::BuildAvi(recipe));
        paths.append(QString::fromStdString(path.string()));
    }
    paths.append(QString::fromStdString((folder / "missing.avi").string()));
    PreviewModel model;
    model.SetFiles(paths);
    CReelcapctrl tagCtrl;
    std::array<bool, 6> previewed{};
    const OldTagsReaders readers = ReadOldTagsOnce(tagCtrl);
    // Two columns use "{N}", and readers.error is handed over beside the values: an unreadable
    // file answers with empty text, which by itself looks the same as a tag that is empty.
    RefreshPreview(model, Templates({"{N}", "", "", "{N}!", "", ""}), 0, readers.value, previewed,
                   readers.error);
    EXPECT_EQ(Column(model, 1), L({"title a", "title b", ""}));
    EXPECT_EQ(Column(model, 4), L({"note a!", "note b!", "!"}));

    // The missing file's row carries why its old tags could not be read, so that the save
    // refuses it rather than write "!" over tags it never saw.
    QList<qm::common::BatchItem> items = model.BatchItems();
    EXPECT_TRUE(items[0].dependsOnOld);
    EXPECT_TRUE(items[0].readError.isEmpty());
    EXPECT_TRUE(items[2].dependsOnOld);
    EXPECT_FALSE(items[2].readError.isEmpty());

    // A refresh of a column without "{N}" leaves the other columns' state; once no cell
    // comes from old tags, the row no longer depends on them.
    RefreshPreview(model, Templates({"x", "", "", "y", "", ""}), 0, readers.value, previewed,
                   readers.error);
    items = model.BatchItems();
    EXPECT_FALSE(items[2].dependsOnOld);
    EXPECT_TRUE(items[2].readError.isEmpty());
}

TEST(PreviewModel, QuickFittingMeasuresOnlyTheWidestAndTheUnjudged)
{
    QStringList paths;
    for (int i = 0; i < 500; ++i) {
        paths.append(QStringLiteral("/d/%1.avi").arg(i));
    }
    PreviewModel model;
    model.SetFiles(paths);
    std::array<bool, 6> previewed{};
    // Titles of growing length, one of them in a script the quick width cannot judge.
    ExpansionSettings settings = Templates({"{F}{F}", "", "", "", "", ""});
    RefreshPreview(model, settings, 1, RecordingReader().Reader(), previewed);
    int exactCalls = 0;
    const auto exact = [&exactCalls](const QString &text) {
        ++exactCalls;
        // The exact width is one unit more than the quick one for texts with a "7", so the quick
        // width is near enough to choose candidates but not to give the result.
        return static_cast<int>(text.size()) * 9 + (text.contains(QLatin1Char('7')) ? 1 : 0);
    };
    const auto quick = [](const QString &text) {
        // -1 means that the quick width cannot judge the text, which must then be measured
        // exactly. "1010" is the title of the file numbered 10.
        return text == QStringLiteral("1010") ? -1 : static_cast<int>(text.size()) * 9;
    };
    EXPECT_EQ(FitColumnWidthQuick(model, 1, exact, quick), FitColumnWidth(model, 1, exact));
    // The plain fit measures 500 cells exactly; the quick fit may add the 32 it finds widest and
    // the one it cannot judge. Both run inside the expectation above, in either order, so their
    // calls are counted together.
    EXPECT_LE(exactCalls, 500 + 32 + 1);
    exactCalls = 0;
    FitColumnWidthQuick(model, 1, exact, quick);
    // On its own the quick fit makes 33 exact measurements. The limit holds under ties too: files
    // 100 to 499 give 400 titles of six characters, each with the same quick width of 54.
    EXPECT_EQ(exactCalls, 32 + 1);
}

// The preview read the files; meanwhile one was replaced by another video and one edited by
// another program. Neither gets values worked out from what it no longer holds, and both
// are named; the remembered read of the main window counts as the preview's first read.
TEST(PreviewModel, FilesChangedSinceThePreviewReadAreNamedNotWritten)
{
    using namespace std::string_literals;
    qm::test::TempFolder folder;
    qm::test::AviRecipe recipe;
    // The `s` suffix keeps the zero byte that ends an INFO text in the file; a plain literal
    // turned into a string would stop before it.
    recipe.info = {{"INAM", "old\0"s}};
    recipe.junkAfterInfo = 200;
    for (const char *name : {"edited.avi", "replaced.avi", "same.avi"}) {
        qm::test::WriteFileBytes(folder / name, qm::test::BuildAvi(recipe));
    }

    CReelcapctrl tagCtrl;
    PreviewModel model;
    model.SetFiles({Q(folder / "edited.avi"), Q(folder / "replaced.avi"), Q(folder / "same.avi")});
    tagCtrl.FileName(folder / "edited.avi");
    (void)tagCtrl.GetTags(); // as the main window does: its read seeds the editor
    NoteRememberedReads(model, tagCtrl);
    const OldValueReader readOld = ReadOldValuesOnce(tagCtrl, &model);
    // These reads must come before the files change: the save compares each file with the read its
    // row's values rest on.
    for (int r = 0; r < model.rowCount(); ++r) {
        EXPECT_EQ(readOld(model.Path(r), 0), QStringLiteral("old"));
    }
    model.SetColumn(1,
                    {QStringLiteral("old, 1"), QStringLiteral("old, 2"), QStringLiteral("old, 3")});

    CReelcapctrl other;
    other.FileName(folder / "edited.avi");
    ASSERT_TRUE(other.SetTags(u"edited elsewhere", u"", u"", u"", u"", u"", false));
    recipe.info = {{"INAM", "another video\0"s}};
    qm::test::WriteFileBytes(folder / "new.avi", qm::test::BuildAvi(recipe));
    // rename() takes the place of the existing file, so the path stays and a different file stands
    // behind it, while edited.avi was given new tags through its own path. The save must notice
    // both.
    std::filesystem::rename(folder / "new.avi", folder / "replaced.avi");

    NoProgress progress;
    // As the dialog does: the stamps our own writes leave replace those of the reads.
    const auto save = [&] {
        const QList<qm::common::BatchResult> results =
            qm::common::ApplyBatch(model.BatchItems(), tagCtrl, progress);
        for (const qm::common::BatchResult &result : results) {
            // The stamp is optional, and a result without one leaves the noted read as it was. For
            // a written file the new stamp is needed: with the old one, the second save would take
            // our own write of same.avi for a change by another program.
            if (result.stamp) {
                model.Reads().ReplaceStamp(result.path, *result.stamp);
            }
        }
        return qm::common::SummarizeBatch(results, model.rowCount());
    };
    const qm::common::BatchReport report = save();
    ASSERT_EQ(report.problems.size(), 2);
    EXPECT_EQ(report.problems[0].path, Q(folder / "edited.avi"));
    EXPECT_EQ(report.problems[1].path, Q(folder / "replaced.avi"));
    EXPECT_EQ(report.problems[0].outcome, qm::common::BatchOutcome::ChangedSinceRead);
    EXPECT_TRUE(report.problems[0].reason.contains(QStringLiteral("changed by another program")));
    CReelcapctrl fresh;
    fresh.FileName(folder / "edited.avi");
    EXPECT_EQ(fresh.GetTitle(), u"edited elsewhere");
    fresh.FileName(folder / "replaced.avi");
    EXPECT_EQ(fresh.GetTitle(), u"another video");
    fresh.FileName(folder / "same.avi");
    EXPECT_EQ(fresh.GetTitle(), u"old, 3");
    EXPECT_EQ(report.problems[1].outcome, qm::common::BatchOutcome::ChangedSinceRead);

    // Worked out again from what the file holds now, the row is written.
    model.Reads().ForgetStamp(report.problems[0].path);
    EXPECT_EQ(ReadOldValuesOnce(tagCtrl, &model)(report.problems[0].path, 0),
              QStringLiteral("edited elsewhere"));
    // SetColumn takes the whole column, so the rows that are not worked out again repeat their
    // texts. For same.avi that is the title it already holds, hence the one unchanged row below.
    model.SetColumn(1, {QStringLiteral("edited elsewhere, 1"), QStringLiteral("old, 2"),
                        QStringLiteral("old, 3")});
    // Our own write of same.avi is no change by another program: it is simply unchanged.
    const qm::common::BatchReport again = save();
    ASSERT_EQ(again.problems.size(), 1);
    EXPECT_EQ(again.problems[0].path, Q(folder / "replaced.avi"));
    EXPECT_EQ(again.unchanged, 1);
    fresh.FileName(folder / "edited.avi");
    EXPECT_EQ(fresh.GetTitle(), u"edited elsewhere, 1");
}

TEST(PreviewModel, AWrittenRowKeepsItsCellsAndIsNotPlannedAgain)
{
    PreviewModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetFiles(QStringList{QStringLiteral("/d/a.avi"), QStringLiteral("/d/b.avi"),
                               QStringLiteral("/d/c.avi")});
    RecordingReader reader;
    std::array<bool, 6> previewed{};
    RefreshPreview(model, Templates({"{N}{C}", "", "", "", "", ""}), 0, reader.Reader(), previewed);
    model.MarkWritten(0);
    model.MarkWritten(2);
    reader.reads.clear();
    RefreshPreview(model, Templates({"{N}!{C}", "z", "", "", "", ""}), 0, reader.Reader(),
                   previewed);
    // Only the row not written is worked out again (and its file read), at its own position.
    EXPECT_EQ(Column(model, 1), L({"a.avi:01", "b.avi:0!2", "c.avi:03"}));
    EXPECT_EQ(Column(model, 2), L({"", "z", ""}));
    EXPECT_EQ(reader.reads, L({"/d/b.avi#0"}));
    EXPECT_EQ(model.PendingRows(), QList<int>({1}));
    const QList<qm::common::BatchItem> items = model.BatchItems();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].path, QStringLiteral("/d/b.avi"));
    // The position is the row in the model and not the place in the plan, so it stays 1 for the
    // single item; the counter "2" in its title follows the same row.
    EXPECT_EQ(items[0].position, 1);
}

TEST(PreviewModel, CellsAreMarkedAgainstTheTagsLastReadAndCounted)
{
    PreviewModel model;
    model.SetFiles(QStringList{QStringLiteral("/d/a.avi"), QStringLiteral("/d/b.avi"),
                               QStringLiteral("/d/c.avi"), QStringLiteral("/d/gone.avi")});
    model.Reads().NoteOldTags(QStringLiteral("/d/a.avi"),
                              TagTexts{QStringLiteral("T"), QStringLiteral("A")});
    // Fields left out of the braces are empty, so b.avi has an old Title and no old Author.
    model.Reads().NoteOldTags(QStringLiteral("/d/b.avi"), TagTexts{QStringLiteral("T")});
    model.Reads().NoteOldTags(QStringLiteral("/d/c.avi"),
                              TagTexts{QStringLiteral("T"), QStringLiteral("C")});
    // nullopt notes a read that failed, which is not the same as tags that are empty: its cells
    // become Unknown rather than Changed.
    model.Reads().NoteOldTags(QStringLiteral("/d/gone.avi"), std::nullopt);
    std::array<bool, 6> previewed{};
    RefreshPreview(model, Templates({"T", "", "", "", "", ""}), 0, RecordingReader().Reader(),
                   previewed);
    model.MarkWritten(2);
    using Change = PreviewModel::CellChange;
    EXPECT_EQ(model.ChangeOf(0, 1), Change::Unchanged);
    EXPECT_EQ(model.ChangeOf(0, 2), Change::Cleared);
    EXPECT_EQ(model.ChangeOf(1, 2), Change::Unchanged); // empty stays empty
    // Written goes before the comparison: the old Author "C" against an empty cell would otherwise
    // be Cleared, as in a.avi.
    EXPECT_EQ(model.ChangeOf(2, 2), Change::Written);
    EXPECT_EQ(model.ChangeOf(3, 1), Change::Unknown);
    EXPECT_EQ(model.index(0, 2).data(PreviewModel::kOldValueRole).toString(), QStringLiteral("A"));
    // Only a.avi changes (and loses a value); the written and the unreadable are not counted.
    const PreviewModel::ChangeCount count = model.CountChanges();
    EXPECT_EQ(count.changing, 1);
    EXPECT_EQ(count.clearing, 1);
    // Author now gets "A" back for a.avi and stays empty for b.avi, so nothing is cleared, while
    // "New" differs from both old titles "T": two changes. c.avi is written and gone.avi unknown,
    // so neither adds to them.
    RefreshPreview(
        model, Templates({"New", "{N}", "", "", "", ""}), 0,
        [](const QString &path, int) {
            return path == QStringLiteral("/d/a.avi") ? QStringLiteral("A") : QString();
        },
        previewed);
    EXPECT_EQ(model.ChangeOf(1, 1), Change::Changed);
    EXPECT_EQ(model.CountChanges().changing, 2);
    EXPECT_EQ(model.CountChanges().clearing, 0);
}
