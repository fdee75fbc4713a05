// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/undo_last_save.h"

#include "tagstore/avi_writer.h"
#include "tests/support/recording_message_sink.h"
#include "tests/undo/undo_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using qm::test::UndoFixture;

// Records the progress texts of the steps that write, as the progress window would show them.
struct ShownProgress
{
    // The sink holds just a reference to the list of texts, so they are still there after the
    // sink, which lives for one step, is gone.
    class Sink : public ProgressSink
    {
    public:
        explicit Sink(QStringList &texts) : m_texts(texts) {}
        void SetRange(int) override {}
        void SetText(const QString &text) override { m_texts.append(text); }
        void SetPosition(int) override {}

    private:
        QStringList &m_texts;
    };

    QStringList texts;
    int windows = 0;

    // The returned function captures `this`, so the `ShownProgress` object has to outlive each
    // call made with it.
    qm::undo::UndoProgress Progress()
    {
        return [this](bool writing, const std::function<qm::undo::UndoRun(ProgressSink &)> &work) {
            // Steps that write nothing, such as planning, run without a sink and are not counted.
            // `windows` thus tells how many writing steps were begun, and 0 proves that none was.
            if (!writing) {
                NoProgress none;
                return work(none);
            }
            ++windows;
            Sink sink(texts);
            return work(sink);
        };
    }
};

// A question answered by a user who first lets `meanwhile` happen.
class SlowAnswer : public RecordingMessageSink
{
public:
    bool Ask(const QString &text, const QString &caption) override
    {
        // The callback runs inside the question, after the caller has made its text and before it
        // gets the answer, which is the moment a user spends reading.
        if (meanwhile) {
            meanwhile();
        }
        return RecordingMessageSink::Ask(text, caption);
    }
    std::function<void()> meanwhile;
};

// Writes to the file directly, with no journal involved, as another program would. The tag set
// holds the title alone.
void GiveTitle(const std::filesystem::path &path, const char16_t *title)
{
    qm::tagstore::TagSet other;
    other[qm::tagstore::Field::Title] = title;
    ASSERT_TRUE(qm::tagstore::Succeeded(
        qm::tagstore::WriteAviTags(qm::tagstore::SystemFileOps(), path, other).status));
}

TEST(UndoLastSave, AsksWithWhatChangesAndWritesOnlyOnYes)
{
    UndoFixture f;
    const std::vector<std::string> before = f.Lists();
    f.Save(QStringLiteral("New "));
    const std::vector<std::string> saved = f.Lists();
    RecordingMessageSink messages;
    ShownProgress progress;

    // No answer has been set, and the sink then says no. The return value tells whether files may
    // have changed, so it is false, and the lists on disk are those of the save.
    EXPECT_FALSE(qm::browser::UndoLastSave(f.journal, f.tagCtrl, messages, progress.Progress()));
    ASSERT_EQ(messages.Asked().size(), 1);
    const QString question = messages.Asked()[0].text;
    EXPECT_TRUE(question.startsWith(QStringLiteral("Undo the save of "))) << question.toStdString();
    // The question shows the value that would come back, the old title "b", and not the "New " one
    // that is in the file now.
    EXPECT_TRUE(question.contains(QStringLiteral("\nb.avi: Title \"b\"")))
        << question.toStdString();
    EXPECT_EQ(messages.Asked()[0].caption, QStringLiteral("Quillmark"));
    EXPECT_EQ(f.Lists(), saved);
    EXPECT_EQ(progress.windows, 0);

    messages.SetAnswer(true);
    // Declining used nothing up: the same undo is offered again with the same question, and this
    // time it runs.
    EXPECT_TRUE(qm::browser::UndoLastSave(f.journal, f.tagCtrl, messages, progress.Progress()));
    EXPECT_EQ(messages.Asked().size(), 2);
    EXPECT_EQ(messages.Asked()[1].text, question);
    EXPECT_TRUE(messages.Shown().isEmpty());
    EXPECT_EQ(f.Lists(), before);
    EXPECT_EQ(progress.windows, 1);
    // The texts are searched instead of compared as a whole, since further progress texts may
    // stand around this one. The final count of 3 of 3 shows that the progress reached the last
    // file.
    EXPECT_FALSE(progress.texts.filter(QStringLiteral("Undoing… 3 of 3")).isEmpty())
        << progress.texts.join(u'|').toStdString();

    // Nothing older: said so, nothing asked.
    EXPECT_FALSE(qm::browser::UndoLastSave(f.journal, f.tagCtrl, messages, progress.Progress()));
    EXPECT_EQ(messages.Asked().size(), 2);
    ASSERT_EQ(messages.Shown().size(), 1);
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("There is no save to undo."));
    EXPECT_EQ(messages.Shown()[0].icon, MessageIcon::Information);
}

