// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// The history's table and tab-separated lines, made from batches built here: counts of any
// width keep the columns in line.
#include "app/cli/history_table.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

namespace qm::cli {
namespace {

using qm::undo::BatchKind;
using qm::undo::HistoryEntry;
using qm::undo::JournalBatch;
using qm::undo::UndoState;

struct Batches
{
    QList<JournalBatch> batches;
    QList<HistoryEntry> entries;

    /// A batch of `files` files that wrote `written` of them, newest first.
    void Add(qint64 id, qint64 files, qint64 written, const QString &summary,
             UndoState state = UndoState::Done, BatchKind kind = BatchKind::Save)
    {
        JournalBatch batch;
        batch.id = id;
        batch.startedMs = QDateTime(QDate(2026, 12, 15), QTime(12, 9, 3)).toMSecsSinceEpoch();
        batch.info = {kind, summary, kind == BatchKind::Save ? 0 : id - 1};
        batch.fileCount = files;
        batch.ended = true;
        batches.append(batch);
        entries.append({nullptr, written, state == UndoState::Undone, state});
    }
    /// The entries, pointing at the batches once all are added.
    QList<HistoryEntry> Entries()
    {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            entries[i].batch = &batches[i];
        }
        return entries;
    }
};

TEST(HistoryTableTest, EveryColumnStandsUnderItsHeadingWhateverTheCounts)
{
    const QList<QList<qint64>> cases = {{1}, {3000}, {1, 3000}, {12, 123456, 7}};
    for (const QList<qint64> &counts : cases) {
        Batches history;
        qint64 id = counts.size() * 500; // ids of different widths too
        for (const qint64 count : counts) {
            history.Add(id, count, count, QStringLiteral("Title=\"x\""),
                        count == 1 ? UndoState::PartlyUndone : UndoState::Done);
            id -= 499;
        }
        history.Add(1, 2, 0, QString(), UndoState::Done, BatchKind::Undo);
        const QStringList lines = HistoryTable(history.Entries()).split(u'\n', Qt::SkipEmptyParts);
        SCOPED_TRACE(lines.join(u'\n').toStdString());
        ASSERT_EQ(lines.size(), counts.size() + 2);
        const QString &header = lines[0];
        const qsizetype written = header.indexOf(u"WRITTEN");
        const qsizetype state = header.indexOf(u"STATE");
        const qsizetype what = header.indexOf(u"WHAT");
        for (qsizetype row = 1; row < lines.size(); ++row) {
            const QString &line = lines[row];
            // Two blanks before each column; the batch number ends where its heading does.
            EXPECT_NE(line[header.indexOf(u"BATCH") + 4], u' ');
            EXPECT_EQ(line.mid(written - 2, 2), QStringLiteral("  "));
            EXPECT_NE(line[written], u' ');
            EXPECT_EQ(line.mid(state - 2, 2), QStringLiteral("  "));
            EXPECT_EQ(line.mid(what - 2, 2), QStringLiteral("  "));
            EXPECT_NE(line[what], u' ');
        }
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("undo of batch 0")));
    }
}

TEST(HistoryTableTest, TabSeparatedLinesKeepFixedWordsAndTheWholeSummary)
{
    Batches history;
    const QString summary = QString(300, u'T') + QStringLiteral("\t{C}");
    history.Add(2, 3000, 2999, summary, UndoState::PartlyUndone);
    history.Add(1, 1, 1, QString(), UndoState::Done, BatchKind::Redo);
    const QList<HistoryEntry> entries = history.Entries();
    EXPECT_EQ(HistoryTsv(entries),
              QStringLiteral("batch\tstarted\twritten\tfiles\tstate\twhat\n"
                             "2\t2026-12-15 12:09:03\t2999\t3000\tpartly-undone\t%1\\t{C}\n"
                             "1\t2026-12-15 12:09:03\t1\t1\tdone\tredo of batch 0\n")
                  .arg(QString(300, u'T')));
    // The table cuts a long summary to a line.
    const QStringList lines = HistoryTable(entries).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_LT(lines[1].size(), 130);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
}

} // namespace
} // namespace qm::cli
