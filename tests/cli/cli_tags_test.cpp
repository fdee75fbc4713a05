// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli show and set on real files: output forms, writes, failures, lists, text.
#include "tests/cli/cli_fixture.h"
#include "tests/support/avi_builder.h"

#include <filesystem>
#include <fstream>

namespace qm::cli::test {
namespace {

// Runs show and set on real files in the fixture's folder and checks exit codes, both streams and
// the tags left behind. Most tests write with set and read back through show, ffprobe or both, so
// that a fault shared by the program's reader and writer can still be noticed. Tab-separated
// output escapes control characters, while JSON must give the exact value back. In a batch one
// failing file turns the exit code to 1, yet the others are processed, and templates count by
// position in the batch.
TEST_F(CliTest, ShowJsonGivesEveryFileWithItsSixTags)
{
    const RunResult run = Cli({QStringLiteral("show"), QStringLiteral("--json"), kTagged, kBraces});
    ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run);
    EXPECT_TRUE(run.err.isEmpty());
    const QJsonArray files = ParseJson(run);
    ASSERT_EQ(files.size(), 2);

    const QJsonObject tagged = files[0].toObject();
    // The JSON form gives the full native path although a bare name was passed; the tab-separated
    // form keeps the name as given.
    EXPECT_EQ(Tag(tagged, "file"), QDir::toNativeSeparators(Path(kTagged)));
    EXPECT_EQ(Tag(tagged, "title"), QStringLiteral("the long road"));
    EXPECT_EQ(Tag(tagged, "author"), QStringLiteral("Ann"));
    EXPECT_EQ(Tag(tagged, "copyright"), QStringLiteral("© 2020"));
    EXPECT_EQ(Tag(tagged, "comment"), QStringLiteral("first cut"));
    EXPECT_EQ(Tag(tagged, "category"), QStringLiteral("Movie"));
    EXPECT_EQ(Tag(tagged, "genre"), QStringLiteral("Drama"));
    EXPECT_FALSE(tagged.contains(QLatin1StringView("error")));

