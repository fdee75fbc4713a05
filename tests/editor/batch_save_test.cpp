// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/core/progress_sink.h"
#include "editor/core/batch_save.h"
#include "editor/core/preview_model.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"

#include <gtest/gtest.h>

using namespace qm::editor;

namespace {

struct RecordingProgress : ProgressSink
{
    QStringList calls;
    void SetRange(int count) override { calls.append(QStringLiteral("range %1").arg(count)); }
    void SetText(const QString &text) override { calls.append(text); }
    void SetPosition(int position) override { calls.append(QStringLiteral("at %1").arg(position)); }
};

QString Q(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

} // namespace

TEST(BatchSave, WritesEachRowInOrderAndCollectsFailures)
{
    qm::test::TempFolder folder;
    qm::test::WriteFileBytes(folder / "a.avi", qm::test::BuildAvi(qm::test::AviRecipe()));
    qm::test::WriteFileBytes(folder / "c.avi", qm::test::BuildAvi(qm::test::AviRecipe()));
    QList<SaveRow> rows(3);
    rows[0].path = Q(folder / "a.avi");
    rows[1].path = Q(folder / "missing.avi");
    rows[2].path = Q(folder / "c.avi");
    rows[2].tags.values = {u"T", u"A", u"C", u"M", u"K", u""};

    CReelcapctrl tagCtrl;
    RecordingProgress progress;
    const QList<SaveFailure> failures = SaveTags(rows, tagCtrl, progress);

    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].path, rows[1].path);
    EXPECT_FALSE(failures[0].reason.isEmpty());
    // Positions 0 to 2 of a range of 3: the bar never shows full before it closes.
    const QStringList expected = {
        QStringLiteral("range 3"), QStringLiteral("Saving tags...\r\na.avi"),
        QStringLiteral("at 0"),    QStringLiteral("Saving tags...\r\nmissing.avi"),
        QStringLiteral("at 1"),    QStringLiteral("Saving tags...\r\nc.avi"),
        QStringLiteral("at 2")};
    EXPECT_EQ(progress.calls, expected);

    CReelcapctrl fresh;
    fresh.FileName(folder / "c.avi");
    EXPECT_EQ(fresh.GetTags(), rows[2].tags); // Comment and Category in their own places
}

TEST(BatchSave, NoRowsGivesAnEmptyRange)
{
    CReelcapctrl tagCtrl;
    RecordingProgress progress;
    EXPECT_TRUE(SaveTags({}, tagCtrl, progress).isEmpty());
    EXPECT_EQ(progress.calls, QStringList{QStringLiteral("range 0")});
}

// The preview read the files; meanwhile one was replaced by another video and one edited by
// another program. Neither gets values worked out from what it no longer holds, and both
// are named; the remembered read of the main window counts as the preview's first read.
TEST(BatchSave, FilesChangedSinceThePreviewReadAreNamedNotWritten)
{
    using namespace std::string_literals;
    qm::test::TempFolder folder;
    qm::test::AviRecipe recipe;
    recipe.info = {{"INAM", "old\0"s}};
    recipe.junkAfterInfo = 200;
    for (const char *name : {"edited.avi", "replaced.avi", "same.avi"})
        qm::test::WriteFileBytes(folder / name, qm::test::BuildAvi(recipe));

    CReelcapctrl tagCtrl;
    PreviewModel model;
    model.SetFiles({Q(folder / "edited.avi"), Q(folder / "replaced.avi"), Q(folder / "same.avi")});
    tagCtrl.FileName(folder / "edited.avi");
    (void)tagCtrl.GetTags(); // as the main window does: its read seeds the editor
    NoteRememberedReads(model, tagCtrl);
    const OldValueReader readOld = ReadOldValuesOnce(tagCtrl, &model);
    for (int r = 0; r < model.rowCount(); ++r)
        EXPECT_EQ(readOld(model.Path(r), 0), QStringLiteral("old"));
    model.SetColumn(1,
                    {QStringLiteral("old, 1"), QStringLiteral("old, 2"), QStringLiteral("old, 3")});

    CReelcapctrl other;
    other.FileName(folder / "edited.avi");
    ASSERT_TRUE(other.SetTags(u"edited elsewhere", u"", u"", u"", u"", u"", false));
    recipe.info = {{"INAM", "another video\0"s}};
    qm::test::WriteFileBytes(folder / "new.avi", qm::test::BuildAvi(recipe));
    std::filesystem::rename(folder / "new.avi", folder / "replaced.avi");

    RecordingProgress progress;
    const auto keepStamp = [&model](const QString &path, const qm::tagstore::TagStamp &stamp) {
        model.ReplaceStamp(path, stamp);
    };
    const QList<SaveFailure> failures = SaveTags(model.SaveRows(), tagCtrl, progress, keepStamp);
    ASSERT_EQ(failures.size(), 2);
    EXPECT_EQ(failures[0].path, Q(folder / "edited.avi"));
    EXPECT_EQ(failures[1].path, Q(folder / "replaced.avi"));
    EXPECT_TRUE(failures[0].reason.contains(QStringLiteral("changed by another program")));
    EXPECT_EQ(failures[1].status, qm::tagstore::TagStatus::ChangedSinceRead);
    CReelcapctrl fresh;
    fresh.FileName(folder / "edited.avi");
    EXPECT_EQ(fresh.GetTitle(), u"edited elsewhere");
    fresh.FileName(folder / "replaced.avi");
    EXPECT_EQ(fresh.GetTitle(), u"another video");
    fresh.FileName(folder / "same.avi");
    EXPECT_EQ(fresh.GetTitle(), u"old, 3");

    // Worked out again from what the file holds now, the row is written.
    model.ForgetStamp(failures[0].path);
    EXPECT_EQ(ReadOldValuesOnce(tagCtrl, &model)(failures[0].path, 0),
              QStringLiteral("edited elsewhere"));
    model.SetColumn(1, {QStringLiteral("edited elsewhere, 1"), QStringLiteral("old, 2"),
                        QStringLiteral("old, 3")});
    // Our own write of same.avi is no change by another program: it is simply unchanged.
    const QList<SaveFailure> again = SaveTags(model.SaveRows(), tagCtrl, progress, keepStamp);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].path, Q(folder / "replaced.avi"));
    fresh.FileName(folder / "edited.avi");
    EXPECT_EQ(fresh.GetTitle(), u"edited elsewhere, 1");
}
