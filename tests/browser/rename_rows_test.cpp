// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/rename_rows.h"

#include <gtest/gtest.h>

namespace {

using qm::common::BatchItem;
using qm::common::BatchOutcome;
using qm::common::BatchResult;

// A planned rename of /v/`from` to /v/`to` (empty: a tag item), refused when `refusal` is set.
BatchItem Planned(const char *from, const char *to, const char *refusal = "")
{
    BatchItem item;
    item.path = QStringLiteral("/v/") + QString::fromUtf8(from);
    if (*to != '\0') {
        item.renameTo = QStringLiteral("/v/") + QString::fromUtf8(to);
    }
    item.refusal = QString::fromUtf8(refusal);
    return item;
}

BatchResult Result(const BatchItem &item, BatchOutcome outcome, const char *reason = "")
{
    return BatchResult{item.path, outcome, QString::fromUtf8(reason), {}};
}

const QList<BatchItem> kPlanned = {
    Planned("a.avi", "Holiday.avi"),
    Planned("b.avi", "b.avi"),
    Planned("c.avi", "", "Holiday.avi exists"),
    Planned("d.AVI", "Work 01.AVI"),
};

TEST(RenameRows, ShowEachFilesNewNameAndHandOnlyTheRenamesToTheBatch)
{
    const QList<qm::browser::RenameRow> rows = qm::browser::RenameRows(kPlanned);
    const QList<qm::browser::RenameRow> expected = {
        {QStringLiteral("/v/a.avi"), QStringLiteral("Holiday.avi"), QString(), true},
        {QStringLiteral("/v/b.avi"), QStringLiteral("b.avi"), QString(), false},
        {QStringLiteral("/v/c.avi"), QString(), QStringLiteral("Holiday.avi exists"), false},
        {QStringLiteral("/v/d.AVI"), QStringLiteral("Work 01.AVI"), QString(), true},
    };
    EXPECT_EQ(rows, expected);

    // The file that keeps its name and the refused one are left out: the report names the
    // refused one, and a batch item of it would be journaled for nothing.
    const QList<BatchItem> items = qm::browser::RenameBatchItems(kPlanned);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], kPlanned[0]);
    EXPECT_EQ(items[1], kPlanned[3]);
}

TEST(RenameRows, RenamedPathsAreTheFilesTheBatchRenamed)
{
    const QList<BatchItem> items = {Planned("a.avi", "x.avi"), Planned("b.avi", "y.avi"),
                                    Planned("c.avi", "z.avi"), Planned("d.avi", "")};
    // b.avi was changed by another program, c.avi was refused, d.avi is a tag write: only
    // a.avi has a new name. Results come in item order.
    const QList<BatchResult> results = {Result(items[0], BatchOutcome::Written),
                                        Result(items[1], BatchOutcome::ChangedSinceRead, "x"),
                                        Result(items[2], BatchOutcome::Refused, "y"),
                                        Result(items[3], BatchOutcome::Written)};
    const QHash<QString, QString> renamed = qm::browser::RenamedPaths(items, results);
    EXPECT_EQ(renamed,
              (QHash<QString, QString>{{QStringLiteral("/v/a.avi"), QStringLiteral("/v/x.avi")}}));
}

TEST(RenameRows, TheSelectionFollowsTheFilesToTheirNewNames)
{
    const QHash<QString, QString> renamed = {
        {QStringLiteral("/v/b.avi"), QStringLiteral("/v/a2.avi")},
        {QStringLiteral("/w/d.avi"), QStringLiteral("/w/e.avi")},
    };
    struct Case
    {
        const char *name;
        QStringList selected;
        QStringList followed;
    };
    const Case cases[] = {
        {"renamed and not renamed keep their order",
         {QStringLiteral("a.avi"), QStringLiteral("b.avi")},
         {QStringLiteral("a.avi"), QStringLiteral("a2.avi")}},
        {"another folder's rename is not this one's",
         {QStringLiteral("d.avi")},
         {QStringLiteral("d.avi")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qm::browser::FollowRenames(c.selected, QStringLiteral("/v/"), renamed),
                  c.followed);
    }
}

TEST(RenameRows, TheReportNamesEveryFileThatKeepsItsName)
{
    qm::common::BatchReport report;
    EXPECT_FALSE(qm::browser::RenameReport(kPlanned, report).isEmpty());
    EXPECT_TRUE(qm::browser::RenameReport({kPlanned[0]}, report).isEmpty());

    report.problems = {Result(kPlanned[0], BatchOutcome::ChangedSinceRead,
                              "The file was changed since it was read.")};
    report.notReached = 2;
    EXPECT_EQ(qm::browser::RenameReport(kPlanned, report).toStdString(),
              "These files keep their old names:\n"
              "c.avi: Holiday.avi exists\n"
              "a.avi: The file was changed since it was read.\n"
              "2 files were not reached: the renaming was stopped.");
}

} // namespace