    const QJsonObject braces = files[1].toObject();
    EXPECT_EQ(Tag(braces, "file"), QDir::toNativeSeparators(Path(kBraces)));
    for (const char *key : {"title", "author", "copyright", "comment", "category", "genre"}) {
        // An empty tag in a readable file is an empty string. The type is checked as well as the
        // value, because null is what a file that could not be read gets.
        EXPECT_TRUE(braces.value(QLatin1StringView(key)).isString()) << key;
        EXPECT_EQ(Tag(braces, key), QString()) << key;
    }
}

// Mixes a missing, an unreadable and a good file, then repeats part of it without --json, since
// the two forms treat failed files differently.
TEST_F(CliTest, ShowNamesMissingAndUnreadableFilesAndShowsTheRest)
{
    Write(QStringLiteral("notes.avi"), "just some text, not a video\n");
    const RunResult run = Cli(L({"show", "--json", "missing.avi", "notes.avi", "tagged.avi"}));
    EXPECT_EQ(run.exitCode, 1) << ::testing::PrintToString(run);
    EXPECT_TRUE(
        run.err.contains(QLatin1StringView("quillmark-cli: Cannot find file missing.avi\n")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1StringView("quillmark-cli: notes.avi: ")))
        << run.err.toStdString();

    // Every file in the order given: a missing one with its error as an unreadable one.
    const QJsonArray files = ParseJson(run);
    // The failed files keep their places, so a caller can match entries to arguments by index.
    ASSERT_EQ(files.size(), 3);
    const QJsonObject missing = files[0].toObject();
    EXPECT_EQ(Tag(missing, "file"), QDir::toNativeSeparators(Path(QStringLiteral("missing.avi"))));
    EXPECT_EQ(Tag(missing, "error"), QStringLiteral("Cannot find file missing.avi"));
    const QJsonObject notes = files[1].toObject();
    EXPECT_EQ(Tag(notes, "file"), QDir::toNativeSeparators(Path(QStringLiteral("notes.avi"))));
    EXPECT_FALSE(Tag(notes, "error").isEmpty());
    for (const QJsonObject &failed : {missing, notes}) {
        // Null says that the tag is unknown, where an empty string would claim that the file was
        // read and has none.
        EXPECT_TRUE(failed.value(QLatin1StringView("title")).isNull());
        EXPECT_TRUE(failed.value(QLatin1StringView("genre")).isNull());
    }
    EXPECT_EQ(Tag(files[2].toObject(), "title"), QStringLiteral("the long road"));
    EXPECT_FALSE(files[2].toObject().contains(QLatin1StringView("outcome")));

    // Without --json the unreadable file is only named on stderr.
    const RunResult table = Cli(L({"show", "notes.avi", "tagged.avi"}));
    EXPECT_EQ(table.exitCode, 1);
    // The whole output is compared, so a row for notes.avi, even an empty one, would fail.
    EXPECT_EQ(table.out, QStringLiteral("file\ttitle\tauthor\tcopyright\tcomment\tcategory\tgenre\n"
                                        "tagged.avi\tthe long road\tAnn\t© 2020\tfirst cut\t"
                                        "Movie\tDrama\n"));
}

TEST_F(CliTest, DryRunPreviewsTemplatesAndLeavesFilesByteIdentical)
{
    const QByteArray taggedBefore = Bytes(kTagged);
    const QByteArray bracesBefore = Bytes(kBraces);
    // Both output forms run from this one list, so they preview the same change. The empty
    // argument after --comment clears that field, and the counter options give 5, 15 and so on,
    // padded to three digits.
    const QStringList arguments = {
        QStringLiteral("set"),
        QStringLiteral("--title"),
        QStringLiteral("{C} - {F}"),
        QStringLiteral("--author=by {N}"),
        QStringLiteral("--comment"),
        QStringLiteral(""),
        QStringLiteral("--counter-from"),
        QStringLiteral("5"),
        QStringLiteral("--counter-step"),
        QStringLiteral("10"),
        QStringLiteral("--counter-digits"),
        QStringLiteral("3"),
        QStringLiteral("--case"),
        QStringLiteral("upper"),
        QStringLiteral("--dry-run"),
        kTagged,
        kBraces,
    };

    const RunResult json = Cli(arguments + QStringList{QStringLiteral("--json")});
    ASSERT_EQ(json.exitCode, 0) << ::testing::PrintToString(json);
    EXPECT_EQ(json.err, QStringLiteral("Dry run: 2 files previewed, nothing written.\n"));
    const QJsonArray files = ParseJson(json);
    ASSERT_EQ(files.size(), 2);
    const QJsonObject tagged = files[0].toObject();
    // Case change acts on the fields given; the others keep their old values exactly.
    EXPECT_EQ(Tag(tagged, "title"), QStringLiteral("005 - TAGGED"));
    // The template "by {N}" is filled with the old author first and the case change acts on the
    // result, so the fixed word is in capitals too.
    EXPECT_EQ(Tag(tagged, "author"), QStringLiteral("BY ANN"));
    EXPECT_EQ(Tag(tagged, "comment"), QString());
    EXPECT_EQ(Tag(tagged, "copyright"), QStringLiteral("© 2020"));
    EXPECT_EQ(Tag(tagged, "category"), QStringLiteral("Movie"));
    EXPECT_EQ(Tag(tagged, "genre"), QStringLiteral("Drama"));
    const QJsonObject braces = files[1].toObject();
    // The second position counts 5 + 10 = 15. Braces in a file name come out of {F} as square
    // brackets.
    EXPECT_EQ(Tag(braces, "title"), QStringLiteral("015 - ROAD TRIP [2]"));
    // The old author is empty, so {N} adds nothing, and the space before it is kept.
    EXPECT_EQ(Tag(braces, "author"), QStringLiteral("BY "));

    const RunResult tsv = Cli(arguments);
    ASSERT_EQ(tsv.exitCode, 0) << ::testing::PrintToString(tsv);
    // The cleared comment still has its place between two tabs; without it the later columns would
    // shift.
    EXPECT_EQ(tsv.out, QStringLiteral("file\ttitle\tauthor\tcopyright\tcomment\tcategory\tgenre\n"
                                      "tagged.avi\t005 - TAGGED\tBY ANN\t© 2020\t\tMovie\tDrama\n"
                                      "Road trip {2}.avi\t015 - ROAD TRIP [2]\tBY \t\t\t\t\n"));

    EXPECT_EQ(Bytes(kTagged), taggedBefore);
    EXPECT_EQ(Bytes(kBraces), bracesBefore);
}

// Two files with different old values are written in one run and then read by the program and by
// ffprobe, to tell a changed field, a cleared field and an untouched one apart.
TEST_F(CliTest, SetWritesTagsKeepsOtherFieldsAndMediaData)
{
    // The checksums must be taken before set runs; equal values afterwards show that the rewrite
    // kept every packet.
    const QString taggedPackets = PacketChecksums(kTagged);
    const QString bracesPackets = PacketChecksums(kBraces);

    const RunResult run =
        Cli({QStringLiteral("set"), QStringLiteral("--title"), QStringLiteral("Part {C}: {N}"),
             QStringLiteral("--genre"), QStringLiteral("Travel"), QStringLiteral("--comment"),
             QStringLiteral(""), kTagged, kBraces});
    ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run);
    // Stdout stays empty after a write, and the summary goes to stderr, so output meant for
    // another program is not mixed with it.
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err, QStringLiteral("2 files written.\n"));

    const QJsonArray files =
        ParseJson(Cli(L({"show", "--json", "tagged.avi", "Road trip {2}.avi"})));
    ASSERT_EQ(files.size(), 2);
    const QJsonObject tagged = files[0].toObject();
    EXPECT_EQ(Tag(tagged, "title"), QStringLiteral("Part 1: the long road"));
    EXPECT_EQ(Tag(tagged, "author"), QStringLiteral("Ann"));
    EXPECT_EQ(Tag(tagged, "copyright"), QStringLiteral("© 2020"));
    EXPECT_EQ(Tag(tagged, "comment"), QString());
    EXPECT_EQ(Tag(tagged, "category"), QStringLiteral("Movie"));
    EXPECT_EQ(Tag(tagged, "genre"), QStringLiteral("Travel"));
    // This file had no title, so {N} is empty and the template ends in its own space.
    EXPECT_EQ(Tag(files[1].toObject(), "title"), QStringLiteral("Part 2: "));
    EXPECT_EQ(Tag(files[1].toObject(), "genre"), QStringLiteral("Travel"));

    // An independent reader sees the same, and the encoder's own tag is kept.
    const QJsonObject probed = ProbeTags(kTagged);
    EXPECT_EQ(Tag(probed, "title"), QStringLiteral("Part 1: the long road"));
    EXPECT_EQ(Tag(probed, "artist"), QStringLiteral("Ann"));
    EXPECT_EQ(Tag(probed, "genre"), QStringLiteral("Travel"));
    EXPECT_EQ(Tag(probed, "subject"), QStringLiteral("Movie"));
    // Clearing a field removes the tag instead of leaving an empty one, which show alone could not
    // tell apart.
    EXPECT_FALSE(probed.contains(QLatin1StringView("comment")));
    EXPECT_TRUE(probed.contains(QLatin1StringView("software")));

    EXPECT_EQ(PacketChecksums(kTagged), taggedPackets);
    EXPECT_EQ(PacketChecksums(kBraces), bracesPackets);

    // The desktop program's settings and history lists are left alone.
    EXPECT_FALSE(QDir(ConfigFolder()).exists());
}

