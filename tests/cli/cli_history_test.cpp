// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli history, undo and redo, end to end: the journal lives in the test's own data
// folder.
#include "tests/cli/cli_fixture.h"
#include "tests/support/avi_builder.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace qm::cli::test {
namespace {

// Drives the built tool through saves, undo, redo and history on real files, and judges it by its
// messages, its exit status and what the files then hold. The tests get fresh file copies and an
// empty data folder, so batch numbers begin at 1 in each of them, while the runs inside one test
// share a journal and build on each other's batches. Tags and media state are recorded before a
// save and compared after the undo. The parameterized suite at the end covers commands that have
// nothing to do or are given wrongly, on a history that is still empty.
class CliHistoryTest : public CliTest
{
protected:
    // Saves one batch over both files, the starting point of most tests here. The title is a
    // template: for "Road trip {2}.avi" the {C} becomes the 2 in the braces, giving "New 2". The
    // comment is set to an empty value. The result is returned unchecked, so callers assert the
    // exit code before they rely on the batch.
    RunResult SetTitles() const
    {
        return Cli({QStringLiteral("set"), QStringLiteral("--title"), QStringLiteral("New {C}"),
                    QStringLiteral("--comment"), QString(), kTagged, kBraces});
    }
};

// Takes one save through the whole cycle. The set is batch 1, the undo is recorded as batch 2 and
// the redo as batch 3; the dry run records none. The history checks at the end depend on this
// numbering.
TEST_F(CliHistoryTest, UndoDryRunUndoRedoAndHistory)
{
    // These have to be read before the save, as they are what the undo must bring back. Comparing
    // whole tag objects also catches a tag that was lost or added, not just a wrong title.
    const QJsonObject tagged = ProbeTags(kTagged);
    const QJsonObject braces = ProbeTags(kBraces);
    const QString media = PacketChecksums(kTagged);
    ASSERT_EQ(SetTitles().exitCode, 0);
    // The bytes after the save and before the dry run; equality further down shows that the dry
    // run did not write to this file.
    const QByteArray written = Bytes(kTagged);

    const RunResult dry =
        Cli({QStringLiteral("undo"), QStringLiteral("--dry-run"), QStringLiteral("--json")});
    EXPECT_EQ(dry.exitCode, 0) << testing::PrintToString(dry);
    // Rows come in the order the files were given to the set, so row 0 is the tagged file. It
    // shows the tags as the undo would leave them, while the file itself still holds the new ones.
    const QJsonArray rows = ParseJson(dry);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(Tag(rows[0].toObject(), "title"), QStringLiteral("the long road"));
    EXPECT_EQ(Tag(rows[0].toObject(), "comment"), QStringLiteral("first cut"));
    // The summary goes to stderr, which keeps stdout pure JSON for a program that reads it.
    EXPECT_EQ(dry.err,
              QStringLiteral("Dry run: undo of batch 1 would restore 2 files; nothing written.\n"));
    EXPECT_EQ(Bytes(kTagged), written);

    const RunResult undo = Cli({QStringLiteral("undo")});
    EXPECT_EQ(undo.exitCode, 0) << testing::PrintToString(undo);
    EXPECT_EQ(undo.err, QStringLiteral("Undo of batch 1: 2 files restored.\n"));
    EXPECT_EQ(ProbeTags(kTagged), tagged);
    EXPECT_EQ(ProbeTags(kBraces), braces);
    EXPECT_EQ(PacketChecksums(kTagged), media);

    const RunResult redo = Cli({QStringLiteral("redo")});
    EXPECT_EQ(redo.exitCode, 0) << testing::PrintToString(redo);
    // This file had no title before the save, so "New 2" can only come from the redo, and it
    // proves that the redo writes the value worked out for this file and not the template text.
    EXPECT_EQ(Tag(ProbeTags(kBraces), "title"), QStringLiteral("New 2"));

    // Piped: tab-separated lines in fixed words.
    const RunResult history = Cli({QStringLiteral("history")});
    EXPECT_EQ(history.exitCode, 0) << testing::PrintToString(history);
    const QStringList lines = history.out.split(u'\n', Qt::SkipEmptyParts);
    // The heading plus three batches, newest first.
    ASSERT_EQ(lines.size(), 4) << testing::PrintToString(history);
    EXPECT_EQ(lines[0], QStringLiteral("batch\tstarted\twritten\tfiles\tstate\twhat"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("3\t")));
    // The redo names batch 1, the save it repeats, and not batch 2, the undo it reverses.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\t2\t2\tdone\tredo of batch 1")))
        << testing::PrintToString(history);
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\t2\t2\tdone\tundo of batch 1")))
        << testing::PrintToString(history);
    // After the redo the first save counts as done again. Its summary keeps the template as typed,
    // {C} included, because one batch can give a different title to each file.
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("\t2\t2\tdone\tTitle=\"New {C}\", Comment=\"\"")))
        << testing::PrintToString(history);

    // On a terminal: a table whose columns stand under their headings.
    const RunResult shown = CliInTerminal({QStringLiteral("history")});
    // The tool picks its format by where its output goes, so the table can only be seen through a
    // pseudo-terminal; the piped run above gets the tab-separated form.
    EXPECT_EQ(shown.exitCode, 0) << testing::PrintToString(shown);
    const QStringList table = shown.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(table.size(), 4) << testing::PrintToString(shown);
    EXPECT_TRUE(table[0].startsWith(QStringLiteral("BATCH  STARTED")));
    // The number is right-aligned under its heading: four blanks and "3" fill the five columns of
    // "BATCH", then two blanks separate the next column.
    EXPECT_TRUE(table[1].startsWith(QStringLiteral("    3  ")));
    EXPECT_EQ(table[1].indexOf(QStringLiteral("2 of 2")), table[0].indexOf(u"WRITTEN"));
    EXPECT_EQ(table[1].indexOf(QStringLiteral("redo of batch 1")), table[0].indexOf(u"WHAT"))
        << testing::PrintToString(shown);

    const QJsonArray json = ParseJson(Cli({QStringLiteral("history"), QStringLiteral("--json")}));
    ASSERT_EQ(json.size(), 3);
    // Index 2 is the oldest entry, batch 1. It was undone and then redone, so "undone" must be
    // false again; index 1 is the undo, whose target is that same batch.
    EXPECT_EQ(json[2].toObject().value(QStringLiteral("undone")).toBool(), false);
    EXPECT_EQ(json[1].toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("undo"));
    EXPECT_EQ(json[1].toObject().value(QStringLiteral("target")).toInt(), 1);
}

