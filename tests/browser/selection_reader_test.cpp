// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/selection_reader.h"
#include "common/core/progress_sink.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/slow_file_ops.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

using qm::browser::FinishedRead;
using qm::browser::SelectionReader;

namespace {

// Titles "A" and "B", then a file that is not an AVI.
struct Folder
{
    // `path` is built from `temp` in its initializer, so `temp` must stay declared before it.
    qm::test::TempFolder temp;
    QString path = QString::fromStdString(temp.Path().string()) + u'/';

    Folder()
    {
        for (const char *title : {"A", "B"}) {
            qm::test::AviRecipe recipe;
            // The NUL is appended to a `std::string`, which keeps it as part of the stored value;
            // the reader still gives back plain "A" or "B".
            recipe.info = {{"INAM", std::string(title) + '\0'}};
            qm::test::WriteFileBytes(temp / (std::string(title) + ".avi"),
                                     qm::test::BuildAvi(recipe));
        }
        qm::test::WriteFileBytes(temp / "broken.avi", "not a video");
    }
};

// Asks to stop once `stopAt` files are done (never when negative).
class Progress final : public ProgressSink
{
public:
    // A negative `stopAt` turns the stop off, because `CancelRequested` tests the sign before it
    // compares. With 1, the request holds from the moment the first file is reported done.
    explicit Progress(int stopAt = -1) : m_stopAt(stopAt) {}
    void SetRange(int count) override { range = count; }
    void SetText(const QString &) override {}
    void SetPosition(int position) override { done = position; }
    bool CancelRequested() const override { return m_stopAt >= 0 && done >= m_stopAt; }
    int range = -1;
    int done = 0;

private:
    int m_stopAt;
};

// The members are built from top to bottom and each needs the one before: the application before
// events can run, the file operations before the tag control, and that before the reader. They go
// away in reverse order.
class SelectionReaderTest : public ::testing::Test
{
protected:
    // Runs queued work until `done` holds or two seconds pass.
    template <typename Done>
    bool RunUntil(Done done)
    {
        // The limit keeps a read that does not end from hanging the test; the caller sees it as a
        // false return.
        QDeadlineTimer deadline(2000);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        // The condition is asked once more, so that work finished in the last pass counts even if
        // the time ran out meanwhile.
        return done();
    }

    // `QCoreApplication` keeps a reference to its argument count, which therefore has to be a
    // member that outlives it.
    int m_argc = 0;
    QCoreApplication m_app{m_argc, nullptr};
    Folder m_folder;
    // B.avi opens slowly, so that a read is under way for a while.
    qm::test::SlowFileOps m_ops{qm::tagstore::SystemFileOps(), {}};
    CReelcapctrl m_tagCtrl{m_ops};
    SelectionReader m_reader{m_tagCtrl};
    QList<FinishedRead> m_finished;
    int m_due = 0;