// No field gets a new template here. The changes work on what the files already hold, in the
// fields that --apply-to lists.
TEST_F(CliTest, CaseAndSearchActOnOldValuesOfTheNamedFields)
{
    const RunResult run = Cli(L({"set", "--case", "words", "--search", "Road", "--replace", "Trail",
                                 "--apply-to", "title,copyright", "tagged.avi"}));
    ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run);
    const QJsonObject tagged = ParseJson(Cli(L({"show", "--json", "tagged.avi"})))[0].toObject();
    EXPECT_EQ(Tag(tagged, "title"), QStringLiteral("The Long Trail"));
    EXPECT_EQ(Tag(tagged, "copyright"), QStringLiteral("© 2020"));
    EXPECT_EQ(Tag(tagged, "author"), QStringLiteral("Ann"));
}

TEST_F(CliTest, ReadOnlyFileFailsAndTheOthersAreWritten)
{
    const QString readOnly = QStringLiteral("locked.avi");
    ASSERT_TRUE(QFile::copy(Path(kTagged), Path(readOnly)));
    // Without write permission for its owner the copy can be read but not written, so it fails at
    // the write and not at the reading.
    ASSERT_TRUE(QFile::setPermissions(Path(readOnly), QFile::ReadOwner | QFile::ReadGroup));
    const QByteArray lockedBefore = Bytes(readOnly);

    // The read-only file stands in the middle, which lets the third file show both that the batch
    // goes on and which number it gets.
    const RunResult run = Cli({QStringLiteral("set"), QStringLiteral("--title"),
                               QStringLiteral("New {C}"), kTagged, readOnly, kBraces});
    EXPECT_EQ(run.exitCode, 1) << ::testing::PrintToString(run);
    EXPECT_TRUE(run.err.contains(QStringLiteral("quillmark-cli: locked.avi: ")))
        << run.err.toStdString();
    // The count is the last thing printed, after the messages about single files.
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("2 files written, 1 failed.\n")))
        << run.err.toStdString();
    EXPECT_EQ(Bytes(readOnly), lockedBefore);

    const QJsonArray files = ParseJson(
        Cli({QStringLiteral("show"), QStringLiteral("--json"), kTagged, readOnly, kBraces}));
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(Tag(files[0].toObject(), "title"), QStringLiteral("New 1"));
    EXPECT_EQ(Tag(files[1].toObject(), "title"), QStringLiteral("the long road"));
    // The counter counts positions in the batch, the failed file included.
    EXPECT_EQ(Tag(files[2].toObject(), "title"), QStringLiteral("New 3"));
}

