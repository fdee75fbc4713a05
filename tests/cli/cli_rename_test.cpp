// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli rename and set --from-name, end to end on clips ffmpeg writes: names from
// tags and tags from names, never a file replaced, and both taken back by undo.
#include "tests/cli/cli_fixture.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace qm::cli::test {
namespace {

// What "{Author} - {Title}" makes of the tagged clip (Ann, "the long road") and of a clip remuxed
// with Bo and "Night". The extension is not part of the template; it is kept from the old name.
const QString kAnn = QStringLiteral("Ann - the long road.avi");
const QString kBo = QStringLiteral("Bo - Night.avi");

// Adds to the common fixture a way to get a second clip with other tags, so that one template can
// give different names or, on purpose, the same one.
class CliRenameTest : public CliTest
{
protected:
    /// A copy of the tagged clip that ffmpeg writes with its own Title and Author.
    void Remux(const QString &name, const QString &title, const QString &artist) const
    {
        // "-map 0" with "-c copy" takes every stream over without encoding it again, and "-f avi"
        // sets the container whatever the name is. ffmpeg's key "artist" is what the templates
        // call Author.
        const RunResult made = RunProgram(
            kFfmpeg,
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), kTagged,
             QStringLiteral("-map"), QStringLiteral("0"), QStringLiteral("-c"),
             QStringLiteral("copy"), QStringLiteral("-metadata"), QStringLiteral("title=") + title,
             QStringLiteral("-metadata"), QStringLiteral("artist=") + artist, QStringLiteral("-f"),
             QStringLiteral("avi"), name},
            m_dir.path());
        // A fatal assertion returns from the function it stands in, which is why this helper
        // returns void; it ends Remux() and not the test that called it.
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    }

    bool Exists(const QString &name) const { return QFileInfo::exists(Path(name)); }
};

// The steps build on one another: the rename writes batch 1, the dry run of undo must leave that
// batch to be undone, the real undo uses it, and redo applies it again. Moving a step changes what
// the later ones find.
TEST_F(CliRenameTest, RenamesFromTagsAndUndoRedoTakeItBackAndForth)
{
    Remux(QStringLiteral("b.avi"), QStringLiteral("Night"), QStringLiteral("Bo"));
    // Tags, checksums and bytes are taken before the rename, because afterwards the old names no
    // longer exist.
    const QJsonObject tagsA = ProbeTags(kTagged);
    const QJsonObject tagsB = ProbeTags(QStringLiteral("b.avi"));
    const QString mediaA = PacketChecksums(kTagged);
    const QByteArray bytesA = Bytes(kTagged);
    const QByteArray bytesB = Bytes(QStringLiteral("b.avi"));

    const RunResult renamed =
        Cli(L({"rename", "--to", "{Author} - {Title}", "tagged.avi", "b.avi"}));
    EXPECT_EQ(renamed.exitCode, 0) << testing::PrintToString(renamed);
    // Standard output carries only the table, with a header and tab-separated columns in the order
    // of the arguments. The count goes to standard error, so a program reading the table does not
    // meet it.
    EXPECT_EQ(renamed.out,
              QStringLiteral("file\tnew_name\ntagged.avi\t%1\nb.avi\t%2\n").arg(kAnn, kBo));
    EXPECT_EQ(renamed.err, QStringLiteral("2 files renamed.\n"));
    EXPECT_FALSE(Exists(kTagged));
    EXPECT_FALSE(Exists(QStringLiteral("b.avi")));
    // Another reader finds the same tags and media under the new name; not a byte changed.
    EXPECT_EQ(ProbeTags(kAnn), tagsA);
    EXPECT_EQ(ProbeTags(kBo), tagsB);
    EXPECT_EQ(PacketChecksums(kAnn), mediaA);
    EXPECT_EQ(Bytes(kAnn), bytesA);
    EXPECT_EQ(Bytes(kBo), bytesB);

    const RunResult history = Cli(L({"history", "--json"}));
    const QJsonArray batches = ParseJson(history);
    // Fatal, because the first batch is read right below. Two files renamed in one run must make
    // one batch, not two.
    ASSERT_EQ(batches.size(), 1) << testing::PrintToString(history);
    EXPECT_EQ(Tag(batches[0].toObject(), "kind"), QStringLiteral("rename"));
    // The summary holds the command and its template with quotes, without the file names.
    EXPECT_EQ(Tag(batches[0].toObject(), "summary"),
              QStringLiteral("rename --to \"{Author} - {Title}\""));

    // The table now runs the other way: the present name comes first and the name to return to
    // second.
    const RunResult dryUndo = Cli(L({"undo", "--dry-run"}));
    EXPECT_EQ(dryUndo.exitCode, 0) << testing::PrintToString(dryUndo);
    EXPECT_EQ(dryUndo.out,
              QStringLiteral("file\tnew_name\n%1\ttagged.avi\n%2\tb.avi\n").arg(kAnn, kBo));
    EXPECT_EQ(dryUndo.err, QStringLiteral("Dry run: undo of batch 1 would rename 2 files back; "
                                          "nothing renamed.\n"));
    // Had the dry run used up or carried out the batch, this check or the undo below, which must
    // still report batch 1 with 2 files, would fail.
    EXPECT_TRUE(Exists(kAnn));

    const RunResult undo = Cli(L({"undo"}));
    EXPECT_EQ(undo.exitCode, 0) << testing::PrintToString(undo);
    EXPECT_EQ(undo.err, QStringLiteral("Undo of batch 1: 2 files renamed back.\n"));
    EXPECT_EQ(Bytes(kTagged), bytesA);
    EXPECT_EQ(Bytes(QStringLiteral("b.avi")), bytesB);
    EXPECT_FALSE(Exists(kAnn));
    EXPECT_FALSE(Exists(kBo));

    // Redo reports the same number, batch 1, so going back and forth is shown as one batch.
    const RunResult redo = Cli(L({"redo"}));
    EXPECT_EQ(redo.exitCode, 0) << testing::PrintToString(redo);
    EXPECT_EQ(redo.err, QStringLiteral("Redo of batch 1: 2 files renamed again.\n"));
    EXPECT_EQ(Bytes(kAnn), bytesA);
    EXPECT_EQ(Bytes(kBo), bytesB);
    EXPECT_FALSE(Exists(kTagged));
}

