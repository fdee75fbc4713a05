// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/refresh_scheduler.h"
#include "tests/editor/preview_columns.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace qm::editor;

namespace {

// Gives each test its own application, model and scheduler. The order of the members matters: the
// scheduler is built on the model, so the model is made before it and destroyed after it.
class RefreshSchedulerTest : public ::testing::Test
{
protected:
    // QCoreApplication keeps a reference to argc, so this must be a member that outlives m_app and
    // not a temporary.
    int m_argc = 0;
    QCoreApplication m_app{m_argc, nullptr};
    PreviewModel m_model;
    RefreshScheduler m_refresh{m_model, [](const QString &path) {
                                   qm::common::FileRead read;
                                   read.tags = TagTexts{path, {}, {}, {}, {}, {}};
                                   return read;
                               }};

    void SetFiles(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            paths.append(QStringLiteral("/clips/c%1.avi").arg(i));
        }
        m_model.SetFiles(paths);
    }
};

TEST_F(RefreshSchedulerTest, PostedRefreshesComeDueInOrderAndRunPostedRunsThemNow)
{
    QList<int> due;
    QObject::connect(&m_refresh, &RefreshScheduler::RefreshDue,
                     [&due](int which) { due.append(which); });
    m_refresh.Post(2);
    m_refresh.Post(0);
    m_refresh.Post(2);
    EXPECT_TRUE(m_refresh.HasPosted());
    // Post queues and emits nothing yet. Equal requests are not merged: 2 arrives twice below,
    // with 0 between them.
    EXPECT_TRUE(due.isEmpty());
    m_refresh.RunPosted();
    EXPECT_EQ(due, QList<int>({2, 0, 2}));
    EXPECT_FALSE(m_refresh.HasPosted());
}

TEST_F(RefreshSchedulerTest, TheRowsOnScreenComeFirstAndEachColumnFinishesOnce)
{
    SetFiles(3000);
    // Both ends count as visible. Start works these rows out before it returns, so the loop below
    // can check them before Finish runs.
    m_refresh.SetVisibleRows([] { return std::pair(2900, 2910); });
    QList<int> finished;
    QObject::connect(&m_refresh, &RefreshScheduler::ColumnsFinished,
                     [&finished](int columns) { finished.append(columns); });
    m_refresh.Start(qm::test::Templates({"{F}", "", "", "", "", ""}), 1);
    for (int row = 2900; row <= 2910; ++row) {
        EXPECT_FALSE(m_model.IsPending(row, 1)) << row;
        EXPECT_EQ(m_model.Cell(row, 1), QStringLiteral("c%1").arg(row));
    }
    m_refresh.Finish();
    m_refresh.Finish();
    // The second Finish finds nothing left and emits nothing. The mask has bit c for column c, so
    // Title alone gives 1 << 1 = 2.
    EXPECT_EQ(finished, QList<int>({1 << 1}));
    EXPECT_FALSE(m_model.IsPending(0, 1));
    EXPECT_EQ(m_model.Cell(0, 1), QStringLiteral("c0"));
    EXPECT_EQ(m_refresh.Previewed(), (FieldMask{true, false, false, false, false, false}));

    // A refresh left to the event loop ends there too.
    m_refresh.Start(qm::test::Templates({"", "x", "", "", "", ""}), 0);
    // The limit of 10000 turns a refresh that does not end into a failed test instead of a hang.
    for (int spin = 0; spin < 10000 && finished.size() < 2; ++spin) {
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(finished.size(), 2);
    EXPECT_EQ(finished[1], 0b1111110);
    EXPECT_EQ(m_model.Cell(2999, 2), QStringLiteral("x"));
}

TEST_F(RefreshSchedulerTest, AFieldWorkedOutWithoutRowsIsNotPreviewed)
{
    m_refresh.Start(qm::test::Templates({"x", "x", "x", "x", "x", "x"}), 0);
    m_refresh.Finish();
    EXPECT_EQ(m_refresh.Previewed(), FieldMask{});
}

} // namespace