// Set, set, undo: the file gets back the first set's items and the CSET chunk that marks them
// as UTF-8, byte for byte, so every reader takes them for UTF-8 again; the undo of the first
// set gives back the file's unmarked list.
TEST_F(CliHistoryTest, UndoGivesBackTheCsetChunkWithTheTags)
{
    // Joins the bytes of the CSET chunk and of the tag list, so a single comparison covers both.
    // An undo that restored the text but forgot the mark would still differ here.
    const auto marks = [this] {
        const std::filesystem::path path = Path(kTagged).toStdU16String();
        return qm::test::CsetBytes(path) + qm::test::InfoListBytes(path);
    };
    // Falls back to an empty object when the tool lists no file: the tag then reads as an empty
    // string and the expectation fails, instead of an index into an empty array ending the test
    // program.
    const auto show = [this] {
        const QJsonArray rows =
            ParseJson(Cli({QStringLiteral("show"), QStringLiteral("--json"), kTagged}));
        return rows.isEmpty() ? QJsonObject() : rows[0].toObject();
    };
    const std::string original = marks();
    EXPECT_EQ(Tag(show(), "encoding"), QStringLiteral("utf-8 (unmarked)"));
    ASSERT_EQ(Cli({QStringLiteral("set"), QStringLiteral("--title"),
                   QStringLiteral("T\u00EBst \u00A9"), kTagged})
                  .exitCode,
              0);
    // Taken between the two saves, as this state, and not the original one, is what the first undo
    // has to reproduce.
    const std::string first = marks();
    ASSERT_EQ(Cli({QStringLiteral("set"), QStringLiteral("--title"), QStringLiteral("Zwei \u00FC"),
                   kTagged})
                  .exitCode,
              0);

    ASSERT_EQ(Cli({QStringLiteral("undo")}).exitCode, 0);
    EXPECT_EQ(marks(), first);
    EXPECT_EQ(Tag(show(), "encoding"), QStringLiteral("utf-8"));
    EXPECT_EQ(Tag(show(), "title"), QStringLiteral("T\u00EBst \u00A9"));
    EXPECT_EQ(ProbeTags(kTagged).value(QStringLiteral("title")).toString(),
              QStringLiteral("T\u00EBst \u00A9"));

    // exiftool decodes by the CSET chunk: without it, it showed "TÃ«st Â©".
    if (const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
        !exiftool.isEmpty()) {
        // Started directly and not through Cli(), since it is another program; the working folder
        // is the test's own, so the bare file name resolves. With -s3 only the value is printed,
        // and trimming drops the line end.
        const RunResult read = RunProgram(
            exiftool, {QStringLiteral("-s3"), QStringLiteral("-Title"), kTagged}, Path({}));
        EXPECT_EQ(read.out.trimmed(), QStringLiteral("T\u00EBst \u00A9"));
    }

    // A second plain undo goes one save further back. The first undo is itself a batch in the
    // history, yet it is not what gets undone here; batch 1 is.
    ASSERT_EQ(Cli({QStringLiteral("undo")}).exitCode, 0);
    EXPECT_EQ(marks(), original);
    EXPECT_EQ(Tag(show(), "encoding"), QStringLiteral("utf-8 (unmarked)"));
}

