// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/undo_flow.h"

#include "tagstore/avi_writer.h"
#include "tests/undo/undo_fixture.h"

#include <gtest/gtest.h>

namespace qm::undo {
namespace {

using common::BatchOutcome;
using test::UndoFixture;

// Counts the steps run through the front end's progress, quick ones and writes apart.
struct StepCounter
{
    int planning = 0;
    int writing = 0;

    UndoProgress Progress()
    {
        return [this](bool writes, const std::function<UndoRun(ProgressSink &)> &work) {
            ++(writes ? writing : planning);
            NoProgress none;
            return work(none);
        };
    }
};

TEST(UndoFlowTest, TheQuestionSeesThePlanAndItsAnswerDecides)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        UndoFixture f;
        const std::vector<std::string> before = f.Lists();
        const JournaledBatch save = f.Save(QStringLiteral("New "));
        const std::vector<std::string> saved = f.Lists();
        StepCounter steps;
        std::optional<UndoPlan> asked;
        const UndoFlowResult result = RunUndoFlow(
            f.journal, {}, f.tagCtrl,
            [&](const UndoRun &planned) {
                asked = planned.plan;
                // Nothing is written before the answer.
                EXPECT_EQ(f.Lists(), saved);
                return yes;
            },
            steps.Progress());

        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->target.id, save.id);
        EXPECT_EQ(asked->items.size(), 3);
        EXPECT_EQ(steps.planning, 1);
        EXPECT_EQ(steps.writing, yes ? 1 : 0);
        EXPECT_EQ(result.step, yes ? UndoStep::Written : UndoStep::Declined);
        EXPECT_EQ(f.Lists(), yes ? before : saved);
        if (yes) {
            EXPECT_EQ(result.run.batch.results.size(), 3);
        }
    }
}

// The question may take long: a file another program changes meanwhile is left alone by the
// write, and the batch written is the one asked about, not one saved since.
TEST(UndoFlowTest, WritesTheBatchAskedAboutAndLeavesAloneAFileChangedWhileAsking)
{
    UndoFixture f;
    const std::vector<std::string> before = f.Lists();
    const JournaledBatch first = f.Save(QStringLiteral("New "));
    const UndoFlowResult result = RunUndoFlow(
        f.journal, {}, f.tagCtrl,
        [&](const UndoRun &) {
            tagstore::TagSet other;
            other[tagstore::Field::Title] = u"Theirs";
            EXPECT_TRUE(tagstore::Succeeded(
                tagstore::WriteAviTags(tagstore::SystemFileOps(), f.folder / "b.avi", other)
                    .status));
            return true;
        },
        {});
    ASSERT_EQ(result.step, UndoStep::Written);
    ASSERT_TRUE(result.run.plan);
    EXPECT_EQ(result.run.plan->target.id, first.id);
    ASSERT_EQ(result.run.plan->leftAlone.size(), 1);
    EXPECT_TRUE(result.run.plan->leftAlone[0].path.endsWith(QStringLiteral("b.avi")));
    EXPECT_EQ(f.Title("b.avi"), QStringLiteral("Theirs"));
    EXPECT_EQ(f.Lists()[0], before[0]);
    EXPECT_EQ(f.Lists()[2], before[2]);
}

// Without a question (quillmark-cli), the request is planned and written in one step, or
// only planned for a dry run; with nothing to undo, no question is asked.
TEST(UndoFlowTest, WithoutAQuestionRunsTheRequestInOneStep)
{
    UndoFixture f;
    int asked = 0;
    const UndoConfirm confirm = [&asked](const UndoRun &) {
        ++asked;
        return true;
    };
    StepCounter none;
    const UndoFlowResult empty = RunUndoFlow(f.journal, {}, f.tagCtrl, confirm, none.Progress());
    EXPECT_EQ(empty.step, UndoStep::NothingToUndo);
    EXPECT_FALSE(empty.run.error.isEmpty());
    EXPECT_EQ(asked, 0);

    const std::vector<std::string> before = f.Lists();
    f.Save(QStringLiteral("New "));
    const std::vector<std::string> saved = f.Lists();
    UndoRequest request;
    request.dryRun = true;
    StepCounter dry;
    const UndoFlowResult planned = RunUndoFlow(f.journal, request, f.tagCtrl, {}, dry.Progress());
    EXPECT_EQ(planned.step, UndoStep::Planned);
    ASSERT_TRUE(planned.run.plan);
    EXPECT_EQ(planned.run.plan->items.size(), 3);
    EXPECT_EQ(f.Lists(), saved);

    request.dryRun = false;
    StepCounter steps;
    const UndoFlowResult written = RunUndoFlow(f.journal, request, f.tagCtrl, {}, steps.Progress());
    EXPECT_EQ(written.step, UndoStep::Written);
    EXPECT_EQ(steps.planning, 0);
    EXPECT_EQ(steps.writing, 1);
    EXPECT_EQ(f.Lists(), before);

    // Then a redo, as its direction picks it.
    request.direction = UndoDirection::Redo;
    const UndoFlowResult redone = RunUndoFlow(f.journal, request, f.tagCtrl, {}, {});
    EXPECT_EQ(redone.step, UndoStep::Written);
    EXPECT_EQ(f.Lists(), saved);
}

// A plan with no file to write is still run, so the batch counts as undone, but quickly: the
// write is no step with a progress window.
TEST(UndoFlowTest, APlanWithNothingToWriteIsKept)
{
    UndoFixture f;
    f.Save(QStringLiteral("New "), {QStringLiteral("b.avi")});
    // Another program gives b.avi a title of its own: the undo must leave it alone.
    tagstore::TagSet other;
    other[tagstore::Field::Title] = u"Theirs";
    ASSERT_TRUE(tagstore::Succeeded(
        tagstore::WriteAviTags(tagstore::SystemFileOps(), f.folder / "b.avi", other).status));
    StepCounter steps;
    const UndoFlowResult kept = RunUndoFlow(
        f.journal, {}, f.tagCtrl,
        [](const UndoRun &planned) { return planned.plan->items.isEmpty(); }, steps.Progress());
    EXPECT_EQ(kept.step, UndoStep::Kept);
    EXPECT_EQ(steps.planning, 2);
    EXPECT_EQ(steps.writing, 0);
    EXPECT_EQ(f.Title("b.avi"), QStringLiteral("Theirs"));
    // The batch is undone: nothing is left to undo.
    const UndoFlowResult again = RunUndoFlow(f.journal, {}, f.tagCtrl, {}, {});
    EXPECT_EQ(again.step, UndoStep::NothingToUndo);
}

} // namespace
} // namespace qm::undo
