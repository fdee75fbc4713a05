// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/journaled_batch.h"

#include "tagstore/avi_writer.h"
#include "tests/support/avi_fault_ops.h"
#include "tests/support/slow_file_ops.h"
#include "tests/undo/undo_fixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace qm::undo {
namespace {

using common::BatchOutcome;
using test::UndoFixture;

qsizetype Count(const QList<common::BatchResult> &results, BatchOutcome outcome)
{
    return std::count_if(results.begin(), results.end(),
                         [outcome](const common::BatchResult &r) { return r.outcome == outcome; });
}

TEST(JournaledBatchTest, UndoGivesBackByteIdenticalListsAndRedoWritesTheBatchAgain)
{
    UndoFixture f;
    const std::vector<std::string> before = f.Lists();
    const JournaledBatch save = f.Save(QStringLiteral("New "));
    ASSERT_TRUE(save.journalError.isEmpty()) << save.journalError.toStdString();
    ASSERT_EQ(Count(save.results, BatchOutcome::Written), 3);
    const std::vector<std::string> saved = f.Lists();
    EXPECT_EQ(f.Title("b.avi"), QStringLiteral("New 2"));

    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(undo.plan->target.id, save.id);
    EXPECT_EQ(Count(undo.batch.results, BatchOutcome::Written), 3);
    EXPECT_EQ(f.Lists(), before);
    EXPECT_EQ(f.Title("a.avi"), QStringLiteral("Caf\u00E9"));

    const UndoRun redo = f.Run(UndoDirection::Redo);
    ASSERT_TRUE(redo.plan) << redo.error.toStdString();
    EXPECT_EQ(Count(redo.batch.results, BatchOutcome::Written), 3);
    EXPECT_EQ(f.Title("c.avi"), QStringLiteral("New 3"));
    for (qsizetype i = 0; i < f.files.size(); ++i) {
        f.tagCtrl.FileName(f.files[i].toStdU16String());
        EXPECT_EQ(f.tagCtrl.GetComment(), u"") << i;
    }

    // Undone once more, after the redo: the redo's own stamps are what it checks.
    ASSERT_TRUE(f.Run(UndoDirection::Undo).plan);
    EXPECT_EQ(f.Lists(), before);
    QString error;
    const JournalScan scan = f.journal.Scan(error);
    const QList<HistoryEntry> history = History(scan);
    ASSERT_EQ(history.size(), 4);
    EXPECT_EQ(history[0].batch->info.kind, BatchKind::Undo);
    EXPECT_EQ(history[1].batch->info.kind, BatchKind::Redo);
    EXPECT_EQ(history[3].batch->id, save.id);
    EXPECT_TRUE(history[3].undone);
    EXPECT_EQ(history[3].written, 3);
    EXPECT_NE(saved, before);
}

TEST(JournaledBatchTest, UndoAndRedoFollowTheHistory)
{
    UndoFixture f;
    const qint64 first = f.Save(QStringLiteral("One ")).id;
    const qint64 second = f.Save(QStringLiteral("Two "), {QStringLiteral("a.avi")}).id;
    const auto step = [&f](UndoDirection direction) {
        const UndoRun run = f.Run(direction);
        return run.plan ? run.plan->target.id : 0;
    };
    EXPECT_EQ(step(UndoDirection::Undo), second);
    EXPECT_EQ(f.Title("a.avi"), QStringLiteral("One 1"));
    EXPECT_EQ(step(UndoDirection::Undo), first);
    EXPECT_EQ(f.Title("a.avi"), QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(step(UndoDirection::Undo), 0); // nothing older
    // Redo takes back the last undo first.
    EXPECT_EQ(step(UndoDirection::Redo), first);
    EXPECT_EQ(f.Title("b.avi"), QStringLiteral("One 2"));
    EXPECT_EQ(step(UndoDirection::Redo), second);
    EXPECT_EQ(f.Title("a.avi"), QStringLiteral("Two 1"));
    EXPECT_EQ(step(UndoDirection::Redo), 0);

    // A new batch clears what could be redone.
    EXPECT_EQ(step(UndoDirection::Undo), second);
    f.Save(QStringLiteral("Three "), {QStringLiteral("c.avi")});
    const UndoRun redo = f.Run(UndoDirection::Redo);
    EXPECT_FALSE(redo.plan);
    EXPECT_EQ(redo.error, QStringLiteral("There is no undo to redo."));

    // An undone batch cannot be undone by number once more; an undo is not itself undone.
    const UndoRun again = f.Run(UndoDirection::Undo, second);
    EXPECT_FALSE(again.plan);
    EXPECT_EQ(again.error, QStringLiteral("Batch %1 is already undone.").arg(second));
    EXPECT_FALSE(f.Run(UndoDirection::Undo, second + 2).plan);
    EXPECT_FALSE(f.Run(UndoDirection::Undo, 999).plan);
}

TEST(JournaledBatchTest, AFileChangedAfterTheBatchIsLeftAloneAndNamed)
{
    UndoFixture f;
    const std::vector<std::string> before = f.Lists();
    f.Save(QStringLiteral("New "));
    // Another program gives b.avi a title of its own.
    tagstore::TagSet other;
    other[tagstore::Field::Title] = u"Theirs";
    ASSERT_TRUE(tagstore::Succeeded(
        tagstore::WriteAviTags(tagstore::SystemFileOps(), (f.folder / "b.avi"), other).status));
    const std::string theirs = test::ReadFileBytes(f.folder / "b.avi");
    const std::string savedA = test::ReadFileBytes(f.folder / "a.avi");

    const UndoRun dry = f.Run(UndoDirection::Undo, 0, true);
    ASSERT_TRUE(dry.plan);
    EXPECT_EQ(dry.plan->items.size(), 2);
    ASSERT_EQ(dry.plan->leftAlone.size(), 1);
    EXPECT_EQ(dry.plan->leftAlone[0].path, f.files[1]);
    EXPECT_EQ(dry.plan->leftAlone[0].outcome, BatchOutcome::ChangedSinceRead);
    EXPECT_TRUE(dry.batch.results.isEmpty());
    EXPECT_EQ(test::ReadFileBytes(f.folder / "a.avi"), savedA);

    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan);
    EXPECT_EQ(undo.plan->leftAlone.size(), 1);
    EXPECT_EQ(test::ReadFileBytes(f.folder / "b.avi"), theirs);
    const std::vector<std::string> after = f.Lists();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
}

struct EndCase
{
    const char *name;
    enum class How
    {
        Stopped,           ///< the user stopped it after the second file
        KilledBeforeThird, ///< killed as the third file's write began
        KilledAfterThird,  ///< killed after the third file's write, before its outcome was kept
    } how;
    qsizetype recorded; ///< outcomes the journal holds