TEST_F(CliHistoryTest, AnImportIsABatchThatUndoTakesBack)
{
    const QJsonObject tagged = ProbeTags(kTagged);
    const QString media = PacketChecksums(kTagged);
    // The Genre cell is left empty, while the file has a genre. The comparison after the undo
    // takes in all tags, so the genre must be "Drama" again whatever the import made of the empty
    // cell.
    Write(QStringLiteral("tags.csv"), "File,Title,Genre\r\n" + kTagged.toUtf8() + ",Imported,\r\n");
    const RunResult imported = Cli({QStringLiteral("import"), QStringLiteral("tags.csv")});
    ASSERT_EQ(imported.exitCode, 0) << testing::PrintToString(imported);
    EXPECT_EQ(Tag(ProbeTags(kTagged), "title"), QStringLiteral("Imported"));

    const QJsonArray json = ParseJson(Cli({QStringLiteral("history"), QStringLiteral("--json")}));
    // The import leaves a single batch, with a kind of its own, and the plain undo below needs no
    // special option to take it back.
    ASSERT_EQ(json.size(), 1);
    EXPECT_EQ(json[0].toObject().value(QStringLiteral("kind")).toString(),
              QStringLiteral("import"));

    const RunResult undo = Cli({QStringLiteral("undo")});
    EXPECT_EQ(undo.exitCode, 0) << testing::PrintToString(undo);
    EXPECT_EQ(ProbeTags(kTagged), tagged);
    EXPECT_EQ(PacketChecksums(kTagged), media);
}

TEST_F(CliHistoryTest, AFileChangedSinceIsNamedAndLeftAlone)
{
    ASSERT_EQ(SetTitles().exitCode, 0);
    // Another program touches one file after the batch.
    {
        // Only the modification time moves, 60 seconds ahead so that it cannot equal the time left
        // by the save; the content stays the same. A new time alone is therefore enough for the
        // undo to leave the file alone. The block closes the file before the tool runs.
        QFile file(Path(kBraces));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                     QFileDevice::FileModificationTime));
    }
    const QByteArray touched = Bytes(kBraces);
    const RunResult undo = Cli({QStringLiteral("undo")});
    // One file is restored, yet the exit status is 1, so a script learns that the undo was not
    // complete.
    EXPECT_EQ(undo.exitCode, 1) << testing::PrintToString(undo);
    EXPECT_TRUE(undo.err.startsWith(
        QStringLiteral("quillmark-cli: %1: It was changed after the batch wrote it; it is left "
                       "as it is.\n")
            .arg(kBraces)))
        << testing::PrintToString(undo);
    EXPECT_TRUE(
        undo.err.endsWith(QStringLiteral("Undo of batch 1: 1 file restored, 1 left alone.\n")))
        << testing::PrintToString(undo);
    EXPECT_EQ(Bytes(kBraces), touched);
    EXPECT_EQ(Tag(ProbeTags(kTagged), "title"), QStringLiteral("the long road"));
}