// One file exists and one does not, so the exit code is 1 although the preview of the first
// succeeds; a missing file does not stop the others.
TEST_F(CliRenameTest, DryRunJsonNamesEveryFileAndRenamesNothing)
{
    const RunResult dry = Cli(L({"rename", "--to", "{C} {Author}", "--counter-digits", "3",
                                 "--dry-run", "--json", "tagged.avi", "missing.avi"}));
    EXPECT_EQ(dry.exitCode, 1) << testing::PrintToString(dry);
    const QJsonArray rows = ParseJson(dry);
    ASSERT_EQ(rows.size(), 2) << testing::PrintToString(dry);
    const QJsonObject found = rows[0].toObject();
    // JSON gives the full path, whereas the plain table in the test above shows the name as it was
    // typed.
    EXPECT_EQ(found.value(QLatin1StringView("file")).toString(), Path(kTagged));
    // With --counter-digits 3 the first counter value, 1, is padded to "001".
    EXPECT_EQ(Tag(found, "new_name"), QStringLiteral("001 Ann.avi"));
    EXPECT_FALSE(found.contains(QLatin1StringView("outcome")));
    EXPECT_FALSE(found.contains(QLatin1StringView("error")));
    const QJsonObject missing = rows[1].toObject();
    // The key must be there with a null value. A missing key would give an undefined value, for
    // which isNull() is false.
    EXPECT_TRUE(missing.value(QLatin1StringView("new_name")).isNull());
    EXPECT_FALSE(Tag(missing, "error").isEmpty());
    // Only the end is compared, since messages may come before the count on standard error. The
    // count covers the one file that could be previewed.
    EXPECT_TRUE(dry.err.endsWith(QStringLiteral("Dry run: 1 file previewed, nothing renamed.\n")))
        << testing::PrintToString(dry);
    EXPECT_TRUE(Exists(kTagged));
    EXPECT_FALSE(Exists(QStringLiteral("001 Ann.avi")));

    // On a terminal: one "old → new" line per file.
    const RunResult shown =
        CliInTerminal(L({"rename", "--to", "{Author}", "--dry-run", "tagged.avi"}));
    EXPECT_EQ(shown.exitCode, 0) << testing::PrintToString(shown);
    EXPECT_TRUE(shown.out.startsWith(QStringLiteral("tagged.avi \u2192 Ann.avi\n")))
        << testing::PrintToString(shown);
    EXPECT_TRUE(Exists(kTagged));
}

