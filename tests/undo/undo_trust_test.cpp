// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// What undo may and may not do when a batch or an undo ended early, when journals are damaged,
// and when another of our processes is at work.
#include "undo/core/journaled_batch.h"

#include "tagstore/avi_writer.h"
#include "tests/support/avi_fault_ops.h"
#include "tests/undo/undo_fixture.h"

#include <QFile>
#include <QtEndian>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::undo {
namespace {

using common::BatchOutcome;
using test::UndoFixture;

// A record's frame: its length, the length's checksum, the payload's checksum.
constexpr qsizetype kFrameBytes = 12;

UndoState StateOfNewestSave(UndoFixture &f)
{
    QString error;
    const JournalScan scan = f.journal.Scan(error);
    for (auto it = scan.batches.crbegin(); it != scan.batches.crend(); ++it) {
        if (it->info.kind == BatchKind::Save) {
            return StateOf(scan, it->id);
        }
    }
    return UndoState::Done;
}

// Runs an undo of the newest batch in a child that is killed at its `killAt`-th file operation
// (0: never); true when it was killed.
bool UndoKilledAt(UndoFixture &f, std::uint64_t killAt, std::uint64_t *calls = nullptr)
{
    const pid_t child = fork();
    if (child == 0) {
        test::FaultyFileOps ops(tagstore::SystemFileOps());
        CReelcapctrl tagCtrl(ops);
        bool armed = false;
        f.progress.onFile = [&ops, &armed, killAt](const QString &) {
            if (std::exchange(armed, true)) {
                return; // counted from the first file on
            }
            if (killAt > 0) {
                ops.KillAt(killAt);
            } else {
                ops.FailAt(0); // counts from the first file, fails nothing
            }
        };
        const UndoRun run = RunUndo(f.journal, UndoDirection::Undo, 0, false, tagCtrl, f.progress);
        if (calls != nullptr) {
            // Told back through the exit status: the count of one small undo fits.
            _exit(int(std::min<std::uint64_t>(ops.Count(), 250)));
        }
        _exit(run.plan ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (calls != nullptr && WIFEXITED(status)) {
        *calls = std::uint64_t(WEXITSTATUS(status));
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(UndoTrustTest, AnUndoKilledAtAnyStepIsPartlyUndoneAndTheNextUndoFinishesIt)
{
    std::uint64_t calls = 0;
    {
        UndoFixture f;
        f.Save(QStringLiteral("New "));
        ASSERT_FALSE(UndoKilledAt(f, 0, &calls));
        ASSERT_GT(calls, 3U);
        ASSERT_LT(calls, 250U);
    }
    for (std::uint64_t killAt = 1; killAt <= calls; ++killAt) {
        SCOPED_TRACE(killAt);
        UndoFixture f;
        const std::vector<std::string> before = f.Lists();
        f.Save(QStringLiteral("New "));
        ASSERT_TRUE(UndoKilledAt(f, killAt));
        EXPECT_EQ(StateOfNewestSave(f), UndoState::PartlyUndone);

        const UndoRun undo = f.Run(UndoDirection::Undo);
        ASSERT_TRUE(undo.plan) << undo.error.toStdString();
        EXPECT_EQ(undo.plan->target.id, 1);
        EXPECT_TRUE(undo.plan->leftAlone.isEmpty());
        EXPECT_EQ(f.Lists(), before);
        EXPECT_EQ(StateOfNewestSave(f), UndoState::Undone);
        const UndoRun again = f.Run(UndoDirection::Undo);
        EXPECT_FALSE(again.plan);
        EXPECT_EQ(again.error, QStringLiteral("There is no save to undo."));
    }
}

// Puts the temporary folders made meanwhile in /dev/shm, where there is one.
class TempFoldersInMemory
{
public:
    TempFoldersInMemory()
    {
        if (const char *old = std::getenv("TMPDIR")) {
            m_old = old;
        }
        std::error_code ec;
        m_set = std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0 &&
                setenv("TMPDIR", "/dev/shm", 1) == 0;
    }
    ~TempFoldersInMemory()
    {
        if (m_set && m_old) {
            setenv("TMPDIR", m_old->c_str(), 1);
        } else if (m_set) {
            unsetenv("TMPDIR");
        }
    }
    TempFoldersInMemory(const TempFoldersInMemory &) = delete;
    TempFoldersInMemory &operator=(const TempFoldersInMemory &) = delete;

private:
    std::optional<std::string> m_old;
    bool m_set = false;
};

// The history's count of files written by the newest batch, killed with `holding` files
// holding its values: never more, and short by at most the writes in hand.
void ExpectHistoryCounts(UndoFixture &f, qsizetype holding, int writers)
{
    QString error;
    const JournalScan scan = f.journal.Scan(error, JournalDetail::Counts);
    const QList<HistoryEntry> history = History(scan);
    ASSERT_FALSE(history.isEmpty()) << error.toStdString();
    EXPECT_LE(history.first().written, holding);
    EXPECT_GE(history.first().written, holding - writers);
    EXPECT_FALSE(history.first().batch->ended);
}

// A batch of 50 files written in place, killed at each of its flushes: every file reads wholly
// as it was or as the batch meant it, and the undo that follows gives back exactly the files
// that read new, byte for byte.
// Files written one at a time, and several at once (each file's flushes then fall among
// those of the others).
class KilledBatchTest : public testing::TestWithParam<int>
{};

TEST_P(KilledBatchTest, ABatchKilledAtAnyFlushIsUndoneForExactlyTheFilesItWrote)
{
    const int writers = GetParam();
    // A killed process loses nothing the page cache holds, so the flushes have nothing to keep
    // here: a folder in memory, where there is one, spares the disk some 30,000 of them.
    const TempFoldersInMemory inMemory;
    constexpr int kFiles = 50;
    // The flushes of the batch's writes.
    std::uint64_t flushes = 0;
    {
        UndoFixture f;
        f.UseClips(kFiles, 300);
        test::FaultyFileOps ops(tagstore::SystemFileOps());
        ops.AllowThreads();
        CReelcapctrl tagCtrl(ops);
        const QList<common::BatchItem> items = f.Plan(QStringLiteral("New "));
        ops.FailAt(0); // counts from here, fails nothing
        const JournaledBatch save =
            ApplyJournaledBatch(f.journal, {}, items, tagCtrl, f.progress, {}, {writers});
        ASSERT_EQ(std::count_if(save.results.begin(), save.results.end(),
                                [](const common::BatchResult &r) {
                                    return r.outcome == BatchOutcome::Written;
                                }),
                  kFiles);
        flushes =
            static_cast<std::uint64_t>(std::count(ops.Kinds().begin(), ops.Kinds().end(), 'F'));
        ASSERT_GE(flushes, std::uint64_t{3 * kFiles});
    }
    for (std::uint64_t killAt = 1; killAt <= flushes; ++killAt) {
        SCOPED_TRACE(killAt);
        UndoFixture f;
        f.UseClips(kFiles, 300);
        const std::vector<std::string> before = f.Lists();
        const QList<common::BatchItem> items = f.Plan(QStringLiteral("New "));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            test::FaultyFileOps ops(tagstore::SystemFileOps());
            ops.AllowThreads();
            CReelcapctrl tagCtrl(ops);
            ops.KillAtFlush(killAt);
            ApplyJournaledBatch(f.journal, {}, items, tagCtrl, f.progress, {}, {writers});
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Each tag old or new; a file with any new tag was written (while both lists show, the
        // new title shows beside the old comment).
        QStringList written;
        for (int i = 0; i < kFiles; ++i) {
            CReelcapctrl fresh;
            fresh.FileName(f.files[i].toStdU16String());
            const QString title = QString::fromStdU16String(fresh.GetTitle());
            const QString comment = QString::fromStdU16String(fresh.GetComment());
            ASSERT_TRUE(fresh.LastError().empty()) << i << ": " << fresh.LastError();
            const bool newTitle = title == QStringLiteral("New %1").arg(i + 1);
            EXPECT_TRUE(newTitle || title == QStringLiteral("Clip %1").arg(i))
                << i << ": " << title.toStdString();
            EXPECT_TRUE(comment.isEmpty() || comment == QStringLiteral("keep"))
                << i << ": " << comment.toStdString();
            if (newTitle || comment.isEmpty()) {
                written.append(QFileInfo(f.files[i]).fileName());
            }
        }
        ExpectHistoryCounts(f, written.size(), writers);
        const UndoRun undo = f.Run(UndoDirection::Undo);
        ASSERT_TRUE(undo.plan) << undo.error.toStdString();
        QStringList restored;
        for (const common::BatchResult &result : undo.batch.results) {
            if (result.outcome == BatchOutcome::Written) {
                restored.append(QFileInfo(result.path).fileName());
            }
        }
        EXPECT_EQ(restored.join(u' ').toStdString(), written.join(u' ').toStdString());
        EXPECT_TRUE(undo.plan->leftAlone.isEmpty());
        EXPECT_EQ(f.Lists(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, KilledBatchTest, testing::Values(1, 8), [](const auto &info) {
    return info.param == 1 ? std::string("OneAtATime") : std::string("EightAtOnce");
});

TEST(UndoTrustTest, AStoppedUndoIsPartlyUndoneAndRedoWritesTheBatchAgain)
{
    UndoFixture f;
    f.Save(QStringLiteral("New "));
    const std::vector<std::string> saved = f.Lists();
    f.options.writers = 1;
    f.progress.stopAfter = 0;
    const UndoRun stopped = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(stopped.plan);
    EXPECT_EQ(stopped.batch.results.size(), 1);
    f.progress.stopAfter = -1;
    f.progress.stop = false;
    EXPECT_EQ(StateOfNewestSave(f), UndoState::PartlyUndone);
    QString error;
    const JournalScan scan = f.journal.Scan(error, JournalDetail::Counts);
    EXPECT_EQ(History(scan).last().state, UndoState::PartlyUndone);

    const UndoRun redo = f.Run(UndoDirection::Redo);
    ASSERT_TRUE(redo.plan) << redo.error.toStdString();
    EXPECT_EQ(redo.plan->items.size(), 1);
    EXPECT_EQ(redo.plan->alreadyDone, 2);
    EXPECT_EQ(f.Lists(), saved);
    EXPECT_EQ(StateOfNewestSave(f), UndoState::Done);
}

TEST(UndoTrustTest, ABatchThatWroteNothingIsNotTheUndoTarget)
{
    UndoFixture f;
    const std::vector<std::string> before = f.Lists();
    const qint64 real = f.Save(QStringLiteral("New ")).id;
    // A batch of a mistyped name: refused, nothing written.
    QList<common::BatchItem> items = f.Plan(QStringLiteral("x"), {QStringLiteral("nope.avi")});
    const JournaledBatch nothing = ApplyJournaledBatch(
        f.journal, {BatchKind::Save, QStringLiteral("x"), 0}, items, f.tagCtrl, f.progress);
    ASSERT_GT(nothing.id, real);
    // So does a batch whose files all held their new tags already.
    const JournaledBatch unchanged =
        ApplyJournaledBatch(f.journal, {BatchKind::Save, QStringLiteral("same"), 0},
                            f.Plan(QStringLiteral("New ")), f.tagCtrl, f.progress);
    ASSERT_EQ(std::count_if(unchanged.results.begin(), unchanged.results.end(),
                            [](const auto &r) { return r.outcome == BatchOutcome::Unchanged; }),
              3);

    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(undo.plan->target.id, real);
    EXPECT_EQ(f.Lists(), before);
}

TEST(UndoTrustTest, ANewerJournalThatCannotBeReadStopsUndoAndANumberReachesPastIt)
{
    UndoFixture f;
    const std::vector<std::string> before = f.Lists();
    const qint64 first = f.Save(QStringLiteral("One ")).id;
    const JournaledBatch second = f.Save(QStringLiteral("Two "), {QStringLiteral("a.avi")});
    const std::vector<std::string> saved = f.Lists();
    QFile file(second.journalFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(40);
    char c = 0;
    file.getChar(&c);
    file.seek(40);
    file.putChar(char(c ^ 0x10));
    file.close();

    const UndoRun undo = f.Run(UndoDirection::Undo);
    EXPECT_FALSE(undo.plan);
    EXPECT_TRUE(undo.error.contains(QStringLiteral("batch-000000000002-")))
        << undo.error.toStdString();
    EXPECT_TRUE(undo.error.contains(QStringLiteral("checksum mismatch")));
    EXPECT_EQ(f.Lists(), saved);

    const UndoRun past = f.Run(UndoDirection::Undo, first);
    ASSERT_TRUE(past.plan) << past.error.toStdString();
    // a.avi was written again by the damaged batch: it is left alone, the others go back.
    EXPECT_EQ(past.plan->leftAlone.size(), 1);
    EXPECT_EQ(f.Lists()[1], before[1]);
    EXPECT_EQ(f.Lists()[2], before[2]);
}

TEST(UndoTrustTest, ABatchStillBeingWrittenOrUndoneIsNotUndone)
{
    UndoFixture f;
    const qint64 id = f.Save(QStringLiteral("New ")).id;
    const std::vector<std::string> saved = f.Lists();
    QString error;
    {
        // Another batch has begun and holds its journal.
        const auto running = f.journal.Begin({BatchKind::Save, QStringLiteral("r"), 0}, 1, error);
        ASSERT_TRUE(running);
        const UndoRun undo = f.Run(UndoDirection::Undo);
        EXPECT_FALSE(undo.plan);
        EXPECT_TRUE(undo.error.contains(
            QStringLiteral("Batch %1 is still being written").arg(running->Id())))
            << undo.error.toStdString();
        const JournalScan scan = f.journal.Scan(error, JournalDetail::Counts);
        EXPECT_TRUE(scan.Find(running->Id())->live);
    }
    {
        // Another undo of the batch is at work.
        const auto undoing = f.journal.Begin({BatchKind::Undo, QString(), id}, 3, error);
        ASSERT_TRUE(undoing);
        for (const qint64 requested : {qint64(0), id}) {
            const UndoRun undo = f.Run(UndoDirection::Undo, requested);
            EXPECT_FALSE(undo.plan);
            EXPECT_TRUE(undo.error.contains(QStringLiteral("being undone or redone")))
                << undo.error.toStdString();
        }
    }
    EXPECT_EQ(f.Lists(), saved);
    // Both were killed (their locks are gone): the undo that never began goes on.
    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(undo.plan->target.id, id);
}

// Cuts the journal of a batch after its `outcomes` first outcomes: what a full disk or a hand
// leaves.
void CutAfterOutcomes(const QString &path, int outcomes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    qsizetype at = 12;
    int seen = 0;
    bool ready = false;
    while (at + kFrameBytes <= bytes.size()) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at);
        const auto type = quint8(bytes[at + kFrameBytes]);
        if (ready && type == 4 && seen++ == outcomes) {
            break;
        }
        ready = ready || type == 3;
        at += kFrameBytes + size;
    }
    file.resize(at);
}

TEST(UndoTrustTest, AJournalEndingEarlyIsAccountedForFileByFile)
{
    UndoFixture f;
    f.options.writers = 1; // outcomes in file order: the one kept is a.avi's
    const std::vector<std::string> before = f.Lists();
    const JournaledBatch save = f.Save(QStringLiteral("New "));
    CutAfterOutcomes(save.journalFile, 1);
    // Another program changes c.avi, whose outcome is lost.
    tagstore::TagSet other;
    other[tagstore::Field::Title] = u"Theirs";
    ASSERT_TRUE(tagstore::Succeeded(
        tagstore::WriteAviTags(tagstore::SystemFileOps(), f.folder / "c.avi", other).status));

    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    // b.avi holds the batch's values: written, so restored; c.avi cannot be told.
    EXPECT_EQ(undo.plan->items.size(), 2);
    EXPECT_EQ(undo.plan->unaccounted, 1);
    ASSERT_EQ(undo.plan->leftAlone.size(), 1);
    EXPECT_EQ(undo.plan->leftAlone[0].path, f.files[2]);
    EXPECT_EQ(f.Lists()[0], before[0]);
    EXPECT_EQ(f.Lists()[1], before[1]);
    EXPECT_EQ(f.Title("c.avi"), QStringLiteral("Theirs"));
}

TEST(UndoTrustTest, AJournalCutBeforeAFileWasWrittenLeavesThatFileAsItIs)
{
    UndoFixture f;
    const std::vector<std::string> before = f.Lists();
    // The batch writes a.avi and b.avi and is stopped; the journal loses every outcome.
    f.options.writers = 1;
    f.progress.stopAfter = 1;
    const JournaledBatch save = f.Save(QStringLiteral("New "));
    f.progress.stopAfter = -1;
    f.progress.stop = false;
    CutAfterOutcomes(save.journalFile, 0);
    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    // a.avi and b.avi are told written by their values; c.avi, never begun, is as it was.
    EXPECT_EQ(undo.plan->items.size(), 2);
    EXPECT_EQ(undo.plan->unaccounted, 0);
    EXPECT_EQ(f.Lists(), before);
}

// Where the first outcome record of a journal begins.
qint64 FirstOutcomeAt(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    qsizetype at = 12;
    while (at + kFrameBytes + 1 <= bytes.size() && quint8(bytes[at + kFrameBytes]) != 4) {
        at += kFrameBytes + qFromLittleEndian<quint32>(bytes.constData() + at);
    }
    return at;
}

// Where the first outcome record of a journal of the batch that titles `names` of `f` would
// begin: measured on a batch of the same files in a fixture of its own, then moved by what the
// paths in `f`'s file records add (temporary folders' names differ in length).
qint64 FirstOutcomeIn(const UndoFixture &f, const QStringList &names)
{
    UndoFixture sample;
    const qint64 at = FirstOutcomeAt(sample.Save(QStringLiteral("New "), names).journalFile);
    return at + names.size() * (qsizetype(f.folder.Path().string().size()) -
                                qsizetype(sample.folder.Path().string().size()));
}

// Runs `batch` in a child whose files may not grow past `limit` bytes, as a full disk would
// stop its journal; what `batch` returns comes back as the child's exit status (-1: it did not
// exit).
int ExitOfLimitedChild(qint64 limit, const std::function<int()> &batch)
{
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        _exit(batch());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(UndoTrustTest, AJournalThatFillsTheDiskStopsTheBatchAfterTheFileInHand)
{
    // Both files are written in place, near their start; the journal grows past the limit a
    // full disk would set.
    const QStringList names = {QStringLiteral("a.avi"), QStringLiteral("c.avi")};
    UndoFixture f;
    f.options.writers = 1;
    const qint64 limit = FirstOutcomeIn(f, names) + 4;
    const std::vector<std::string> before = f.Lists();
    // The first file was written; its outcome could not be kept, so the second was not
    // begun, and the batch says so.
    ASSERT_EQ(ExitOfLimitedChild(
                  limit,
                  [&] {
                      const JournaledBatch save = f.Save(QStringLiteral("New "), names);
                      return save.results.size() == 1 && !save.journalError.isEmpty() ? 0 : 1;
                  }),
              0);
    EXPECT_EQ(f.Title("a.avi"), QStringLiteral("New 1"));
    EXPECT_EQ(f.Lists()[2], before[2]);
    // The journal ends before the first outcome: the undo tells a.avi by its values.
    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(undo.plan->items.size(), 1);
    EXPECT_EQ(f.Lists(), before);
}

TEST(UndoTrustTest, AFlipInsideAFileRecordOfTheNewestJournalStopsUndoToo)
{
    // History reads only headers and counts; undo reads every record and finds it.
    UndoFixture f;
    f.Save(QStringLiteral("One "));
    const JournaledBatch second = f.Save(QStringLiteral("Two "));
    const std::vector<std::string> saved = f.Lists();
    const qint64 at = FirstOutcomeAt(second.journalFile) - 30; // inside the last file record
    QFile file(second.journalFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(at);
    char c = 0;
    file.getChar(&c);
    file.seek(at);
    file.putChar(char(c ^ 0x01));
    file.close();

    const UndoRun undo = f.Run(UndoDirection::Undo);
    EXPECT_FALSE(undo.plan);
    EXPECT_TRUE(undo.error.contains(QStringLiteral("checksum mismatch")))
        << undo.error.toStdString();
    EXPECT_EQ(f.Lists(), saved);
}

} // namespace
} // namespace qm::undo

namespace qm::undo {
namespace {

// 400 files, every other one with no room beside its list (written by a copy): the batch
// killed at 20 points spread over its flushes. The history's count follows the files that
// hold the new values within the writes in hand, and undo gives back exactly those.
TEST(UndoTrustTest, AKilledBatchOfMixedWritesIsCountedAndUndoneFileByFile)
{
    const TempFoldersInMemory inMemory;
    constexpr int kFiles = 400;
    constexpr int kWriters = 8;
    const auto makeClips = [](UndoFixture &f) {
        f.UseClips(kFiles, 300);
        for (int i = 1; i < kFiles; i += 2) {
            test::AviRecipe recipe;
            recipe.info = {{"INAM", "Clip " + std::to_string(i) + '\0'},
                           {"ICMT", std::string("keep\0", 5)}};
            recipe.junkAfterInfo = 0;
            test::WriteFileBytes(f.files[i].toStdU16String(), test::BuildAvi(recipe));
        }
    };
    std::uint64_t flushes = 0;
    {
        UndoFixture f;
        makeClips(f);
        test::FaultyFileOps ops(tagstore::SystemFileOps());
        ops.AllowThreads();
        CReelcapctrl tagCtrl(ops);
        const QList<common::BatchItem> items = f.Plan(QStringLiteral("New "));
        ops.FailAt(0);
        ApplyJournaledBatch(f.journal, {}, items, tagCtrl, f.progress, {}, {kWriters});
        flushes =
            static_cast<std::uint64_t>(std::count(ops.Kinds().begin(), ops.Kinds().end(), 'F'));
        ASSERT_GE(flushes, std::uint64_t{3 * kFiles / 2});
    }
    for (int kill = 1; kill <= 20; ++kill) {
        const std::uint64_t killAt = flushes * std::uint64_t(kill) / 21;
        SCOPED_TRACE(killAt);
        UndoFixture f;
        makeClips(f);
        const std::vector<std::string> before = f.Lists();
        const QList<common::BatchItem> items = f.Plan(QStringLiteral("New "));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            test::FaultyFileOps ops(tagstore::SystemFileOps());
            ops.AllowThreads();
            CReelcapctrl tagCtrl(ops);
            ops.KillAtFlush(killAt);
            ApplyJournaledBatch(f.journal, {}, items, tagCtrl, f.progress, {}, {kWriters});
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        qsizetype holding = 0;
        for (int i = 0; i < kFiles; ++i) {
            CReelcapctrl fresh;
            fresh.FileName(f.files[i].toStdU16String());
            const QString title = QString::fromStdU16String(fresh.GetTitle());
            const QString comment = QString::fromStdU16String(fresh.GetComment());
            ASSERT_TRUE(fresh.LastError().empty()) << i << ": " << fresh.LastError();
            const bool newTitle = title == QStringLiteral("New %1").arg(i + 1);
            ASSERT_TRUE(newTitle || title == QStringLiteral("Clip %1").arg(i)) << i;
            holding += newTitle || comment.isEmpty() ? 1 : 0;
        }
        ExpectHistoryCounts(f, holding, kWriters);
        const UndoRun undo = f.Run(UndoDirection::Undo);
        ASSERT_TRUE(undo.plan) << undo.error.toStdString();
        EXPECT_EQ(common::SummarizeBatch(undo.batch.results, undo.plan->items.size()).written,
                  holding);
        EXPECT_TRUE(undo.plan->leftAlone.isEmpty());
        EXPECT_EQ(f.Lists(), before);
    }
}

// The newest journal cut to 40 % (before its files were all named): its files that hold its
// values show that it wrote, so undo takes it back rather than passing to the batch before;
// the files it no longer names are counted as lost.
TEST(UndoTrustTest, ANewestJournalCutShortIsUndoneByItsFilesNotPassedOver)
{
    UndoFixture f;
    f.UseClips(12, 300);
    QStringList first;
    QStringList second;
    for (int i = 0; i < 6; ++i) {
        first.append(QStringLiteral("clip%1.avi").arg(i));
        second.append(QStringLiteral("clip%1.avi").arg(i + 6));
    }
    const qint64 one = f.Save(QStringLiteral("One "), first).id;
    const std::vector<std::string> afterOne = f.Lists();
    const JournaledBatch two = f.Save(QStringLiteral("Two "), second);
    {
        QFile file(two.journalFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() * 4 / 10));
    }
    QString error;
    const JournalScan scan = f.journal.Scan(error, JournalDetail::Counts);
    const JournalBatch *cut = scan.Find(two.id);
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->cut);
    ASSERT_FALSE(cut->ready); // the case that used to count as "wrote nothing"
    ASSERT_GT(cut->recorded, 0);

    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(undo.plan->target.id, two.id);
    EXPECT_EQ(undo.plan->items.size(), cut->recorded);
    EXPECT_EQ(undo.plan->lost, 6 - cut->recorded);
    const std::vector<std::string> now = f.Lists();
    for (int i = 0; i < 12; ++i) {
        if (i < 6 + cut->recorded) {
            EXPECT_EQ(now[std::size_t(i)], afterOne[std::size_t(i)]) << i;
        } else {
            EXPECT_EQ(f.Title(QStringLiteral("clip%1.avi").arg(i).toUtf8().constData()),
                      QStringLiteral("Two %1").arg(i - 5))
                << i;
        }
    }
    // Batch 1 is still there to be undone by its number.
    EXPECT_NE(f.journal.Scan(error).Find(one), nullptr);
}

// A journal that fills after the first write: the batch stops, its journal still ends (the
// end record is shorter than the outcome that did not fit), marked as failed, and the file
// whose outcome was lost is told by its tags.
TEST(UndoTrustTest, AJournalThatFillsMidBatchEndsMarkedAndItsFilesCanBeUndone)
{
    const QStringList names = {QStringLiteral("a.avi"), QStringLiteral("c.avi")};
    UndoFixture f;
    f.options.writers = 1;
    const qint64 limit = FirstOutcomeIn(f, names) + 24;
    const std::vector<std::string> before = f.Lists();
    ASSERT_EQ(ExitOfLimitedChild(
                  limit,
                  [&] {
                      const JournaledBatch save = f.Save(QStringLiteral("New "), names);
                      return save.results.size() == 1 &&
                                     save.journalError.contains(
                                         QStringLiteral("can still be undone")) &&
                                     !save.journalError.contains(QStringLiteral("cannot be undone"))
                                 ? 0
                                 : 1;
                  }),
              0);
    QString error;
    const JournalScan scan = f.journal.Scan(error, JournalDetail::Counts);
    ASSERT_EQ(scan.batches.size(), 1) << error.toStdString();
    EXPECT_TRUE(scan.batches[0].ended);
    EXPECT_TRUE(scan.batches[0].journalFailed);
    EXPECT_FALSE(scan.batches[0].cut);
    EXPECT_EQ(f.Title("a.avi"), QStringLiteral("New 1"));
    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(undo.plan->items.size(), 1);
    EXPECT_EQ(f.Lists(), before);
}

// The same with eight writers and a journal that fills after some twenty outcomes: the writers
// begin no file once it has failed, so the files written pass the outcomes it kept by no more
// than the writes in hand, and the summary, the journal and the files agree.
TEST(UndoTrustTest, AJournalThatFillsStopsTheWritersWithinTheFilesInHand)
{
    const TempFoldersInMemory inMemory;
    constexpr int kFiles = 100;
    constexpr int kWriters = 8;
    qint64 limit = 0;
    qsizetype measuredFolder = 0;
    {
        UndoFixture f;
        f.UseClips(kFiles, 300);
        const QString journal = f.Save(QStringLiteral("New ")).journalFile;
        const qint64 first = FirstOutcomeAt(journal);
        limit = first + (QFileInfo(journal).size() - first) * 20 / kFiles;
        measuredFolder = qsizetype(f.folder.Path().string().size());
    }
    UndoFixture f;
    f.UseClips(kFiles, 300);
    f.options.writers = kWriters;
    limit += kFiles * (qsizetype(f.folder.Path().string().size()) - measuredFolder);
    const std::vector<std::string> before = f.Lists();
    const QList<common::BatchItem> items = f.Plan(QStringLiteral("New "));
    // The files the batch says it wrote, told back through the exit status.
    const int reported = ExitOfLimitedChild(limit, [&] {
        const JournaledBatch save =
            ApplyJournaledBatch(f.journal, {}, items, f.tagCtrl, f.progress, {}, f.options);
        const common::BatchReport report = common::SummarizeBatch(save.results, kFiles);
        return save.journalError.isEmpty() ? 255 : int(report.written);
    });
    ASSERT_TRUE(reported >= 0 && reported != 255);
    qsizetype holding = 0;
    for (int i = 0; i < kFiles; ++i) {
        holding += f.Title(QStringLiteral("clip%1.avi").arg(i).toUtf8().constData()) ==
                           QStringLiteral("New %1").arg(i + 1)
                       ? 1
                       : 0;
    }
    EXPECT_EQ(reported, holding);
    EXPECT_GT(holding, 0);
    EXPECT_LT(holding, kFiles);
    QString error;
    const JournalScan scan = f.journal.Scan(error, JournalDetail::Counts);
    const QList<HistoryEntry> history = History(scan);
    ASSERT_EQ(history.size(), 1) << error.toStdString();
    EXPECT_TRUE(history[0].batch->journalFailed);
    EXPECT_LE(history[0].written, holding);
    EXPECT_GE(history[0].written, holding - kWriters);
    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(undo.plan->items.size(), holding);
    EXPECT_EQ(f.Lists(), before);
}

// Two links to one file in one batch: written once, counted once, undone once.
TEST(UndoTrustTest, TwoLinksToOneFileAreWrittenAndUndoneOnce)
{
    UndoFixture f;
    const std::vector<std::string> before = f.Lists();
    std::filesystem::create_hard_link(f.folder / "a.avi", f.folder / "link.avi");
    const JournaledBatch save =
        f.Save(QStringLiteral("New "), {QStringLiteral("a.avi"), QStringLiteral("link.avi")});
    ASSERT_EQ(save.results.size(), 2);
    EXPECT_EQ(save.results[0].outcome, BatchOutcome::Written);
    EXPECT_EQ(save.results[1].outcome, BatchOutcome::Unchanged);
    EXPECT_EQ(common::SummarizeBatch(save.results, 2).written, 1);
    EXPECT_EQ(f.Title("a.avi"), QStringLiteral("New 1"));

    const UndoRun undo = f.Run(UndoDirection::Undo);
    ASSERT_TRUE(undo.plan) << undo.error.toStdString();
    EXPECT_EQ(undo.plan->items.size(), 1);
    EXPECT_TRUE(undo.plan->leftAlone.isEmpty());
    const common::BatchReport report =
        common::SummarizeBatch(undo.batch.results, undo.plan->items.size());
    EXPECT_EQ(report.written, 1);
    EXPECT_TRUE(report.problems.isEmpty());
    EXPECT_EQ(f.Lists(), before);
}

} // namespace
} // namespace qm::undo