TEST_F(CliHistoryTest, NoJournalNoWriteUnlessNoUndoIsGiven)
{
    // A file where the journal folder should be.
    Write(QStringLiteral("data"), "not a folder");
    // Both commands are held to these same bytes, so a write by the first would also show up in
    // the second round.
    const QByteArray before = Bytes(kTagged);
    for (const QStringList &command :
         {QStringList{QStringLiteral("set"), QStringLiteral("--title"), QStringLiteral("x"),
                      kTagged},
          QStringList{QStringLiteral("import"), QStringLiteral("tags.csv")}}) {
        Write(QStringLiteral("tags.csv"), "File,Title\n" + kTagged.toUtf8() + ",x\n");
        const RunResult run = Cli(command);
        EXPECT_EQ(run.exitCode, 1) << testing::PrintToString(run);
        EXPECT_TRUE(run.err.contains(
            QStringLiteral("Nothing was written: the batch could not be undone, as its journal "
                           "cannot be written")))
            << testing::PrintToString(run);
        EXPECT_EQ(Bytes(kTagged), before);
    }
    // With --json each file is named as not reached, with the reason.
    const RunResult json = Cli(L({"set", "--json", "--title", "x", "tagged.avi"}));
    EXPECT_EQ(json.exitCode, 1);
    const QJsonArray files = ParseJson(json);
    ASSERT_EQ(files.size(), 1);
    // Even a run that stops before writing gives one row per file here, and the title is null
    // instead of a value that could be taken for the file's tag.
    EXPECT_EQ(Tag(files[0].toObject(), "outcome"), QStringLiteral("not-reached"));
    EXPECT_TRUE(Tag(files[0].toObject(), "error").startsWith(QStringLiteral("Nothing was written")))
        << json.out.toStdString();
    EXPECT_TRUE(files[0].toObject().value(QStringLiteral("title")).isNull());
    // The journal folder still cannot be made at this point; the option alone turns the refusal
    // into a normal save.
    const RunResult anyway = Cli({QStringLiteral("set"), QStringLiteral("--no-undo"),
                                  QStringLiteral("--title"), QStringLiteral("x"), kTagged});
    EXPECT_EQ(anyway.exitCode, 0) << testing::PrintToString(anyway);
    EXPECT_EQ(Tag(ProbeTags(kTagged), "title"), QStringLiteral("x"));
}