    friend void PrintTo(const EndCase &c, std::ostream *os) { *os << c.name; }
};

class JournaledBatchEndTest : public testing::TestWithParam<EndCase>
{};

// The calls of the tag store that the third file's write makes.
std::uint64_t CallsOfThirdWrite()
{
    UndoFixture f;
    test::FaultyFileOps ops(tagstore::SystemFileOps());
    CReelcapctrl tagCtrl(ops);
    f.progress.onFile = [&ops](const QString &name) {
        if (name == QStringLiteral("c.avi")) {
            ops.FailAt(0); // counts from here, fails nothing
        }
    };
    ApplyJournaledBatch(f.journal, {}, f.Plan(QStringLiteral("x")), tagCtrl, f.progress);
    EXPECT_NE(ops.Kinds().back(), 'W');
    return ops.Count();
}

TEST_P(JournaledBatchEndTest, IsUndoneForTheFilesItWrote)
{
    UndoFixture f;
    // One file at a time, so that the stop or kill falls between two files.
    f.options.writers = 1;
    const std::vector<std::string> before = f.Lists();
    const EndCase &c = GetParam();
    if (c.how == EndCase::How::Stopped) {
        f.progress.stopAfter = 1;
        const JournaledBatch save = f.Save(QStringLiteral("New "));
        EXPECT_EQ(save.results.size(), 2);
        f.progress.stopAfter = -1;
        f.progress.stop = false;
    } else {
        const std::uint64_t killAt =
            c.how == EndCase::How::KilledBeforeThird ? 1 : CallsOfThirdWrite();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            test::FaultyFileOps ops(tagstore::SystemFileOps());
            CReelcapctrl tagCtrl(ops);
            f.progress.onFile = [&ops, killAt](const QString &name) {
                if (name == QStringLiteral("c.avi")) {
                    ops.KillAt(killAt);
                }
            };
            ApplyJournaledBatch(f.journal, {}, f.Plan(QStringLiteral("New ")), tagCtrl, f.progress);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    QString error;
    const JournalScan scan = f.journal.Scan(error);
    ASSERT_EQ(scan.batches.size(), 1);
    const JournalBatch &batch = scan.batches[0];
    EXPECT_EQ(batch.ended, c.how == EndCase::How::Stopped);
    EXPECT_EQ(std::count_if(batch.files.begin(), batch.files.end(),
                            [](const JournalFile &file) { return file.outcome.has_value(); }),
              c.recorded);
    EXPECT_EQ(f.Title("b.avi"), QStringLiteral("New 2"));
    const bool thirdWritten = c.how == EndCase::How::KilledAfterThird;
    EXPECT_EQ(f.Title("c.avi"), thirdWritten ? QStringLiteral("New 3") : QString());

    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(undo.plan->items.size(), thirdWritten ? 3 : 2);
    EXPECT_TRUE(undo.plan->leftAlone.isEmpty());
    EXPECT_EQ(f.Lists(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, JournaledBatchEndTest,
    testing::Values(EndCase{"Stopped", EndCase::How::Stopped, 2},
                    EndCase{"KilledBeforeThird", EndCase::How::KilledBeforeThird, 2},
                    EndCase{"KilledAfterThird", EndCase::How::KilledAfterThird, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JournaledBatchTest, AFileWrittenWithoutAStampIsWrittenOnlyOverWhatWasJournaled)
{
    UndoFixture f;
    QList<common::BatchItem> items = f.Plan(QStringLiteral("New "));
    for (common::BatchItem &item : items) {
        item.stamp.reset();
    }
    // Changed between the journal's read and the write: not written, so the journal's old
    // values stay what the file holds.
    f.progress.onFile = [&f](const QString &name) {
        if (name == QStringLiteral("b.avi")) {
            tagstore::TagSet other;
            other[tagstore::Field::Title] = u"Theirs";
            tagstore::WriteAviTags(tagstore::SystemFileOps(), f.folder / "b.avi", other);
        }
    };
    const JournaledBatch save = ApplyJournaledBatch(f.journal, {}, items, f.tagCtrl, f.progress);
    ASSERT_EQ(save.results.size(), 3);
    EXPECT_EQ(save.results[1].outcome, BatchOutcome::ChangedSinceRead);
    EXPECT_EQ(f.Title("b.avi"), QStringLiteral("Theirs"));
}

// The journal records each planned file as the plan's read saw it, without opening it again:
// the write is then the only open. A file changed after the plan is refused by its write and
// journaled as the plan saw it, so an undo leaves it alone.
TEST(JournaledBatchTest, TheJournalKeepsThePlansReadsAndTheStampStillGuardsTheWrite)
{
    UndoFixture f;
    constexpr int kFiles = 4;
    f.UseClips(kFiles, 600); // every write in place: one open each
    const std::vector<std::string> before = f.Lists();
    const QList<common::BatchItem> items = f.Plan(QStringLiteral("New "));
    // Another program retitles clip1.avi after the plan.
    tagstore::TagSet other;
    other[tagstore::Field::Title] = u"Theirs";
    ASSERT_TRUE(tagstore::Succeeded(
        tagstore::WriteAviTags(tagstore::SystemFileOps(), f.folder / "clip1.avi", other).status));
    const std::string theirs = test::ReadFileBytes(f.folder / "clip1.avi");

    test::FaultyFileOps ops(tagstore::SystemFileOps());
    CReelcapctrl tagCtrl(ops);
    const JournaledBatch save = ApplyJournaledBatch(f.journal, {}, items, tagCtrl, f.progress);
    EXPECT_EQ(ops.Opens(), std::uint64_t(kFiles)); // the writes' own opens, nothing more
    ASSERT_EQ(save.results.size(), kFiles);
    EXPECT_EQ(Count(save.results, BatchOutcome::Written), kFiles - 1);
    EXPECT_EQ(save.results[1].outcome, BatchOutcome::ChangedSinceRead);
    EXPECT_EQ(test::ReadFileBytes(f.folder / "clip1.avi"), theirs);

    QString error;
    const JournalScan scan = f.journal.Scan(error, JournalDetail::Full);
    ASSERT_EQ(scan.batches.size(), 1) << error.toStdString();
    const QList<JournalFile> &files = scan.batches[0].files;
    ASSERT_EQ(files.size(), kFiles);
    for (int i = 0; i < kFiles; ++i) {
        SCOPED_TRACE(i);
        const tagstore::ReadResult &read = *items[i].read;
        EXPECT_EQ(files[i].before, read.stamp);
        EXPECT_EQ(files[i].oldItems, read.items);
        EXPECT_EQ(files[i].oldCset, std::optional<tagstore::CsetPayload>(read.cset));
        EXPECT_EQ(files[i].oldTags, FromTagSet(read.tags));
    }
    EXPECT_EQ(files[1].outcome, BatchOutcome::ChangedSinceRead);

    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    ASSERT_EQ(undo.plan->items.size(), kFiles - 1);
    std::vector<std::string> expected = before;
    expected[1] = test::InfoListBytes(f.folder / "clip1.avi");
    EXPECT_EQ(f.Lists(), expected);
    EXPECT_EQ(test::ReadFileBytes(f.folder / "clip1.avi"), theirs);
}

// Each file written in place has its list written hidden, shown, and the old one hidden, each
// step flushed before the next: a batch and its undo make every one of those flushes.
TEST(JournaledBatchTest, EveryInPlaceStepOfEveryFileIsFlushed)
{
    UndoFixture f;
    constexpr int kFiles = 8;
    f.UseClips(kFiles, 600);
    const std::vector<std::string> before = f.Lists();
    test::FaultyFileOps ops(tagstore::SystemFileOps());
    ops.AllowThreads(); // the files are written several at once
    CReelcapctrl tagCtrl(ops);
    const auto flushes = [&ops] { return std::count(ops.Kinds().begin(), ops.Kinds().end(), 'F'); };

    const QList<common::BatchItem> items = f.Plan(QStringLiteral("New "));
    ops.FailAt(0); // counts from here, fails nothing
    const JournaledBatch save = ApplyJournaledBatch(f.journal, {}, items, tagCtrl, f.progress);
    ASSERT_EQ(Count(save.results, BatchOutcome::Written), kFiles);
    EXPECT_GE(flushes(), 3 * kFiles) << ops.Kinds();
    EXPECT_EQ(f.Title("clip7.avi"), QStringLiteral("New 8"));

    ops.FailAt(0);
    const UndoRun undo = RunUndo(f.journal, UndoDirection::Undo, 0, false, tagCtrl, f.progress);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(Count(undo.batch.results, BatchOutcome::Written), kFiles);
    EXPECT_GE(flushes(), 3 * kFiles) << ops.Kinds();
    EXPECT_EQ(f.Lists(), before);
}

// A save and its undo each word their own progress, counting the files done as the bar does:
// the caller's first line with the place of the file whose result is in (0 while the journal
// looks at the files and as the batch starts), the file's name below it.
TEST(JournaledBatchTest, TheCallerWordsTheProgressOfASaveAndOfItsUndo)
{
    struct Calls : ProgressSink
    {
        QStringList calls;
        void SetRange(int) override {}
        void SetText(const QString &text) override { calls.append(text); }
        void SetPosition(int position) override
        {
            calls.append(QStringLiteral("at %1").arg(position));
        }
    };
    UndoFixture f;
    const QStringList files = {QStringLiteral("a.avi"), QStringLiteral("b.avi"),
                               QStringLiteral("c.avi")};
    for (const QString &what : {QStringLiteral("Saving"), QStringLiteral("Undoing")}) {
        SCOPED_TRACE(what.toStdString());
        common::BatchOptions options;
        options.progressText = [what](qsizetype number, qsizetype count) {
            return QStringLiteral("%1 %2 of %3").arg(what).arg(number).arg(count);
        };
        Calls progress;
        if (what == QStringLiteral("Saving")) {
            ApplyJournaledBatch(f.journal, {BatchKind::Save, QString(), 0},
                                f.Plan(QStringLiteral("New ")), f.tagCtrl, progress, {}, options);
        } else {
            ASSERT_TRUE(RunUndo(f.journal, UndoDirection::Undo, 0, false, f.tagCtrl, progress, true,
                                options)
                            .plan);
        }
        QStringList expected = {what + QStringLiteral(" 0 of 3"), what + QStringLiteral(" 0 of 3")};
        for (int i = 0; i < 3; ++i) {
            expected.append(QStringLiteral("%1 %2 of 3\r\n%3").arg(what).arg(i + 1).arg(files[i]));
            expected.append(QStringLiteral("at %1").arg(i));
        }
        EXPECT_EQ(progress.calls, expected);
    }
}

// The journal's look at the files before the first write answers a stop too (a slow share,
// a stop signal): nothing is written, nothing is reached, no journal stays behind. Both for
// files it reads itself and for those it takes as the plan read them.
TEST(JournaledBatchTest, AStopWhileTheJournalLooksAtTheFilesWritesNothing)
{
    using namespace std::chrono_literals;
    for (const bool planRead : {false, true}) {
        SCOPED_TRACE(planRead ? "planned from reads" : "read by the journal");
        UndoFixture f;
        const std::vector<std::string> before = f.Lists();
        QList<common::BatchItem> items = f.Plan(QStringLiteral("New "));
        for (common::BatchItem &item : items) {
            item.read = planRead ? item.read : nullptr;
        }
        test::SlowFileOps slow(tagstore::SystemFileOps(), {.openDelay = 100ms});
        CReelcapctrl tagCtrl(slow);
        f.progress.stop = true;
        const JournaledBatch save = ApplyJournaledBatch(f.journal, {}, items, tagCtrl, f.progress);
        EXPECT_TRUE(save.results.isEmpty());
        EXPECT_TRUE(save.refused.isEmpty());
        EXPECT_TRUE(save.journalFile.isEmpty());
        EXPECT_EQ(common::SummarizeBatch(save.results, items.size()).notReached, items.size());
        EXPECT_EQ(f.Lists(), before);
        QString error;
        EXPECT_TRUE(f.journal.Scan(error).batches.isEmpty()) << error.toStdString();
    }
}

TEST(JournaledBatchTest, ABatchWhoseJournalCannotBeWrittenWritesNothingAndSaysWhy)
{
    UndoFixture f;
    const std::vector<std::string> before = f.Lists();
    // A file where the journal folder should be.
    test::WriteFileBytes(f.folder / "journal", "not a folder");
    const JournaledBatch save = f.Save(QStringLiteral("New "));
    EXPECT_EQ(save.id, 0);
    EXPECT_TRUE(save.refused.startsWith(QStringLiteral("its journal cannot be written")))
        << save.refused.toStdString();
    EXPECT_TRUE(save.results.isEmpty());
    EXPECT_EQ(f.Lists(), before);
    const UndoRun undo = f.Run(UndoDirection::Undo);
    EXPECT_FALSE(undo.plan);
    EXPECT_FALSE(undo.error.isEmpty());
}

} // namespace
} // namespace qm::undo
