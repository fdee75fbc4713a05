// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/batch_core.h"
#include "common/core/path_text.h"
#include "common/core/progress_sink.h"
#include "editor/core/preview_refresh.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/editor/preview_columns.h"
#include "tests/support/avi_builder.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace qm::editor;
using namespace std::string_literals;

namespace {

QString Q(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

ExpansionSettings Titles(const char *title)
{
    ExpansionSettings settings;
    settings.templates[0] = QString::fromUtf8(title);
    return settings;
}

// A list of files answered from memory: "<name>" as each file's Title; every read counted.
struct CountingFiles
{
    QStringList paths;
    QHash<QString, int> reads;

    explicit CountingFiles(int count)
    {
        for (int i = 0; i < count; ++i) {
            paths.append(QStringLiteral("/clips/c%1.avi").arg(i));
        }
    }
    // The reader captures `this`, so the CountingFiles must outlive the PreviewRefresh that uses
    // it. Title is the bare name with its extension and the other fields are empty, so "{N}" for
    // "/clips/c7.avi" gives "c7.avi" in Title and nothing in Author.
    FileReader Reader()
    {
        return [this](const QString &path) {
            ++reads[path];
            qm::common::FileRead read;
            read.tags = TagTexts{path.section(u'/', -1), {}, {}, {}, {}, {}};
            auto result = std::make_shared<qm::tagstore::ReadResult>();
            result->status = qm::tagstore::TagStatus::Read;
            // The stamp depends on the path alone, so it is the same at each read of a file and
            // the file does not appear changed.
            result->stamp = qm::tagstore::TagStamp{1, 1, 1, 1, qHash(path)};
            read.result = std::move(result);
            return read;
        };
    }
};

using qm::test::Column;

} // namespace

TEST(PreviewRefresh, EachFileIsReadOnceAcrossRefreshesAndKeystrokes)
{
    CountingFiles files(50);
    PreviewModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetFiles(files.paths);
    PreviewRefresh refresh(model, files.Reader());

    ExpansionSettings settings;
    settings.templates.fill(QStringLiteral("{N}"));
    refresh.Start(settings, 0);
    refresh.Finish();
    settings.templates[1] = QStringLiteral("{N} by {F}");
    refresh.Start(settings, 2);
    refresh.Finish();
    // A new counter step can affect each field, so it asks for 0, all of them. Even then the old
    // tags come from the reads already made, as the counts below show.
    settings.counterStep = 2;
    refresh.Start(settings, 0);
    refresh.Finish();

    for (const QString &path : files.paths) {
        EXPECT_EQ(files.reads.value(path), 1) << path.toStdString();
    }
    EXPECT_EQ(model.Cell(7, 1), QStringLiteral("c7.avi"));
    EXPECT_EQ(model.Cell(7, 2), QStringLiteral(" by c7")); // its Author is empty
    // Bit c stands for column c. Bits 1 to 6 are the six fields; bit 0 stays clear because the
    // file name column is not worked out from a template.
    EXPECT_EQ(refresh.TakeFinishedColumns(), 0b1111110);
}

TEST(PreviewRefresh, RowsAskedForFirstAreReadyAndTheRestArePlannedAsRefused)
{
    CountingFiles files(1000);
    PreviewModel model;
    model.SetFiles(files.paths);
    PreviewRefresh refresh(model, files.Reader());
    refresh.Start(Titles("{N} {C}"), 1);

    // Both ends belong to the range: rows 500 to 509 become ready, and row 505 shows counter 506
    // since {C} starts at 1. Row 0 stays pending and its file unread, so asking for rows further
    // down does not wait for the rows above.
    refresh.ComputeRows(500, 509);
    EXPECT_TRUE(refresh.Busy());
    EXPECT_EQ(model.Cell(505, 1), QStringLiteral("c505.avi 506"));
    EXPECT_TRUE(model.IsPending(0, 1));
    EXPECT_FALSE(files.reads.contains(files.paths[0]));

    // A save planned now writes only rows whose values were worked out.
    const QList<qm::common::BatchItem> items = model.BatchItems();
    ASSERT_EQ(items.size(), 1000);
    for (const qm::common::BatchItem &item : items) {
        // Rows still pending stay in the plan with a refusal, 990 of the 1000 here, and CheckItem
        // turns that refusal into a result, so that a save made too early does not write their
        // unfinished cells.
        const bool ready = item.position >= 500 && item.position <= 509;
        EXPECT_EQ(item.refusal.isEmpty(), ready) << item.position;
        if (!ready) {
            EXPECT_TRUE(qm::common::CheckItem(item).has_value());
        }
    }

    refresh.Finish();
    EXPECT_FALSE(refresh.Busy());
    for (const qm::common::BatchItem &item : model.BatchItems()) {
        EXPECT_TRUE(item.refusal.isEmpty());
        EXPECT_EQ(item.newTags[0],
                  QStringLiteral("c%1.avi %2").arg(item.position).arg(item.position + 1));
    }
}

TEST(PreviewRefresh, ATemplateChangedMidwayIsWorkedOutAgainForEveryRow)
{
    CountingFiles files(3000);
    PreviewModel model;
    model.SetFiles(files.paths);
    PreviewRefresh refresh(model, files.Reader());
    ExpansionSettings settings = Titles("old {C}");
    settings.templates[1] = QStringLiteral("author");
    refresh.Start(settings, 0);
    // Leaves rows 0 to 1499 done with "old" and rows 1500 to 2999 still to come when the template
    // changes.
    refresh.ComputeRows(0, 1499);
    // Another key in the Title while the rows below are still to come.
    settings.templates[0] = QStringLiteral("new {C}");
    // Asks for Title alone. The restart must cover the rows already done and also keep the Author
    // work still owed below row 1499, which the loop at the end checks.
    refresh.Start(settings, 1);
    // Continue does a part of the work and returns true once none is left, so the repeated steps
    // must reach the same cells as one Finish.
    while (!refresh.Continue(1)) {
    }
    const QStringList titles = Column(model, 1);
    for (int r = 0; r < model.rowCount(); ++r) {
        ASSERT_EQ(titles[r], QStringLiteral("new %1").arg(r + 1)) << r;
        ASSERT_EQ(model.Cell(r, 2), QStringLiteral("author")) << r;
    }
}

// What the user saw is what is written: the old values come from the read that was shown, the
// save checks the file against that read, and a file changed since is named, not written.
TEST(PreviewRefresh, OldValuesComeFromTheShownReadWhoseStampTheSaveChecks)
{
    qm::test::TempFolder folder;
    qm::test::AviRecipe recipe;
    recipe.info = {{"INAM", "shown\0"s}};
    recipe.junkAfterInfo = 200;
    for (const char *name : {"changed.avi", "same.avi"}) {
        qm::test::WriteFileBytes(folder / name, qm::test::BuildAvi(recipe));
    }
    const QStringList paths{Q(folder / "changed.avi"), Q(folder / "same.avi")};
    CReelcapctrl tagCtrl;
    PreviewModel model;
    model.SetFiles(paths);
    for (const QString &path : paths) {
        model.Reads().NoteRead(path, qm::common::ReadFile(tagCtrl, path));
    }
    // The file changes after its read was noted and before the refresh starts, so the shown tags
    // and those on disk differ by the time "{N}" is worked out.
    CReelcapctrl other;
    other.FileName(folder / "changed.avi");
    ASSERT_TRUE(other.SetTags(u"changed elsewhere", u"", u"", u"", u"", u"", false));

    int reads = 0;
    PreviewRefresh refresh(model, [&](const QString &path) {
        ++reads;
        return qm::common::ReadFile(tagCtrl, path);
    });
    refresh.Start(Titles("{N}!"), 1);
    refresh.Finish();
    // The noted reads answer "{N}", so the reader is not called, and both cells come from "shown"
    // although changed.avi now holds another title.
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(Column(model, 1), QStringList({QStringLiteral("shown!"), QStringLiteral("shown!")}));

    NoProgress progress;
    const QList<qm::common::BatchResult> results =
        qm::common::ApplyBatch(model.BatchItems(), tagCtrl, progress);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].outcome, qm::common::BatchOutcome::ChangedSinceRead);
    EXPECT_EQ(results[1].outcome, qm::common::BatchOutcome::Written);
    CReelcapctrl fresh;
    fresh.FileName(folder / "changed.avi");
    EXPECT_EQ(fresh.GetTitle(), u"changed elsewhere");
    fresh.FileName(folder / "same.avi");
    EXPECT_EQ(fresh.GetTitle(), u"shown!");

    // Forgotten, the changed file is read once more and its values are worked out from it.
    model.Reads().ForgetStamp(paths[0]);
    // Takes same.avi out of the work: its cell stays "shown!" and the next plan has one item. The
    // file now holds "shown!", from which a new read would give "shown!!".
    model.MarkWritten(1);
    refresh.Start(Titles("{N}!"), 1);
    refresh.Finish();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(model.Cell(0, 1), QStringLiteral("changed elsewhere!"));
    EXPECT_EQ(model.Cell(1, 1), QStringLiteral("shown!"));
    const QList<qm::common::BatchResult> again =
        qm::common::ApplyBatch(model.BatchItems(), tagCtrl, progress);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].outcome, qm::common::BatchOutcome::Written);
}