// Three saves build the history: batch 1 writes both files, batch 2 names a missing file and
// writes nothing, batch 3 changes the genre of the braces file. The failed run still uses up
// number 2, which is why the journal damaged below is found under number 3.
TEST_F(CliHistoryTest, UndoPassesOverABatchThatWroteNothingAndStopsAtADamagedJournal)
{
    const QJsonObject tagged = ProbeTags(kTagged);
    ASSERT_EQ(SetTitles().exitCode, 0);
    // A mistyped name: the batch writes nothing.
    EXPECT_EQ(Cli({QStringLiteral("set"), QStringLiteral("--title"), QStringLiteral("y"),
                   QStringLiteral("missing.avi")})
                  .exitCode,
              1);
    const RunResult dry = Cli({QStringLiteral("undo"), QStringLiteral("--dry-run")});
    EXPECT_EQ(dry.exitCode, 0) << testing::PrintToString(dry);
    EXPECT_EQ(dry.err,
              QStringLiteral("Dry run: undo of batch 1 would restore 2 files; nothing written.\n"));
    ASSERT_EQ(
        Cli({QStringLiteral("set"), QStringLiteral("--genre"), QStringLiteral("Jazz"), kBraces})
            .exitCode,
        0);
    // The newest journal gets a flipped byte.
    const QStringList journals =
        QDir(DataFolder() + QStringLiteral("/Quillmark/journal"))
            .entryList({QStringLiteral("batch-000000000003-*.qmj")}, QDir::Files);
    // Later steps use the first match as the damaged journal, so there must be exactly one; the
    // number in the file name is padded to twelve digits.
    ASSERT_EQ(journals.size(), 1);
    const QString newest = DataFolder() + QStringLiteral("/Quillmark/journal/") + journals[0];
    {
        QFile file(newest);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Flipping the lowest bit is sure to change the byte, whatever it was, and leaves the
        // file's length alone, so this is damage and not a cut-off journal.
        bytes[30] = char(bytes[30] ^ 1);
        // Reading everything left the position at the end; without going back, the write would
        // append a second copy.
        file.seek(0);
        file.write(bytes);
    }
    // An unreadable newer journal may cover the same files, so a plain undo stops there and does
    // not fall through to batch 1. The genre from batch 3 must survive.
    const RunResult stopped = Cli({QStringLiteral("undo")});
    EXPECT_EQ(stopped.exitCode, 1) << testing::PrintToString(stopped);
    EXPECT_TRUE(stopped.err.contains(QStringLiteral("Undo stops at a newer journal")) &&
                stopped.err.contains(journals[0]) &&
                stopped.err.contains(QStringLiteral("checksum mismatch")))
        << testing::PrintToString(stopped);
    EXPECT_FALSE(stopped.err.contains(QStringLiteral("restored")));
    EXPECT_EQ(Tag(ProbeTags(kBraces), "genre"), QStringLiteral("Jazz"));

    // By its number, batch 1 is reached past it (batch 2 wrote nothing).
    const RunResult undo = Cli({QStringLiteral("undo"), QStringLiteral("1")});
    EXPECT_EQ(undo.exitCode, 1) << testing::PrintToString(undo); // the damaged one is named
    // The braces file was written again by batch 3, so it no longer matches what batch 1 left and
    // is skipped. The tagged file was last written by batch 1 and gets its old tags back.
    EXPECT_TRUE(undo.err.contains(QStringLiteral("Undo of batch 1: 1 file restored, 1 left alone")))
        << testing::PrintToString(undo);
    EXPECT_EQ(ProbeTags(kTagged), tagged);
}

TEST_F(CliHistoryTest, HistoryCutsALongTemplateToALineAndJsonKeepsIt)
{
    // Far wider than the terminal's 120 columns, so the table has to shorten it.
    const QString title = QString(300, u'T') + QStringLiteral("{C}");
    ASSERT_EQ(Cli({QStringLiteral("set"), QStringLiteral("--title"), title, kTagged}).exitCode, 0);
    const RunResult history = CliInTerminal({QStringLiteral("history")});
    const QStringList lines = history.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << testing::PrintToString(history);
    // The bound leaves a little slack over the 120 columns; the ellipsis as last character shows
    // that text was cut and not merely missing.
    EXPECT_LT(lines[1].size(), 130);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    // Tab-separated lines, for scripts, keep it whole.
    EXPECT_TRUE(Cli({QStringLiteral("history")})
                    .out.endsWith(QStringLiteral("\tTitle=\"%1\"\n").arg(title)));
    const QJsonArray json = ParseJson(Cli({QStringLiteral("history"), QStringLiteral("--json")}));
    EXPECT_EQ(json[0].toObject().value(QStringLiteral("summary")).toString(),
              QStringLiteral("Title=\"%1\"").arg(title));
    EXPECT_EQ(json[0].toObject().value(QStringLiteral("state")).toString(), QStringLiteral("done"));
}

