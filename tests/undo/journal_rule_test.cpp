// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/journal_rule.h"

#include "tests/undo/undo_fixture.h"

#include <gtest/gtest.h>

namespace qm::undo {
namespace {

using common::BatchOutcome;
using test::UndoFixture;

// A journal that cannot be begun: the question is asked once, before any file is written,
// and its answer alone decides whether the batch is written without a journal.
TEST(JournalRuleTest, AJournalThatCannotBeBegunAsksThenWritesUnjournaledOrNothing)
{
    struct Case
    {
        const char *name;
        bool asks;
        bool answer;
    };
    for (const Case &c :
         {Case{"yes", true, true}, Case{"no", true, false}, Case{"nobody to ask", false, false}}) {
        SCOPED_TRACE(c.name);
        UndoFixture f;
        const std::vector<std::string> before = f.Lists();
        // A file where the journal folder should be.
        test::WriteFileBytes(f.folder / "journal", "not a folder");
        const QList<common::BatchItem> items = f.Plan(QStringLiteral("New "));
        QStringList asked;
        std::vector<std::string> whenAsked;
        const UnjournaledQuestion ask = [&](const QString &refused) {
            asked.append(refused);
            whenAsked = f.Lists();
            return c.answer;
        };
        const UndoableBatch written =
            ApplyUndoableBatch(&f.journal, {BatchKind::Save, QStringLiteral("New"), 0}, items,
                               f.tagCtrl, f.progress, c.asks ? ask : UnjournaledQuestion());

        EXPECT_TRUE(written.batch.refused.startsWith(QStringLiteral("its journal cannot be")))
            << written.batch.refused.toStdString();
        EXPECT_EQ(written.batch.id, 0);
        EXPECT_EQ(asked, c.asks ? QStringList{written.batch.refused} : QStringList());
        if (c.asks) {
            EXPECT_EQ(whenAsked, before);
        }
        EXPECT_EQ(written.gaveUp, !c.answer);
        if (c.answer) {
            ASSERT_EQ(written.batch.results.size(), 3);
            for (const common::BatchResult &result : written.batch.results) {
                EXPECT_EQ(result.outcome, BatchOutcome::Written) << result.reason.toStdString();
            }
            EXPECT_EQ(f.Title("b.avi"), QStringLiteral("New 2"));
        } else {
            EXPECT_TRUE(written.batch.results.isEmpty());
            EXPECT_EQ(f.Lists(), before);
        }
    }
}

// A journal that can be written is never a question; no journal folder at all writes without
// one and asks nothing either.
TEST(JournalRuleTest, AsksNothingWhenTheJournalIsBegunOrThereIsNone)
{
    for (const bool withJournal : {true, false}) {
        SCOPED_TRACE(withJournal ? "journal" : "no journal folder");
        UndoFixture f;
        int asked = 0;
        const UndoableBatch written = ApplyUndoableBatch(
            withJournal ? &f.journal : nullptr, {BatchKind::Save, QStringLiteral("New"), 0},
            f.Plan(QStringLiteral("New ")), f.tagCtrl, f.progress, [&asked](const QString &) {
                ++asked;
                return true;
            });
        EXPECT_EQ(asked, 0);
        EXPECT_FALSE(written.gaveUp);
        EXPECT_TRUE(written.batch.refused.isEmpty());
        EXPECT_EQ(written.batch.results.size(), 3);
        EXPECT_EQ(f.Title("c.avi"), QStringLiteral("New 3"));
        EXPECT_EQ(written.batch.id != 0, withJournal);
        QString error;
        EXPECT_EQ(f.journal.Scan(error).batches.size(), withJournal ? 1 : 0);
    }
}

} // namespace
} // namespace qm::undo