TEST(PreviewRefresh, AnUnreadableFileGivesEmptyOldValuesAndIsRefusedWithTheReason)
{
    PreviewModel model;
    model.SetFiles({QStringLiteral("/nowhere/gone.avi")});
    PreviewRefresh refresh(model, [](const QString &) {
        qm::common::FileRead read;
        read.error = QStringLiteral("The file does not exist.");
        return read;
    });
    refresh.Start(Titles("[{N}]"), 1);
    refresh.Finish();
    // The failed read counts as an empty old Title, so the cell looks like one of a file without
    // tags; the row's error is what keeps it from being saved.
    EXPECT_EQ(model.Cell(0, 1), QStringLiteral("[]"));
    const QList<qm::common::BatchItem> items = model.BatchItems();
    ASSERT_EQ(items.size(), 1);
    const auto refused = qm::common::CheckItem(items[0]);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->reason, QStringLiteral("The file does not exist."));
}

TEST(PreviewRefresh, ANameThatIsNotUtf8InARefreshedCellRefusesTheRow)
{
    PreviewModel model;
    model.SetFiles({PathFromBytes("/clips/caf\xE9.avi"), QStringLiteral("/clips/b.avi")});
    CountingFiles files(0);
    PreviewRefresh refresh(model, files.Reader());
    refresh.Start(Titles("{F}"), 0);
    refresh.Finish();
    const QList<qm::common::BatchItem> items = model.BatchItems();
    ASSERT_EQ(items.size(), 2);
    const auto refused = qm::common::CheckItem(items[0]);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->reason, FileNameRefusal());
    EXPECT_FALSE(qm::common::CheckItem(items[1]).has_value());
    EXPECT_EQ(model.ChangeOf(0, 3), PreviewModel::CellChange::Refused);
}