// A list may sit in another folder than the files it names. Relative names start from the list's
// folder, absolute ones stand as they are, and the list itself may be missing.
TEST_F(CliTest, ListFilesNameFilesRelativeToTheirFolder)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("lists/clips")));
    ASSERT_TRUE(QFile::copy(Path(kTagged), Path(QStringLiteral("lists/clips/c.avi"))));
    // The list mixes both kinds of line end and has a blank line, which must not count as a file.
    // From lists, "../" reaches the file in the test's folder; two names lead to nothing, one of
    // them with an escape character in it.
    Write(QStringLiteral("lists/batch.txt"),
          "clips/c.avi\r\n../Road trip {2}.avi\n\nclips/gone.avi\nesc\x1b[2J.avi\n" +
              Path(kTagged).toUtf8() + "\n");

    const RunResult run = Cli(L({"set", "--title", "{F}", "lists/batch.txt", "nolist.txt"}));
    EXPECT_EQ(run.exitCode, 1) << ::testing::PrintToString(run);
    // A missing name from a list is reported by its full path, because the bare line would not
    // tell which folder was searched.
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("quillmark-cli: Cannot find file ") +
                         QDir::toNativeSeparators(Path(QStringLiteral("lists/clips/gone.avi")))))
        << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("quillmark-cli: Cannot open list of files nolist.txt\n")))
        << run.err.toStdString();
    // A name from a list is shown with its control characters escaped.
    EXPECT_TRUE(run.err.contains(QStringLiteral("esc\\x1B[2J.avi\n"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QChar(0x1b)));
    // Written are c.avi, the file with braces and tagged.avi. The three failures are gone.avi, the
    // name with the escape character and the list that could not be opened.
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("3 files written, 3 failed.\n")))
        << run.err.toStdString();

    const RunResult shown =
        Cli(L({"show", "lists/clips/c.avi", "Road trip {2}.avi", "tagged.avi"}));
    EXPECT_EQ(shown.exitCode, 0);
    const QStringList lines = shown.out.split(u'\n', Qt::SkipEmptyParts);
    // The header and three files. The title column must hold the base name, which is what {F}
    // wrote.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith(QDir::toNativeSeparators(QStringLiteral("lists/clips/c.avi")) +
                                    QStringLiteral("\tc\t")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Road trip {2}.avi\tRoad trip [2]\t")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("tagged.avi\ttagged\t")));
}