    void SetUp() override
    {
        // Counting and storing the signals lets a test tell a read that was due from one that
        // ended, and see that a signal did not come.
        QObject::connect(&m_reader, &SelectionReader::ReadDue, [this] { ++m_due; });
        QObject::connect(&m_reader, &SelectionReader::Finished,
                         [this](const FinishedRead &read) { m_finished.append(read); });
    }
};

// The order is that of the list, which is also the order of merging: the titles "A" and "B" meet
// first, the unreadable file comes last.
const QStringList kAll{QStringLiteral("A.avi"), QStringLiteral("B.avi"),
                       QStringLiteral("broken.avi")};

TEST_F(SelectionReaderTest, PostsQueueOneReadAndAReadUnderWayGivesWayToThem)
{
    m_reader.Post();
    m_reader.Post();
    EXPECT_TRUE(m_reader.IsPending());
    EXPECT_TRUE(RunUntil([this] { return !m_reader.IsPending(); }));
    // One more pass gives a second queued read the chance to arrive; without it the count of one
    // could be seen too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_due, 1);

    // A read stopped by a new selection tells nothing, and shows nothing.
    m_ops.extraOpenDelay = [](const std::filesystem::path &path) {
        return path.filename() == "B.avi" ? qm::test::SlowFileOps::Delay(300000)
                                          : qm::test::SlowFileOps::Delay(0);
    };
    Progress progress;
    m_reader.Start(m_folder.path, kAll, progress);
    ASSERT_TRUE(m_reader.IsReading());
    // The post ends the running read by itself: `IsReading` is false before any event has been
    // processed, and the new read comes due later through the event loop.
    m_reader.Post();
    EXPECT_FALSE(m_reader.IsReading());
    EXPECT_TRUE(RunUntil([this] { return m_due == 2; }));
    EXPECT_TRUE(m_finished.isEmpty());
    EXPECT_FALSE(m_reader.ShowsComplete());
}

TEST_F(SelectionReaderTest, AReadKeepsItsMergeAndReadsAndNamesEachUnreadFileOnce)
{
    // Rounds 0 and 1 read the same files, so the broken one is fresh just in round 0. Forgetting
    // before round 2 makes it fresh again, which gives 1, 0, 1.
    for (int round = 0; round < 3; ++round) {
        if (round == 2) {
            m_reader.ForgetNamedUnread();
        }
        Progress progress;
        m_reader.Start(m_folder.path, kAll, progress);
        ASSERT_TRUE(RunUntil([this] { return !m_reader.IsReading(); }));
        ASSERT_EQ(m_finished.size(), round + 1);
        const FinishedRead &read = m_finished.last();
        EXPECT_EQ(progress.range, 3);
        EXPECT_TRUE(read.result.complete);
        EXPECT_EQ(read.names, kAll);
        // Slot 0 is the title. "A" and "B" differ, so the merge shows the one-space mark, and the
        // unreadable file adds nothing to it.
        EXPECT_EQ(read.result.tags[0], QStringLiteral(" "));
        ASSERT_EQ(read.result.unread.size(), 1);
        // Named the first time, not again until the folder is listed anew.
        EXPECT_EQ(read.fresh.size(), round == 1 ? 0 : 1) << round;
        EXPECT_TRUE(m_reader.Shows(m_folder.path, kAll));
        // The folder and the whole list of names both have to match; a part of the shown selection
        // does not count as shown.
        EXPECT_FALSE(m_reader.Shows(m_folder.path, kAll.mid(0, 2)));
        EXPECT_FALSE(m_reader.Shows(QStringLiteral("/elsewhere/"), kAll));
        // The unreadable file has its place among the reads too, so they number as many as the
        // names.
        EXPECT_EQ(m_reader.ShownReads().size(), 3);
    }
}

TEST_F(SelectionReaderTest, AReadItsProgressStopsShowsAnIncompleteMergeWithoutReads)
{
    // `progress` is passed to a read that goes on after `Start` returns, so it has to live until
    // `IsReading` is false.
    Progress progress(1);
    m_reader.Start(m_folder.path, kAll, progress);
    ASSERT_TRUE(RunUntil([this] { return !m_reader.IsReading(); }));
    ASSERT_EQ(m_finished.size(), 1);
    EXPECT_FALSE(m_finished[0].result.complete);
    EXPECT_EQ(m_finished[0].result.read, 1);
    // Just A.avi was merged when the stop came, so its title stands as it is, without the mark
    // that "B" would have brought.
    EXPECT_EQ(m_finished[0].result.tags[0], QStringLiteral("A"));
    EXPECT_FALSE(m_reader.ShowsComplete());
    EXPECT_FALSE(m_reader.Shows(m_folder.path, kAll));
    // An incomplete merge is delivered through `Finished`, but the reader does not keep it as
    // shown: the selection would have to be read again.
    EXPECT_TRUE(m_reader.ShownReads().isEmpty());
}

TEST(UnreadFilesText, NamesOneFileInItsSentenceAndSeveralInALine)
{
    // One file gets its name in the sentence and the reason below it; from two on, each file has a
    // line with name and reason.
    EXPECT_EQ(qm::browser::UnreadFilesText({{QStringLiteral("a.avi"), QStringLiteral("why")}}),
              QStringLiteral("The tags of \"a.avi\" cannot be read:\nwhy"));
    EXPECT_EQ(qm::browser::UnreadFilesText({{QStringLiteral("a.avi"), QStringLiteral("one")},
                                            {QStringLiteral("b.avi"), QStringLiteral("two")}}),
              QStringLiteral("The tags of these files cannot be read:\na.avi: one\nb.avi: two"));
}

} // namespace