// A file another program changes while the user reads the question is left alone, and the
// report after the undo names it with why.
TEST(UndoLastSave, ReportsAFileChangedWhileTheQuestionWasOpen)
{
    UndoFixture f;
    const std::vector<std::string> before = f.Lists();
    f.Save(QStringLiteral("New "));
    SlowAnswer messages;
    messages.SetAnswer(true);
    // b.avi was unchanged when the question was put together, so it is planned as a file to write.
    // The change has to be noticed when the writing begins.
    messages.meanwhile = [&f] { GiveTitle(f.folder / "b.avi", u"Theirs"); };
    ShownProgress progress;

    // True although one file was left alone: the other two got their tags back, so the window has
    // to read them again.
    EXPECT_TRUE(qm::browser::UndoLastSave(f.journal, f.tagCtrl, messages, progress.Progress()));
    ASSERT_EQ(messages.Shown().size(), 1);
    const ShownMessage report = messages.Shown()[0];
    EXPECT_EQ(report.icon, MessageIcon::Warning);
    const QStringList lines = report.text.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << report.text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Some files did not get their old tags back:"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("b.avi: "))) << lines[1].toStdString();
    EXPECT_EQ(f.Title("b.avi"), QStringLiteral("Theirs"));
    // Entries 0 and 2 belong to the files on either side of b.avi. They match the state before the
    // save, so one changed file does not hold up the rest.
    EXPECT_EQ(f.Lists()[0], before[0]);
    EXPECT_EQ(f.Lists()[2], before[2]);
}

// With no file it can give back, the question is only shown: the undo is kept, nothing is
// written and the window need not read the tags again.
TEST(UndoLastSave, APlanWithNoFileToWriteIsShownNotAsked)
{
    UndoFixture f;
    f.Save(QStringLiteral("New "), {QStringLiteral("b.avi")});
    // The file changes before the undo is asked for, so already the plan has nothing to write. In
    // the test above it changes during the question, after the plan was made.
    GiveTitle(f.folder / "b.avi", u"Theirs");
    RecordingMessageSink messages;
    ShownProgress progress;

    EXPECT_FALSE(qm::browser::UndoLastSave(f.journal, f.tagCtrl, messages, progress.Progress()));
    EXPECT_TRUE(messages.Asked().isEmpty());
    ASSERT_EQ(messages.Shown().size(), 1);
    EXPECT_EQ(messages.Shown()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(messages.Shown()[0].text.contains(QStringLiteral(
        "No file can be given its tags back.\n\nThese files are left alone:\nb.avi: ")))
        << messages.Shown()[0].text.toStdString();
    // No writing step was begun. Together with the unchanged title this shows that the foreign
    // change was not touched.
    EXPECT_EQ(progress.windows, 0);
    EXPECT_EQ(f.Title("b.avi"), QStringLiteral("Theirs"));
}

// The report's lines, from a run as the undo left it.
TEST(UndoLastSave, TheReportNamesEachProblemOnALineOfItsOwn)
{
    // The run is put together by hand, so that all kinds of problem meet in one report without
    // files or a journal on disk.
    qm::undo::UndoPlan plan;
    plan.items.append(qm::common::BatchItem{});
    // The item and the result below share this path, as they would after a real run, where a
    // result belongs to a planned item.
    plan.items[0].path = QStringLiteral("/v/a.avi");
    plan.leftAlone.append(qm::common::BatchResult{QStringLiteral("/v/b.avi"),
                                                  qm::common::BatchOutcome::ChangedSinceRead,
                                                  QStringLiteral("changed"),
                                                  {}});
    plan.lost = 2;
    qm::undo::UndoRun run;
    run.plan = plan;
    run.batch.results.append(qm::common::BatchResult{QStringLiteral("/v/a.avi"),
                                                     qm::common::BatchOutcome::Failed,
                                                     QStringLiteral("disk full"),
                                                     {}});
    run.batch.journalError = QStringLiteral("journal stopped");
    // The order is fixed: files left alone by the plan, files that failed in the batch, the number
    // of lost ones, and last the error of the journal. Files are named without their folder.
    EXPECT_EQ(qm::browser::UndoReport(run).toStdString(),
              "Some files did not get their old tags back:\n"
              "b.avi: changed\n"
              "a.avi: disk full\n"
              "2 files of the batch cannot be accounted for: its journal was cut short before "
              "it named them.\n"
              "journal stopped");

    // A run without a plan has just its error and the refusal of the batch. The report must cope
    // with the absent plan, and it puts the refusal in a sentence of its own.
    qm::undo::UndoRun refused;
    refused.error = QStringLiteral("no plan");
    refused.batch.refused = QStringLiteral("its journal cannot be written (full)");
    EXPECT_EQ(qm::browser::UndoReport(refused).toStdString(),
              "Some files did not get their old tags back:\nno plan\n"
              "Nothing was written: its journal cannot be written (full).");

    // The plan is present but empty, and there is no error. An empty report is how the caller
    // learns that there is nothing to show.
    qm::undo::UndoRun clean;
    clean.plan = qm::undo::UndoPlan();
    EXPECT_TRUE(qm::browser::UndoReport(clean).isEmpty());
}

} // namespace
