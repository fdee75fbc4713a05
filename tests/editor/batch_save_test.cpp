// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/progress_sink.h"
#include "editor/core/batch_save.h"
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