// Whether a name in capitals is a video or a list cannot be told from its extension here: both
// files end in .AVI and have to be treated differently.
TEST_F(CliTest, UpperCaseAviFilesAreVideosAndTextListsStayLists)
{
    // As a camera names them: an AVI file whose extension is in upper case.
    ASSERT_TRUE(QFile::copy(Path(kTagged), Path(QStringLiteral("MVI_0001.AVI"))));
    Write(QStringLiteral("BATCH.AVI"), "tagged.avi\n");

    const RunResult run = Cli(L({"show", "MVI_0001.AVI", "BATCH.AVI"}));
    EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(run);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // The header, the video and the one file named in the list. BATCH.AVI gets no row of its own,
    // and the row from the list shows tagged.avi.
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("MVI_0001.AVI\tthe long road\t")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("tagged.avi\tthe long road\t")));

    // {F} drops the extension in capitals but keeps the case of the name, so the title is
    // MVI_0001.
    const RunResult set = Cli(L({"set", "--title", "{F}", "MVI_0001.AVI"}));
    EXPECT_EQ(set.exitCode, 0) << ::testing::PrintToString(set);
    const RunResult shown = Cli(L({"show", "MVI_0001.AVI"}));
    EXPECT_TRUE(shown.out.contains(QStringLiteral("MVI_0001.AVI\tMVI_0001\t")))
        << shown.out.toStdString();
}

TEST_F(CliTest, NonAsciiAndControlCharactersRoundTrip)
{
    // The characters come from several scripts, and the emoji lies outside the basic plane and
    // takes two UTF-16 units, so a cut or a conversion by single units would damage it.
    const QString title = QStringLiteral("Ünïcode 日本語 😀 — «Straße»");
    // Control characters from a file must not reach a terminal as they are: ESC starts a
    // terminal command.
    const QString comment = QStringLiteral("line one\nline\ttwo \\ \"quoted\" \x1b[31m");
    const RunResult run = Cli({QStringLiteral("set"), QStringLiteral("--title"), title,
                               QStringLiteral("--comment"), comment, kTagged});
    ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run);

    const QJsonObject tagged =
        ParseJson(Cli({QStringLiteral("show"), QStringLiteral("--json"), kTagged}))[0].toObject();
    EXPECT_EQ(Tag(tagged, "title"), title);
    // JSON must give back the very same line break, tab, backslash and escape character; escaping
    // belongs to the printed form and must not get into the value.
    EXPECT_EQ(Tag(tagged, "comment"), comment);
    EXPECT_EQ(Tag(ProbeTags(kTagged), "title"), title);

    // A non-ASCII file name is found, and its base name fills "{F}".
    const QString named = QStringLiteral("Straße 日本.avi");
    ASSERT_TRUE(QFile::copy(Path(kBraces), Path(named)));
    // The exit code is asserted before the file is shown, so that a name which could not be opened
    // stops the test here.
    ASSERT_EQ(Cli({QStringLiteral("set"), QStringLiteral("--title"), QStringLiteral("{F}"), named})
                  .exitCode,
              0);
    EXPECT_EQ(
        Tag(ParseJson(Cli({QStringLiteral("show"), QStringLiteral("--json"), named}))[0].toObject(),
            "title"),
        QStringLiteral("Straße 日本"));

    const RunResult tsv = Cli({QStringLiteral("show"), kTagged});
    // A line break and a tab become two-character escapes, so the value stays in one cell of one
    // line. A backslash is doubled to tell it from an escape, while quotes are left as they are.
    EXPECT_TRUE(
        tsv.out.contains(QStringLiteral("\tline one\\nline\\ttwo \\\\ \"quoted\" \\x1B[31m\t")))
        << tsv.out.toStdString();
    EXPECT_FALSE(tsv.out.contains(QChar(0x1b)));
}