TEST_F(CliRenameTest, NoUndoRenamesListedFilesInTheirFolderWithoutAJournal)
{
    // The clip is moved into a subfolder so that the list's folder and the folder of the run
    // differ; otherwise a name resolved against the wrong one would go unnoticed.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::rename(Path(kTagged), Path(QStringLiteral("sub/clip.avi"))));
    // The entry is just "clip.avi", which exists only next to the list, so it has to be looked up
    // from the list's own folder.
    Write(QStringLiteral("sub/list.txt"), "clip.avi\n");

    const RunResult run = Cli(L({"rename", "--no-undo", "--to", "{Title}", "sub/list.txt"}));
    EXPECT_EQ(run.exitCode, 0) << testing::PrintToString(run);
    EXPECT_TRUE(Exists(QStringLiteral("sub/the long road.avi")));
    EXPECT_FALSE(Exists(QStringLiteral("sub/clip.avi")));
    // The new name must appear beside the old one and not in the folder above it.
    EXPECT_FALSE(Exists(QStringLiteral("the long road.avi")));
    const RunResult history = Cli(L({"history", "--json"}));
    // With --no-undo the rename is not recorded, so history gives an empty array.
    EXPECT_TRUE(ParseJson(history).isEmpty()) << testing::PrintToString(history);
}

TEST_F(CliRenameTest, NeverReplacesAFileAndNamesEveryRefusal)
{
    // An existing file holds the new name of tagged.avi; copy.avi and twin.avi (the same tags)
    // would both become "Bo - Night.avi".
    ASSERT_TRUE(QFile::copy(Path(kBraces), Path(kAnn)));
    // Both clips carry Bo and "Night", and no file has the resulting name yet. The clash is
    // between the two sources, unlike that of tagged.avi, whose new name is already on disk.
    Remux(QStringLiteral("copy.avi"), QStringLiteral("Night"), QStringLiteral("Bo"));
    ASSERT_TRUE(QFile::copy(Path(QStringLiteral("copy.avi")), Path(QStringLiteral("twin.avi"))));
    const QByteArray taken = Bytes(kAnn);

    // All three fail: neither copy.avi nor twin.avi is preferred for the name they share.
    const RunResult run = Cli(L(
        {"rename", "--json", "--to", "{Author} - {Title}", "tagged.avi", "copy.avi", "twin.avi"}));
    EXPECT_EQ(run.exitCode, 1) << testing::PrintToString(run);
    const QJsonArray rows = ParseJson(run);
    ASSERT_EQ(rows.size(), 3) << testing::PrintToString(run);
    for (const QJsonValue &row : rows) {
        EXPECT_EQ(Tag(row.toObject(), "outcome"), QStringLiteral("failed"));
        EXPECT_FALSE(Tag(row.toObject(), "error").isEmpty());
    }
    // Each refused file is named in a message of its own and is still there under its old name.
    for (const char *name : {"tagged.avi", "copy.avi", "twin.avi"}) {
        EXPECT_TRUE(
            run.err.contains(QStringLiteral("quillmark-cli: %1: ").arg(QLatin1StringView(name))))
            << name << "\n"
            << testing::PrintToString(run);
        EXPECT_TRUE(Exists(QLatin1StringView(name))) << name;
    }
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("0 files renamed, 3 failed.\n")));
    // The file that held the name keeps its bytes, and the shared name was not created for either
    // clip.
    EXPECT_EQ(Bytes(kAnn), taken);
    EXPECT_FALSE(Exists(kBo));
}