// A batch whose journal lost its last bytes: the table and the JSON name one state, and undo
// takes the batch back by its files' tags; the count is of files the undo changed.
TEST_F(CliHistoryTest, AJournalCutShortIsShownAsSuchAndUndoneByItsFilesTags)
{
    const QJsonObject tagged = ProbeTags(kTagged);
    const QJsonObject braces = ProbeTags(kBraces);
    ASSERT_EQ(SetTitles().exitCode, 0);
    const QDir folder(DataFolder() + QStringLiteral("/Quillmark/journal"));
    const QStringList journals = folder.entryList({QStringLiteral("*.qmj")}, QDir::Files);
    ASSERT_EQ(journals.size(), 1);
    {
        QFile file(folder.filePath(journals[0]));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() - 5)); // inside the end record
    }
    const RunResult history = Cli({QStringLiteral("history")});
    // Losing the tail does not lose the counts: both files are still reported as written, and only
    // the state differs from a complete batch.
    EXPECT_TRUE(history.out.contains(QStringLiteral("\t2\t2\tcut-short\t")))
        << testing::PrintToString(history);
    const QJsonArray json = ParseJson(Cli({QStringLiteral("history"), QStringLiteral("--json")}));
    EXPECT_EQ(json[0].toObject().value(QStringLiteral("state")).toString(),
              QStringLiteral("cut-short"));
    EXPECT_TRUE(json[0].toObject().value(QStringLiteral("cut_short")).toBool());

    // Unlike a journal with a changed byte, which stops a plain undo, one that merely lacks its
    // end can still be undone, and with exit status 0.
    const RunResult undo = Cli({QStringLiteral("undo")});
    EXPECT_EQ(undo.exitCode, 0) << testing::PrintToString(undo);
    EXPECT_EQ(undo.err, QStringLiteral("Undo of batch 1: 2 files restored.\n"));
    EXPECT_EQ(ProbeTags(kTagged), tagged);
    EXPECT_EQ(ProbeTags(kBraces), braces);
}

// The journal keeps the old tags for undo: clearing it deletes them, once the user said so.
TEST_F(CliHistoryTest, ClearDeletesTheJournalsOnlyWhenToldSo)
{
    ASSERT_EQ(SetTitles().exitCode, 0);
    ASSERT_EQ(Cli(L({"set", "--genre", "Jazz", "tagged.avi"})).exitCode, 0);
    const QDir folder(DataFolder() + QStringLiteral("/Quillmark/journal"));
    const auto journals = [&folder] {
        return folder.entryList({QStringLiteral("*.qmj")}, QDir::Files).size();
    };
    // What a cleared value leaves behind: the old title, kept for undo.
    const auto oldTitleKept = [&folder] {
        for (const QString &name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains("the long road")) {
                return true;
            }
        }
        return false;
    };
    ASSERT_EQ(journals(), 2);
    // Guards the later opposite check: if the title were not stored as plain bytes, the search
    // would never find it and its absence after clearing would prove nothing.
    ASSERT_TRUE(oldTitleKept());

    // Standard input is a pipe here, so nobody can be asked; the tool refuses with the status for
    // wrong usage. The count of 2 after the next run shows that neither refusal deleted anything.
    const RunResult piped = Cli(L({"history", "--clear"}));
    EXPECT_EQ(piped.exitCode, 2) << testing::PrintToString(piped);
    EXPECT_TRUE(piped.err.contains(QStringLiteral("give --yes"))) << testing::PrintToString(piped);
    const RunResult no = CliInTerminal(L({"history", "--clear"}), "n\n");
    EXPECT_EQ(no.exitCode, 1) << testing::PrintToString(no);
    EXPECT_TRUE(no.out.contains(QStringLiteral("Delete the undo history of 2 batches? [y/N] ")))
        << testing::PrintToString(no);
    EXPECT_TRUE(no.out.endsWith(QStringLiteral("Nothing was deleted.\n")));
    EXPECT_EQ(journals(), 2);

    const RunResult yes = CliInTerminal(L({"history", "--clear"}), "y\n");
    EXPECT_EQ(yes.exitCode, 0) << testing::PrintToString(yes);
    EXPECT_TRUE(yes.out.endsWith(QStringLiteral("Deleted the undo history of 2 batches.\n")))
        << testing::PrintToString(yes);
    EXPECT_EQ(journals(), 0);
    EXPECT_FALSE(oldTitleKept());
    // The files keep their new tags; what is gone is the means to take them back.
    EXPECT_EQ(Cli(L({"undo"})).err, QStringLiteral("quillmark-cli: There is no save to undo.\n"));

    // --yes deletes without asking; an empty history is said so.
    ASSERT_EQ(SetTitles().exitCode, 0);
    // Clearing left the files as they were, so the save just before sets the same values again. It
    // still counts as a batch, and the message uses the singular for it.
    const RunResult told = Cli(L({"history", "--clear", "--yes"}));
    EXPECT_EQ(told.exitCode, 0) << testing::PrintToString(told);
    EXPECT_EQ(told.err, QStringLiteral("Deleted the undo history of 1 batch.\n"));
    // With nothing to delete there is no question to ask, so this succeeds through a pipe even
    // without --yes.
    const RunResult empty = Cli(L({"history", "--clear"}));
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.err, QStringLiteral("The undo history is empty.\n"));
}