// On file systems where names are plain bytes, two files can differ only by bytes that are not
// UTF-8. Both exist here, and only the one asked for may be written, whether it is named as an
// argument or in a list.
TEST_F(CliTest, ANameThatIsNotUtf8OpensExactlyThatFile)
{
    // "caf\xE9.avi" (Latin-1) beside "caf\xEF\xBF\xBD.avi", the name a decoding to U+FFFD and
    // back would open instead.
    const std::filesystem::path folder = m_dir.path().toStdString();
    // The standard library passes these bytes to the system unchanged, whereas a QString made from
    // them as UTF-8 would lose the single byte.
    std::filesystem::copy_file(folder / "tagged.avi", folder / "caf\xe9.avi");
    std::filesystem::copy_file(folder / "tagged.avi", folder / "caf\xef\xbf\xbd.avi");
    std::ofstream(folder / "list.txt", std::ios::binary) << "caf\xe9.avi\n";

    // The raw byte goes in through a shell, as a user's shell passes it.
    const auto run = [&](const QString &script) {
        QProcessEnvironment environment = EnglishEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigFolder());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), DataFolder());
        // The argument after the script becomes $0 in the shell, so the scripts can start the
        // program without its path being quoted into their text.
        return RunProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, kCli},
                          m_dir.path(), environment);
    };
    const RunResult set =
        run(QStringLiteral("exec \"$0\" set --title new \"$(printf 'caf\\351.avi')\""));
    // In octal, 351 is 233, or hex E9, so printf puts the raw byte into the argument. With exec
    // the program takes the shell's place and its exit code is the one seen here.
    ASSERT_EQ(set.exitCode, 0) << ::testing::PrintToString(set);
    EXPECT_TRUE(set.err.contains(QStringLiteral("1 file written."))) << set.err.toStdString();
    // The second write takes the name from the list, so the bytes of a list line have to reach the
    // same file as the argument did.
    const RunResult list = run(QStringLiteral("exec \"$0\" set --genre Listed list.txt"));
    ASSERT_EQ(list.exitCode, 0) << ::testing::PrintToString(list);

    // Shown escaped on a terminal and in tab-separated lines; JSON keeps the byte as the lone
    // surrogate U+DCE9, which a reader can turn back into it.
    const RunResult show = run(QStringLiteral("exec \"$0\" show \"$(printf 'caf\\351.avi')\""));
    // The new title came from the argument and the genre from the list; one row with both shows
    // that the two ways led to one file.
    EXPECT_EQ(show.out,
              QStringLiteral("file\ttitle\tauthor\tcopyright\tcomment\tcategory\tgenre\n"
                             "caf\\xE9.avi\tnew\tAnn\t© 2020\tfirst cut\tMovie\tListed\n"))
        << ::testing::PrintToString(show);
    const RunResult json =
        run(QStringLiteral("exec \"$0\" show --json \"$(printf 'caf\\351.avi')\""));
    // The surrogate is DC00 plus the byte, E9, and it is written as an escape because a lone
    // surrogate has no UTF-8 form.
    EXPECT_TRUE(json.out.contains(QStringLiteral("caf\\udce9.avi\""))) << json.out.toStdString();
    const RunResult missing = run(QStringLiteral("exec \"$0\" show \"$(printf 'n\\351.avi')\""));
    EXPECT_EQ(missing.err, QStringLiteral("quillmark-cli: Cannot find file n\\xE9.avi\n"));

    // The other file was never touched.
    const QJsonObject decoy = ParseJson(Cli({QStringLiteral("show"), QStringLiteral("--json"),
                                             QString::fromUtf8("caf\xef\xbf\xbd.avi")}))[0]
                                  .toObject();
    // Both values are still those of the file it was copied from. Had either write decoded the
    // name, "new" or "Listed" would be here.
    EXPECT_EQ(Tag(decoy, "title"), QStringLiteral("the long road"));
    EXPECT_EQ(Tag(decoy, "genre"), QStringLiteral("Drama"));
    // Qt could not remove them with the folder: it would look for other names.
    std::filesystem::remove(folder / "caf\xe9.avi");
    // The neighbour's name contains U+FFFD as valid UTF-8; it is removed here with the other one,
    // so neither is left for the folder's own cleanup.
    std::filesystem::remove(folder / "caf\xef\xbf\xbd.avi");
}

// A direction mark is not a control character in the ASCII sense, so it needs its own rule in the
// printed form. The tag itself keeps it.
TEST_F(CliTest, DirectionControlsInTagsAreEscaped)
{
    // U+202E would show the rest of the line backwards: "gpj.exe" for "exe.jpg".
    const QString title = QStringLiteral("clip") + QChar(0x202E) + QStringLiteral("4pm.exe");
    ASSERT_EQ(Cli({QStringLiteral("set"), QStringLiteral("--title"), title, kTagged}).exitCode, 0);
    const RunResult tsv = Cli({QStringLiteral("show"), kTagged});
    EXPECT_TRUE(tsv.out.contains(QStringLiteral("\tclip\\u202E4pm.exe\t")))
        << tsv.out.toStdString();
    // The escaped text alone would not prove enough: the raw character must not appear anywhere
    // else in the output.
    EXPECT_FALSE(tsv.out.contains(QChar(0x202E)));
    // JSON escapes it too and still reads back as the value.
    EXPECT_EQ(Tag(ParseJson(Cli({QStringLiteral("show"), QStringLiteral("--json"), kTagged}))[0]
                      .toObject(),
                  "title"),
              title);
}