// Each row is refused before any file is touched. Templates with a slash or a backslash are
// refused for new names; "{Author}{Title}" is refused for reading names, having no text between
// the two to part them; and a field filled by --from-name cannot also have a template or a case
// change.
TEST_F(CliRenameTest, UsageErrorsChangeNothing)
{
    const QByteArray before = Bytes(kTagged);
    const struct
    {
        QStringList arguments;
        // Only the start of the message, after the program's name; the rest of its wording is
        // free.
        const char *error;
    } cases[] = {
        {L({"rename", "--to", "{Author}/{Title}", "tagged.avi"}), "--to '{Author}/{Title}': "},
        {L({"rename", "--to", "..\\{Title}", "tagged.avi"}), "--to '..\\{Title}': "},
        {L({"rename", "tagged.avi"}), "rename needs the template of the new names"},
        {L({"rename", "--to", "{Title}", "--title", "x", "tagged.avi"}),
         "unknown option '--title' for rename."},
        {L({"set", "--from-name", "{Author} - {Title}", "--title", "x", "tagged.avi"}),
         "--from-name '{Author} - {Title}' fills Title, which --title sets too"},
        {L({"set", "--from-name", "{Author}{Title}", "tagged.avi"}),
         "--from-name '{Author}{Title}': "},
        {L({"set", "--from-name", "{Title}", "--case", "upper", "--apply-to", "title",
            "tagged.avi"}),
         "--case and --search act on templates; Title comes from --from-name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const RunResult run = Cli(c.arguments);
        // Exit code 2 marks a usage error, as against 1 when single files fail.
        EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(run);
        EXPECT_TRUE(
            run.err.startsWith(QStringLiteral("quillmark-cli: ") + QString::fromUtf8(c.error)))
            << testing::PrintToString(run);
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_EQ(Bytes(kTagged), before);
    EXPECT_FALSE(QFileInfo::exists(DataFolder())) << "no batch was journaled";
}

// One name fits "{Author} - {Title}" and one does not, so a single run shows both that a match is
// written and that a mismatch is refused without holding up the other file.
TEST_F(CliRenameTest, SetFromNameFillsMatchingFilesAndUndoTakesItBack)
{
    // The accented letters have to survive the way from the file name through the pattern into the
    // tags.
    const QString first = QStringLiteral("Zo\u00EB - Premi\u00E8re prise.avi");
    const QString other = QStringLiteral("no dash here.avi");
    ASSERT_TRUE(QFile::copy(Path(kTagged), Path(first)));
    ASSERT_TRUE(QFile::copy(Path(kTagged), Path(other)));
    const QJsonObject before = ProbeTags(first);
    const QByteArray otherBytes = Bytes(other);
    // set rewrites the file, so its bytes may change; the packet checksums are what has to stay
    // equal.
    const QString media = PacketChecksums(first);

    const RunResult set = Cli({QStringLiteral("set"), QStringLiteral("--from-name"),
                               QStringLiteral("{Author} - {Title}"), first, other});
    // The second name has no " - " in it, so that file fails and the run ends with 1, though the
    // first was written.
    EXPECT_EQ(set.exitCode, 1) << testing::PrintToString(set);
    EXPECT_TRUE(set.err.contains(QStringLiteral("quillmark-cli: %1: ").arg(other)))
        << testing::PrintToString(set);
    EXPECT_TRUE(set.err.endsWith(QStringLiteral("1 file written, 1 failed.\n")));
    const QJsonObject after = ProbeTags(first);
    EXPECT_EQ(Tag(after, "artist"), QStringLiteral("Zo\u00EB"));
    EXPECT_EQ(Tag(after, "title"), QStringLiteral("Premi\u00E8re prise"));
    // A second reader is asked only where exiftool is installed; without it the ffmpeg-side checks
    // above stand alone.
    if (const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
        !exiftool.isEmpty()) {
        // "-s3" prints the bare value without a tag name, so the trimmed output is the title
        // itself.
        const RunResult read = RunProgram(
            exiftool, {QStringLiteral("-s3"), QStringLiteral("-Title"), first}, m_dir.path());
        EXPECT_EQ(read.out.trimmed(), QStringLiteral("Premi\u00E8re prise"));
    }
    // The fields the pattern does not name keep their values.
    for (const char *kept : {"copyright", "comment", "genre"}) {
        EXPECT_EQ(Tag(after, kept), Tag(before, kept)) << kept;
    }
    EXPECT_EQ(PacketChecksums(first), media);
    // The refused file must not be rewritten at all, so here the bytes are compared.
    EXPECT_EQ(Bytes(other), otherBytes);

    const RunResult history = Cli(L({"history", "--json"}));
    const QJsonArray batches = ParseJson(history);
    // The run makes one batch even though one of its files failed.
    ASSERT_EQ(batches.size(), 1) << testing::PrintToString(history);
    EXPECT_EQ(Tag(batches[0].toObject(), "summary"),
              QStringLiteral("from name: \"{Author} - {Title}\""));

    const RunResult undo = Cli(L({"undo"}));
    EXPECT_EQ(undo.exitCode, 0) << testing::PrintToString(undo);
    // Only the file that was written counts: one is restored, not two.
    EXPECT_EQ(undo.err, QStringLiteral("Undo of batch 1: 1 file restored.\n"));
    // Undo is judged by the tags and the media, not by the bytes as in the rename test.
    EXPECT_EQ(ProbeTags(first), before);
    EXPECT_EQ(PacketChecksums(first), media);
}

} // namespace
} // namespace qm::cli::test