// One command line and its expected outcome. The status is 1 when the command is well formed but
// finds nothing to act on, 2 when the arguments are wrong, and 0 when an empty history is merely
// reported.
struct StatusCase
{
    // Becomes part of the test's name, so it has to be unique among the cases and made of letters,
    // digits or underscores.
    const char *name;
    QStringList arguments;
    int exitCode;
    // Only the beginning of stderr, as UTF-8; whatever follows it, such as a hint, is not
    // compared.
    const char *err;

    // GoogleTest finds this by argument-dependent lookup and shows the short name in place of a
    // dump of the object's bytes.
    friend void PrintTo(const StatusCase &c, std::ostream *os) { *os << c.name; }
};

class CliHistoryStatusTest : public CliTest, public testing::WithParamInterface<StatusCase>
{};

TEST_P(CliHistoryStatusTest, NothingToDoOrBadArgumentsChangeNothing)
{
    const QByteArray before = Bytes(kTagged);
    const RunResult run = Cli(GetParam().arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << testing::PrintToString(run);
    EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(GetParam().err)))
        << testing::PrintToString(run);
    // Holds for all cases, the valid ones included: none of these commands may alter a media file.
    EXPECT_EQ(Bytes(kTagged), before);
}

// The two undo cases with a number differ in kind: 7 is a proper number that this empty history
// lacks, giving 1, while 0 cannot be a batch at all, as numbering starts at 1, giving 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliHistoryStatusTest,
    testing::Values(
        StatusCase{"NothingToUndo",
                   {QStringLiteral("undo")},
                   1,
                   "quillmark-cli: There is no save to undo."},
        StatusCase{"NothingToRedo",
                   {QStringLiteral("redo")},
                   1,
                   "quillmark-cli: There is no undo to redo."},
        StatusCase{"UnknownBatch",
                   {QStringLiteral("undo"), QStringLiteral("7")},
                   1,
                   "quillmark-cli: There is no batch 7 in the history."},
        StatusCase{"BadBatch",
                   {QStringLiteral("undo"), QStringLiteral("0")},
                   2,
                   "quillmark-cli: undo '0': give a batch number"},
        StatusCase{"RedoTakesNoBatch",
                   {QStringLiteral("redo"), QStringLiteral("1")},
                   2,
                   "quillmark-cli: redo takes no file arguments."},
        StatusCase{"HistoryHasNoDryRun",
                   {QStringLiteral("history"), QStringLiteral("--dry-run")},
                   2,
                   "quillmark-cli: unknown option '--dry-run' for history."},
        StatusCase{"EmptyHistory", {QStringLiteral("history")}, 0, "No batch has been saved yet."},
        StatusCase{"YesWithoutClear",
                   {QStringLiteral("history"), QStringLiteral("--yes")},
                   2,
                   "quillmark-cli: --yes goes with --clear."},
        StatusCase{"ClearPrintsNoJson",
                   {QStringLiteral("history"), QStringLiteral("--clear"), QStringLiteral("--json")},
                   2,
                   "quillmark-cli: give --clear or --json, not both."}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace qm::cli::test
