// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/save_journal.h"

#include "tests/support/avi_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::undo {
namespace {

QString Folder(const test::TempFolder &folder)
{
    return QString::fromStdU16String((folder / "journal").u16string());
}

TEST(SaveJournalTest, KeepsTheNewestWithinTheCountAndTheSize)
{
    test::TempFolder folder;
    SaveJournal journal(Folder(folder), SaveJournal::Limits{3, 1 << 20});
    QString error;
    for (int i = 1; i <= 5; ++i) {
        const auto writer = journal.Begin({BatchKind::Save, QString::number(i), 0}, 0, error);
        ASSERT_TRUE(writer) << error.toStdString();
        EXPECT_EQ(writer->Id(), i);
    }
    JournalScan scan = journal.Scan(error);
    ASSERT_EQ(scan.batches.size(), 3);
    EXPECT_EQ(scan.batches.first().info.summary, QStringLiteral("3"));
    EXPECT_TRUE(scan.problems.isEmpty());

    // A size bound of a few hundred bytes keeps only the newest, however large it is.
    SaveJournal small(Folder(folder), SaveJournal::Limits{50, 100});
    const auto big = small.Begin({BatchKind::Save, QString(400, QLatin1Char('x')), 0}, 0, error);
    ASSERT_TRUE(big);
    scan = small.Scan(error);
    ASSERT_EQ(scan.batches.size(), 1);
    EXPECT_EQ(scan.batches[0].id, 6);
}

// A batch still at work holds its journal: pruning by the count or the size passes over it
// and takes the next older one instead.
TEST(SaveJournalTest, AJournalHeldByARunningBatchIsNeverPruned)
{
    test::TempFolder folder;
    SaveJournal journal(Folder(folder), SaveJournal::Limits{2, 1 << 20});
    QString error;
    std::unique_ptr<JournalWriter> older =
        journal.Begin({BatchKind::Save, QStringLiteral("older"), 0}, 0, error);
    const auto running = journal.Begin({BatchKind::Save, QStringLiteral("running"), 0}, 0, error);
    ASSERT_TRUE(older && running) << error.toStdString();
    const QString olderFile = older->FileName();
    // The older batch has ended: its journal is no longer held.
    older.reset();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(journal.Begin({BatchKind::Save, QString::number(i), 0}, 0, error));
    }
    EXPECT_TRUE(QFile::exists(running->FileName()));
    EXPECT_FALSE(QFile::exists(olderFile));
    const JournalScan scan = journal.Scan(error);
    ASSERT_EQ(scan.batches.size(), 3); // the two newest, and the running one beside them
    EXPECT_EQ(scan.batches.first().info.summary, QStringLiteral("running"));
    EXPECT_TRUE(scan.batches.first().live);

    // Even a size bound smaller than any journal keeps it.
    SaveJournal tiny(Folder(folder), SaveJournal::Limits{50, 1});
    ASSERT_TRUE(tiny.Begin({}, 0, error));
    EXPECT_TRUE(QFile::exists(running->FileName()));
}

// A journal that cannot take a record says why in the system's words, and keeps no part of it.
TEST(SaveJournalTest, AFullDiskIsNamedAndNoPartOfARecordStays)
{
    auto full = std::make_unique<QFile>(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full->open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    JournalWriter writer(std::move(full), 1);
    EXPECT_FALSE(writer.Append(QByteArray(100, 'x')));
    EXPECT_TRUE(writer.Failed());
    EXPECT_TRUE(writer.Error().contains(QStringLiteral("No space left on device")))
        << writer.Error().toStdString();

    // On a file: a record that does not fit is cut off again, and a shorter one then fits.
    test::TempFolder folder;
    const QString path = Folder(folder) + QStringLiteral(".qmj");
    auto file = std::make_unique<QFile>(path);
    ASSERT_TRUE(file->open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    JournalWriter limited(std::move(file), 1);
    ASSERT_TRUE(limited.Append(QByteArray(10, 'a')));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{40, 40};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        const bool longFails = !limited.Append(QByteArray(100, 'b'));
        const bool shortFits = limited.Append(QByteArray(20, 'c'));
        _exit(longFails && shortFits && limited.Error().contains(QStringLiteral("too large")) ? 0
                                                                                              : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray(10, 'a') + QByteArray(20, 'c'));
}

// Clearing the history deletes every journal of ours, a damaged one too, but never one that a
// batch still at work holds, and leaves other files of the folder alone.
TEST(SaveJournalTest, ClearDeletesEveryJournalButOneARunningBatchHolds)
{
    test::TempFolder folder;
    SaveJournal journal(Folder(folder));
    HistoryClearing cleared;
    QString error;
    ASSERT_TRUE(journal.Clear(cleared, error)) << error.toStdString();
    EXPECT_EQ(cleared.removed, 0); // no folder yet: an empty history

    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(journal.Begin({BatchKind::Save, QString::number(i), 0}, 0, error));
    }
    const auto running = journal.Begin({BatchKind::Save, QStringLiteral("running"), 0}, 0, error);
    ASSERT_TRUE(running) << error.toStdString();
    const QDir dir(Folder(folder));
    const auto write = [&dir](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QLatin1StringView(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("batch-000000000009-1.qmj", "damaged, but may hold old values");
    write("notes.qmj", "not ours");

    ASSERT_TRUE(journal.Clear(cleared, error, true));
    EXPECT_EQ(cleared.removed, 3);
    EXPECT_EQ(cleared.keptIds, QList<qint64>{running->Id()});
    EXPECT_EQ(dir.entryList({QStringLiteral("*.qmj")}).size(), 5); // a dry run deletes nothing

    ASSERT_TRUE(journal.Clear(cleared, error)) << error.toStdString();
    EXPECT_EQ(cleared.removed, 3);
    EXPECT_EQ(cleared.keptIds, QList<qint64>{running->Id()});
    EXPECT_EQ(cleared.keptFiles, QStringList{running->FileName()});
    EXPECT_TRUE(cleared.failures.isEmpty()) << cleared.failures.join(u'\n').toStdString();
    QStringList left = dir.entryList({QStringLiteral("*.qmj")});
    left.sort();
    EXPECT_EQ(left, QStringList(
                        {QFileInfo(running->FileName()).fileName(), QStringLiteral("notes.qmj")}));
    // The running batch writes on, and the next batch follows it.
    EXPECT_TRUE(running->Append(QByteArray("x")));
    const auto next = journal.Begin({}, 0, error);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Id(), running->Id() + 1);
}

TEST(SaveJournalTest, BatchesBegunAtOnceGetTheirOwnIdsAndFiles)
{
    test::TempFolder folder;
    constexpr int kThreads = 4;
    constexpr int kEach = 10;
    QList<qint64> ids[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&folder, &ids, t] {
            // One journal object each, as two processes would have.
            SaveJournal journal(Folder(folder));
            for (int i = 0; i < kEach; ++i) {
                QString error;
                if (const auto writer = journal.Begin({}, 0, error)) {
                    ids[t].append(writer->Id());
                }
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    QSet<qint64> all;
    for (const QList<qint64> &list : ids) {
        EXPECT_EQ(list.size(), kEach);
        all.unite(QSet<qint64>(list.begin(), list.end()));
    }
    EXPECT_EQ(all.size(), kThreads * kEach);
    EXPECT_EQ(QDir(Folder(folder)).entryList({QStringLiteral("*.qmj")}).size(), kThreads * kEach);
}

} // namespace
} // namespace qm::undo
