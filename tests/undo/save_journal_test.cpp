// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/save_journal.h"

#include "tests/support/avi_builder.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

#include <thread>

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