// Follows one file through a write in the default encoding, one in a chosen code page, a value
// that the page cannot hold and an encoding name that is not known.
TEST_F(CliTest, EncodingIsMarkedChosenAndShown)
{
    const RunResult utf8 = Cli(
        {QStringLiteral("set"), QStringLiteral("--title"), QStringLiteral("Straße ©"), kTagged});
    ASSERT_EQ(utf8.exitCode, 0) << ::testing::PrintToString(utf8);
    // Runs show again at each call, so the value is what the file holds at that moment.
    const auto encoding = [&] {
        return Tag(ParseJson(Cli({QStringLiteral("show"), QStringLiteral("--json"), kTagged}))[0]
                       .toObject(),
                   "encoding");
    };
    // Every character of this title would also fit Windows-1252, yet a write without --encoding
    // gives UTF-8.
    EXPECT_EQ(encoding(), QStringLiteral("utf-8"));
    EXPECT_EQ(Tag(ProbeTags(kTagged), "title"), QStringLiteral("Straße ©"));

    const RunResult cp1252 =
        Cli(L({"set", "--encoding", "windows-1252", "--genre", "Ära", "tagged.avi"}));
    ASSERT_EQ(cp1252.exitCode, 0) << ::testing::PrintToString(cp1252);
    // The file now reports the code page and says that nothing in it marks the choice.
    EXPECT_EQ(encoding(), QStringLiteral("windows-1252 (unmarked)"));

    // A value the code page cannot hold is named and not written; an unknown name is a usage
    // error.
    const QByteArray before = Bytes(kTagged);
    // Cyrillic letters have no place in Windows-1252. The short name cp1252 is accepted as well,
    // here in the form with an equals sign.
    const RunResult refused = Cli(L({"set", "--encoding=cp1252", "--title", "Мир", "tagged.avi"}));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Windows-1252"))) << refused.err.toStdString();
    EXPECT_EQ(Bytes(kTagged), before);
    // A wrong option value ends with 2, which tells a mistake in the command from a file that
    // failed, which ends with 1.
    EXPECT_EQ(Cli(L({"set", "--encoding", "latin9", "--title", "x", "tagged.avi"})).exitCode, 2);
}

// The file that cannot be read comes first, so the second one gets its title only if the run
// survives and goes on.
TEST_F(CliTest, ABatchGoesOnPastAFileNestedTooDeeply)
{
    // 50,000 LIST strl, one inside the next, in hdrl: the walk once ran out of stack on it.
    const std::string deep = qm::test::WithNestedStrlLists(Bytes(kTagged).toStdString(), 50000);
    // The length is passed because the video data contains zero bytes, where a plain C string
    // would end.
    const QByteArray bytes(deep.data(), qsizetype(deep.size()));
    Write(QStringLiteral("deep.avi"), bytes);

    const RunResult run = Cli(L({"set", "--title", "next", "deep.avi", "tagged.avi"}));
    EXPECT_EQ(run.exitCode, 1) << ::testing::PrintToString(run);
    EXPECT_TRUE(run.err.contains(QStringLiteral("deep.avi: The file's header lists are nested too "
                                                "deeply to be read; it was not changed.")))
        << run.err.toStdString();
    // The message promises that the file was not changed; this holds it to that.
    EXPECT_EQ(Bytes(QStringLiteral("deep.avi")), bytes);
    EXPECT_EQ(Tag(ProbeTags(kTagged), "title"), QStringLiteral("next"));
}

// {F} needs the name as text, and this name has no valid one. The same file is refused with two
// templates that use the name and then written with one that does not, so the refusal hangs on the
// template and not on the file.
TEST_F(CliTest, FileNameTokenRefusesANameThatIsNotUtf8AndOtherTemplatesWriteIt)
{
    const std::filesystem::path folder = m_dir.path().toStdString();
    std::filesystem::copy_file(folder / "tagged.avi", folder / "caf\xe9.avi");
    // The list carries the raw byte to the program, so no shell is needed. The valid name after it
    // shows that the batch goes on.
    std::ofstream(folder / "list.txt", std::ios::binary) << "caf\xe9.avi\ntagged.avi\n";
    // Reads the file through the standard library, as its name cannot be given as a QString, and
    // reads it anew at each call.
    const auto bytes = [&] {
        std::ifstream in(folder / "caf\xe9.avi", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    const QString refusal = QStringLiteral("quillmark-cli: caf\\xE9.avi: Its name is not valid "
                                           "text (UTF-8), so {F} cannot put it into a tag; the "
                                           "file was not changed.\n");

    const RunResult dry = Cli(L({"set", "--dry-run", "--title", "{F}", "list.txt"}));
    EXPECT_EQ(dry.exitCode, 1) << ::testing::PrintToString(dry);
    // Only the beginning is compared, since the summary of the dry run follows on the same stream.
    EXPECT_TRUE(dry.err.startsWith(refusal)) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains(QStringLiteral("\ntagged.avi\ttagged\t")))
        << dry.out.toStdString();

    // A part of the name is refused like the whole, although the first three characters, "caf",
    // would be valid text. For tagged.avi, {F1-3} gives "tag".
    const RunResult set = Cli(L({"set", "--title", "{F1-3}", "list.txt"}));
    EXPECT_EQ(set.exitCode, 1) << ::testing::PrintToString(set);
    EXPECT_EQ(set.err, refusal + QStringLiteral("1 file written, 1 failed.\n"));
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(Tag(ProbeTags(kTagged), "title"), QStringLiteral("tag"));

    // Without the name, the file is written as any other.
    const RunResult counted = Cli(L({"set", "--title", "{C}", "list.txt"}));
    EXPECT_EQ(counted.exitCode, 0) << ::testing::PrintToString(counted);
    EXPECT_EQ(counted.err, QStringLiteral("2 files written.\n"));
    // Compared with the bytes from before the first run: this time the file has really been
    // written, so its name alone did not stand in the way.
    EXPECT_NE(bytes(), before);
    // Qt could not remove it with the folder: it would look for another name.
    std::filesystem::remove(folder / "caf\xe9.avi");
}

// Files may be read at the same time and finish in any order, but the output has to follow the
// arguments. Each file gets a title of its own first, so that swapped results would be seen.
TEST_F(CliTest, ManyFilesComeBackInListOrderEachWithItsOwnTagsOrError)
{
    // Enough files for every reader of the pool, with unreadable ones among them.
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        // The names count down from clip39 to clip0, so output sorted by name would differ from
        // the order given.
        const QString name = QStringLiteral("clip%1.avi").arg(39 - i);
        // Positions 3, 10, 17, 24, 31 and 38 hold plain text, which spreads six failures among 34
        // videos.
        if (i % 7 == 3) {
            Write(name, "just some text, not a video\n");
        } else {
            ASSERT_TRUE(QFile::copy(Path(kTagged), Path(name)));
        }
        names.append(name);
    }
    // The videos are identical copies up to here. Writing {F} makes the title of each one name its
    // own file.
    const RunResult set =
        Cli(QStringList{QStringLiteral("set"), QStringLiteral("--title"), QStringLiteral("{F}")} +
            names);
    // The text files fail here as well, and the result is 1 even though the videos were written;
    // the titles read below show that they were.
    EXPECT_EQ(set.exitCode, 1) << ::testing::PrintToString(set);

    const RunResult run =
        Cli(QStringList{QStringLiteral("show"), QStringLiteral("--json")} + names);
    EXPECT_EQ(run.exitCode, 1);
    const QJsonArray files = ParseJson(run);
    ASSERT_EQ(files.size(), names.size());
    for (int i = 0; i < 40; ++i) {
        const QJsonObject file = files[i].toObject();
        // Compared by its end, because show --json gives the full path.
        EXPECT_TRUE(Tag(file, "file").endsWith(names[i])) << Tag(file, "file").toStdString();
        if (i % 7 == 3) {
            EXPECT_FALSE(Tag(file, "error").isEmpty()) << i;
            // The colon after the name belongs to the message form, so an error for this very file
            // is required and not just its name somewhere in the output.
            EXPECT_TRUE(run.err.contains(names[i] + QStringLiteral(": "))) << i;
        } else {
            // The title read must belong to the name at the same index. A result stored in another
            // file's place would carry the wrong number.
            EXPECT_EQ(Tag(file, "title"), QFileInfo(names[i]).completeBaseName()) << i;
        }
    }
}

} // namespace
} // namespace qm::cli::test
