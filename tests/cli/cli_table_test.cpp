// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli export and import: tables made, edited as a script would, written back and read
// by ffprobe; tables that cannot be used, and rows that cannot be written.
#include "tests/cli/cli_fixture.h"

namespace qm::cli::test {
namespace {

// Runs the real program on the fixture's video files and follows tag tables through a cycle:
// export makes a CSV or JSON table, the test edits its bytes as a script would, import applies it,
// and ffprobe or a second export shows the result. Failure tests compare file bytes taken before
// and after, so a refused table or row is seen to leave its file as it was. Expected messages
// carry line numbers of the table's text, so moving a line in a test table changes them.
const QByteArray kBom = "\xEF\xBB\xBF";
// The header row as export writes it, ended by CR LF. Expected tables are made by appending rows
// to it, so the order of cells in them must follow the order of the names here.
const QByteArray kHeader = "File,Title,Author,Copyright,Comment,Category,Genre\r\n";

// One table goes through both directions twice. The first import changes both files; the second
// takes the new export as it stands and must find nothing to do, which holds only if quoting and
// guarding on export are exactly undone on import.
TEST_F(CliTest, ExportEditImportRoundTripSeenByAnIndependentReader)
{
    // Taken before the first write, to be compared after it: import may rewrite the tags but must
    // leave the audio and video packets as they were.
    const QString taggedPackets = PacketChecksums(kTagged);
    const RunResult exported = Cli({QStringLiteral("export"), QStringLiteral("-o"),
                                    QStringLiteral("tags.csv"), kTagged, kBraces});
    ASSERT_EQ(exported.exitCode, 0) << ::testing::PrintToString(exported);
    EXPECT_TRUE(exported.out.isEmpty());
    QByteArray table = Bytes(QStringLiteral("tags.csv"));
    // A saved table begins with the byte-order mark. The second file has no tags, so its row is
    // the name and six commas: seven cells, as many as the header has.
    EXPECT_EQ(table, kBom + kHeader +
                         "tagged.avi,the long road,Ann,\xC2\xA9 2020,first cut,Movie,Drama\r\n"
                         "Road trip {2}.avi,,,,,,\r\n");

    // What a script does to the cells: a title with a comma, quotes and a line break, a
    // comment cleared, a Copyright column dropped (kept), cells a spreadsheet would run.
    table.replace("the long road", "\"Road, \"\"the\"\" long\nway\"");
    // Only the text goes and its comma stays, so the row keeps an empty Comment cell. An empty
    // cell clears the tag, unlike a column that is absent.
    table.replace("first cut,", ",");
    table.replace("Copyright,", "");
    // The column went from the header in the step before, so its cell must go from this row too; a
    // row with more cells than the header has names would not match it.
    table.replace("Ann,\xC2\xA9 2020,", "Ann,");
    table.replace("Road trip {2}.avi,,,,,,", "Road trip {2}.avi,=1+1,'@home,,,Travel");
    Write(QStringLiteral("tags.csv"), table);

    const RunResult imported = Cli(L({"import", "tags.csv"}));
    ASSERT_EQ(imported.exitCode, 0) << ::testing::PrintToString(imported);
    EXPECT_EQ(imported.err, QStringLiteral("2 files written.\n"));

    const QJsonObject tagged = ProbeTags(kTagged);
    EXPECT_EQ(Tag(tagged, "title"), QStringLiteral("Road, \"the\" long\nway"));
    EXPECT_EQ(Tag(tagged, "artist"), QStringLiteral("Ann"));
    EXPECT_EQ(Tag(tagged, "copyright"), QStringLiteral("© 2020"));
    EXPECT_FALSE(tagged.contains(QLatin1StringView("comment")));
    // ffprobe has its own names for some tags: the author is read back as "artist" and the
    // category as "subject".
    EXPECT_EQ(Tag(tagged, "subject"), QStringLiteral("Movie"));
    EXPECT_EQ(Tag(tagged, "genre"), QStringLiteral("Drama"));
    const QJsonObject braces = ProbeTags(kBraces);
    // A formula-like cell without a guard is taken as plain text. The apostrophe before @home is
    // the guard that export itself writes, so import takes it off and the tag holds @home.
    EXPECT_EQ(Tag(braces, "title"), QStringLiteral("=1+1"));
    EXPECT_EQ(Tag(braces, "artist"), QStringLiteral("@home"));
    EXPECT_EQ(Tag(braces, "genre"), QStringLiteral("Travel"));
    EXPECT_EQ(PacketChecksums(kTagged), taggedPackets);

    // Exported again, formula-like cells are guarded; imported unchanged, nothing is touched.
    const RunResult again = Cli({QStringLiteral("export"), kTagged, kBraces});
    ASSERT_EQ(again.exitCode, 0);
    // (The fixture decodes stdout as UTF-8, which drops the byte-order mark.)
    EXPECT_EQ(again.out.toUtf8(), kHeader +
                                      "tagged.avi,\"Road, \"\"the\"\" long\nway\",Ann,\xC2\xA9 "
                                      "2020,,Movie,Drama\r\n"
                                      "Road trip {2}.avi,'=1+1,'@home,,,,Travel\r\n");
    // This copy has no byte-order mark, unlike the table saved with -o, so the import below also
    // covers a table without one.
    Write(QStringLiteral("again.csv"), again.out.toUtf8());
    const QByteArray taggedBefore = Bytes(kTagged);
    const RunResult same = Cli(L({"import", "again.csv"}));
    EXPECT_EQ(same.exitCode, 0) << ::testing::PrintToString(same);
    // Rows whose values equal the tags already in the file are counted apart from written ones,
    // and a run that writes nothing for that reason still ends with exit code 0.
    EXPECT_EQ(same.err, QStringLiteral("0 files written, 2 unchanged.\n"));
    EXPECT_EQ(Bytes(kTagged), taggedBefore);
}

// The JSON counterpart of dropping a column: one key is changed, one emptied and one removed, and
// the three results are read back by ffprobe.
TEST_F(CliTest, JsonExportEditedAndImportedKeepsTheKeysItLacks)
{
    const RunResult exported = Cli({QStringLiteral("export"), QStringLiteral("--json"), kTagged});
    ASSERT_EQ(exported.exitCode, 0) << ::testing::PrintToString(exported);
    QJsonArray files = ParseJson(exported);
    ASSERT_EQ(files.size(), 1);
    QJsonObject file = files[0].toObject();
    // Export names the file as it was given on the command line, not by its full path as show
    // --json does.
    EXPECT_EQ(Tag(file, "file"), kTagged);
    EXPECT_EQ(Tag(file, "copyright"), QStringLiteral("© 2020"));
    file.insert(QStringLiteral("title"), QStringLiteral("Über [1]"));
    // An empty string clears the tag, while the key removed in the next step leaves its tag alone.
    // Using remove here as well would keep "first cut" in the file.
    file.insert(QStringLiteral("comment"), QString());
    file.remove(QStringLiteral("genre"));
    files[0] = file;
    Write(QStringLiteral("tags.json"), QJsonDocument(files).toJson());

    const RunResult imported = Cli(L({"import", "tags.json"}));
    ASSERT_EQ(imported.exitCode, 0) << ::testing::PrintToString(imported);
    const QJsonObject probed = ProbeTags(kTagged);
    EXPECT_EQ(Tag(probed, "title"), QStringLiteral("Über [1]"));
    EXPECT_FALSE(probed.contains(QLatin1StringView("comment")));
    EXPECT_EQ(Tag(probed, "genre"), QStringLiteral("Drama"));
}

// Compares two commands with each other instead of with fixed text: import --dry-run on a table
// must print for its first row what set --dry-run prints when given the same values as options.
TEST_F(CliTest, ImportDryRunPrintsWhatSetDryRunPrints)
{
    // The columns stand in another order than export writes them, and lines end in LF alone. The
    // second row has an empty Genre cell and a title that looks like a template; a cell is literal
    // text, so {F} must not become the file's name.
    Write(QStringLiteral("tags.csv"), "File,Genre,Title\n\"Road trip {2}.avi\",Travel,New\n"
                                      "tagged.avi,,{F} stays text\n");
    const QByteArray taggedBefore = Bytes(kTagged);
    for (const char *json : {"", "--json"}) {
        SCOPED_TRACE(json);
        QStringList import = L({"import", "--dry-run", "tags.csv"});
        QStringList set = {QStringLiteral("set"),
                           QStringLiteral("--dry-run"),
                           QStringLiteral("--title"),
                           QStringLiteral("New"),
                           QStringLiteral("--genre"),
                           QStringLiteral("Travel"),
                           kBraces};
        // The first pass runs without the option. An empty string must not be appended, since it
        // would reach the program as an argument of its own.
        if (*json != '\0') {
            import.append(QString::fromUtf8(json));
            set.append(QString::fromUtf8(json));
        }
        const RunResult previewed = Cli(import);
        EXPECT_EQ(previewed.exitCode, 0) << ::testing::PrintToString(previewed);
        EXPECT_EQ(previewed.err, QStringLiteral("Dry run: 2 files previewed, nothing written.\n"));
        // The first row is what set shows for the same values.
        const RunResult expected = Cli(set);
        ASSERT_EQ(expected.exitCode, 0);
        // As tab-separated text, the header and first row from set are a plain prefix of the
        // import preview. With --json the output for one file closes its array where the preview
        // goes on with a second entry, so the last three characters are cut off before comparing.
        EXPECT_TRUE(previewed.out.startsWith(expected.out.chopped(json[0] ? 3 : 0)))
            << previewed.out.toStdString() << "\n---\n"
            << expected.out.toStdString();
        EXPECT_TRUE(previewed.out.contains(QStringLiteral("{F} stays text")));
    }
    EXPECT_EQ(Bytes(kTagged), taggedBefore);
}

// One table that import must refuse as a whole, with the exact message expected for it.
struct BadTable
{
    const char *name;
    // The name the table is saved under, which is also the name the message begins with; the JSON
    // cases use a .json name.
    const char *table;
    // A byte array and not a C string, because one case holds zero bytes and others are joined
    // from pieces at run time. It stays empty for the table that is not written at all.
    QByteArray bytes;
    /// The one line on stderr before "Nothing was written."
    const char *message;
};

TEST_F(CliTest, TablesThatCannotBeReadAreNamedWithTheirLineAndWriteNothing)
{
    const QByteArray longCell(10 << 20, 'x');
    const BadTable cases[] = {
        {"unbalanced quote", "t.csv", "File,Title\r\ntagged.avi,\"x\r\n",
         "t.csv:2: a quoted cell begins here and is never closed (a \" is missing)"},
        {"10 MB cell left open", "t.csv",
         "File,Title\r\ntagged.avi,ok\r\n\"Road trip {2}.avi\",\"" + longCell + "\r\n",
         "t.csv:3: a quoted cell begins here and is never closed (a \" is missing)"},
        {"quote inside a cell", "t.csv", "File,Title\ntagged.avi,say \"hi\"\n",
         "t.csv:2: a \" inside a cell that does not begin with one; put the cell in quotes and "
         "write the \" twice"},
        {"wrong column count after a BOM, CRLF and a two-line cell", "t.csv",
         kBom + "File,Comment\r\ntagged.avi,\"one\r\ntwo\"\r\n\"Road trip {2}.avi\"\r\n",
         "t.csv:4: 1 cells where the header row has 2"},
        {"UTF-16 text", "t.csv",
         QByteArray("\xFF\xFE"
                    "F\0i\0",
                    6),
         "t.csv:1: the table is UTF-16 text; save it as CSV in UTF-8"},
        {"8-bit text", "t.csv", "File,Title\ntagged.avi,Caf\xE9\n",
         "t.csv:2: the text is not UTF-8; save the table as CSV in UTF-8"},
        {"unknown column", "t.csv", "File,Title,Released\ntagged.avi,x,2020\n",
         "t.csv:1: unknown column \"Released\"; the columns are File, Title, Author, Copyright, "
         "Comment, Category, Genre and other INFO items by name or by an id of four characters "
         "(such as Date or ICRD)"},
        {"repeated column", "t.csv", "File,Title,TITLE\ntagged.avi,x,y\n",
         "t.csv:1: the column \"TITLE\" appears twice"},
        {"no file column", "t.csv", "Title\nx\n",
         "t.csv:1: the header row has no File column; the columns are File, Title, Author, "
         "Copyright, Comment, Category, Genre and other INFO items by name or by an id of four "
         "characters (such as Date or ICRD)"},
        {"empty", "t.csv", "",
         "t.csv: the table is empty; it needs a header row that names the columns: File, "
         "Title, Author, Copyright, Comment, Category, Genre and other INFO items by name or by "
         "an id of four characters (such as Date or ICRD)"},
        {"invalid JSON", "t.json", "[\n  {\"file\": \"tagged.avi\",\n   \"title\": x}\n]\n",
         "t.json:3: the JSON is not valid: illegal number"},
        {"unknown key", "t.json",
         "[\n  {\"file\": \"tagged.avi\", \"title\": \"x\"},\n"
         "  {\"file\": \"gone.avi\", \"year\": \"2020\"}\n]\n",
         "t.json:3: unknown key \"year\"; the keys are file, title, author, copyright, "
         "comment, category, genre, items"},
        {"missing table", "none.csv", {}, "none.csv: Cannot find the table"},
    };
    // Several tables name these files in rows that could be written on their own, such as
    // "tagged.avi,ok" before the open quote. One fault anywhere must stop those rows too.
    const QByteArray taggedBefore = Bytes(kTagged);
    const QByteArray bracesBefore = Bytes(kBraces);
    for (const BadTable &c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = QString::fromUtf8(c.table);
        // This case needs the table to be absent, so nothing is written under its name.
        if (table != QLatin1StringView("none.csv")) {
            Write(table, c.bytes);
        }
        // Each table is tried as a real import and as a dry run; both must refuse it with the same
        // exit code and the same text.
        for (const QStringList &arguments :
             {QStringList{QStringLiteral("import"), table}, L({"import", "--dry-run"}) << table}) {
            const RunResult run = Cli(arguments);
            EXPECT_EQ(run.exitCode, 1) << ::testing::PrintToString(run);
            EXPECT_TRUE(run.out.isEmpty());
            // The whole of stderr is compared, so a second message or a count of files after the
            // refusal would fail the test.
            EXPECT_EQ(run.err, QStringLiteral("quillmark-cli: ") + QString::fromUtf8(c.message) +
                                   QStringLiteral("\nNothing was written.\n"));
        }
    }
    EXPECT_EQ(Bytes(kTagged), taggedBefore);
    EXPECT_EQ(Bytes(kBraces), bracesBefore);
}

// Unlike a broken table, a table with bad rows is still used. Each bad row fails in a different
// way, and the one good row among them must be written.
TEST_F(CliTest, RowsThatCannotBeWrittenAreNamedWithTheirLineAndTheOthersAreWritten)
{
    ASSERT_TRUE(QFile::copy(Path(kTagged), Path(QStringLiteral("good.avi"))));
    ASSERT_TRUE(QFile::copy(Path(kTagged), Path(QStringLiteral("locked.avi"))));
    ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("locked.avi")),
                                      QFile::ReadOwner | QFile::ReadGroup));
    // A link gives the same file a second name, so the table names it twice although the two cells
    // differ. Import has to compare the files behind the names to notice.
    ASSERT_TRUE(QFile::link(Path(kBraces), Path(QStringLiteral("link.avi"))));
    Write(QStringLiteral("notes.avi"), "plain text, not a video");
    const QByteArray lockedBefore = Bytes(QStringLiteral("locked.avi"));
    const QByteArray bracesBefore = Bytes(kBraces);
    Write(QStringLiteral("t.csv"), "File,Title\n"
                                   "\"Road trip {2}.avi\",first\n"
                                   "missing.avi,x\n"
                                   "good.avi,\"good\n"
                                   "one\"\n"
                                   "link.avi,second\n"
                                   ",x\n"
                                   "locked.avi,x\n"
                                   "notes.avi,x\n");

    const RunResult run = Cli(L({"import", "t.csv"}));
    EXPECT_EQ(run.exitCode, 1) << ::testing::PrintToString(run);
    const QStringList lines = run.err.split(u'\n');
    // Seven lines, each ended by a line feed, split into eight parts with an empty one last. The
    // check must stop the test on failure, because the parts are read by index below.
    ASSERT_EQ(lines.size(), 8) << run.err.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("quillmark-cli: t.csv:2: Road trip {2}.avi: the file is "
                                       "also named on line 6; none of its rows is written"));
    EXPECT_EQ(lines[1], QStringLiteral("quillmark-cli: t.csv:3: missing.avi: Cannot find file"));
    EXPECT_EQ(lines[2], QStringLiteral("quillmark-cli: t.csv:6: link.avi: the file is also named "
                                       "on line 2; none of its rows is written"));
    // The empty file name leaves nothing between the two colons after the line number.
    EXPECT_EQ(lines[3], QStringLiteral("quillmark-cli: t.csv:7: : the row names no file"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("quillmark-cli: t.csv:9: notes.avi: ")))
        << lines[4].toStdString();
    // Refused by the write itself, in its turn: still named by its line.
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("quillmark-cli: t.csv:8: locked.avi: ")))
        << lines[5].toStdString();
    EXPECT_EQ(lines[6], QStringLiteral("1 file written, 6 failed."));

    EXPECT_EQ(Tag(ProbeTags(QStringLiteral("good.avi")), "title"), QStringLiteral("good\none"));
    EXPECT_EQ(Bytes(kBraces), bracesBefore);
    EXPECT_EQ(Bytes(QStringLiteral("locked.avi")), lockedBefore);
}

// Output of show --json has keys that the export does not write, and entries for files that could
// not be read. Import must take it as a table all the same and fail those entries one by one.
TEST_F(CliTest, ShowJsonOutputImportsWithItsErrorAndBrokenRowsNamedAndSkipped)
{
    Write(QStringLiteral("notes.avi"), "plain text, not a video");
    const RunResult shown = Cli({QStringLiteral("show"), QStringLiteral("--json"), kTagged, kBraces,
                                 QStringLiteral("notes.avi")});
    EXPECT_EQ(shown.exitCode, 1) << ::testing::PrintToString(shown);
    QByteArray table = shown.out.toUtf8();
    // Makes sure the text really holds both extra keys. Without them the import below would prove
    // nothing about accepting them.
    ASSERT_TRUE(table.contains("\"encoding\": ")) << table.toStdString();
    ASSERT_TRUE(table.contains("\"error\": ")) << table.toStdString();
    // Edited as a script would: a new title; a null genre, which keeps the tag; the other
    // file given a title that holds half of a surrogate pair, which no tag can hold.
    table.replace("\"title\": \"the long road\"", "\"title\": \"new road\"");
    table.replace("\"genre\": \"Drama\"", "\"genre\": null");
    const qsizetype braces = table.indexOf("Road trip {2}.avi");
    // The search starts at the second file's name, so an empty title can only be found after it
    // and the first entry is left alone.
    const qsizetype emptyTitle = table.indexOf("\"title\": \"\"", braces);
    ASSERT_GT(emptyTitle, braces);
    // The text "title": "" is 11 characters long. The backslash is doubled so that the table holds
    // the JSON escape itself and the parser meets the half pair, not the test's compiler.
    table.replace(emptyTitle, 11, "\"title\": \"\\ud800x\"");
    Write(QStringLiteral("t.json"), table);
    const QByteArray bracesBefore = Bytes(kBraces);

    const RunResult run = Cli(L({"import", "t.json"}));
    EXPECT_EQ(run.exitCode, 1) << ::testing::PrintToString(run);
    const QStringList lines = run.err.split(u'\n');
    ASSERT_EQ(lines.size(), 4) << run.err.toStdString();
    // Each entry of show --json takes thirteen lines (three of them its one other item, the
    // encoder's Software), the first on line 2.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("quillmark-cli: t.json:15: /")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("/Road trip {2}.avi: the value of \"title\" "
                                                 "holds \\ud800, one half of a surrogate pair "
                                                 "without the other, which is no character")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("quillmark-cli: t.json:28: /")));
    EXPECT_TRUE(lines[1].contains(
        QStringLiteral("/notes.avi: the table says the file could not be read (")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("1 file written, 2 failed."));

    const QJsonObject tagged = ProbeTags(kTagged);
    EXPECT_EQ(Tag(tagged, "title"), QStringLiteral("new road"));
    EXPECT_EQ(Tag(tagged, "genre"), QStringLiteral("Drama"));
    EXPECT_EQ(Bytes(kBraces), bracesBefore);
}

// The unreadable file comes first, to show that the header and the row of the next file still
// follow. It gets no row, so a later import of the table does not meet it.
TEST_F(CliTest, ExportNamesUnreadableFilesAndLeavesThemOut)
{
    Write(QStringLiteral("notes.avi"), "plain text, not a video");
    const RunResult run = Cli(L({"export", "notes.avi", "tagged.avi"}));
    EXPECT_EQ(run.exitCode, 1) << ::testing::PrintToString(run);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("quillmark-cli: notes.avi: ")));
    EXPECT_EQ(run.out.toUtf8(),
              kHeader + "tagged.avi,the long road,Ann,\xC2\xA9 2020,first cut,Movie,Drama\r\n");
}

// Names in a saved table are relative to the table's folder, for export and import alike. The test
// moves folder and table together and runs the import from elsewhere, where names taken from the
// current folder would lead nowhere.
TEST_F(CliTest, ASavedTableNamesFilesFromItsOwnFolderAndTravelsWithThem)
{
    // trip/videos/tagged.avi and a table in trip/tables/, exported from the test's folder.
    QDir root(m_dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("trip/videos")) &&
                root.mkpath(QStringLiteral("trip/tables")));
    ASSERT_TRUE(root.rename(kTagged, QStringLiteral("trip/videos/tagged.avi")));
    const RunResult exported = Cli(
        L({"export", "-o", "trip/tables/tags.csv", "trip/videos/tagged.avi", "Road trip {2}.avi"}));
    ASSERT_EQ(exported.exitCode, 0) << ::testing::PrintToString(exported);
    QByteArray table = Bytes(QStringLiteral("trip/tables/tags.csv"));
    // From trip/tables, one step up and into videos reaches the first file, and two steps up reach
    // the test's folder with the second.
    EXPECT_EQ(table, kBom + kHeader +
                         "../videos/tagged.avi,the long road,Ann,\xC2\xA9 2020,first cut,Movie,"
                         "Drama\r\n"
                         "../../Road trip {2}.avi,,,,,,\r\n");
    // A printed table names them from the current folder, as before.
    const RunResult printed = Cli(L({"export", "trip/videos/tagged.avi"}));
    EXPECT_TRUE(printed.out.contains(QStringLiteral("\ntrip/videos/tagged.avi,")));

    // The whole trip is moved elsewhere, the table edited, and imported from a third folder.
    ASSERT_TRUE(root.mkpath(QStringLiteral("moved")) && root.mkpath(QStringLiteral("third")));
    ASSERT_TRUE(root.rename(QStringLiteral("trip"), QStringLiteral("moved/trip")));
    // In the moved tree, ../../ from moved/trip/tables leads to moved, so the second file needs a
    // copy there.
    ASSERT_TRUE(QFile::copy(Path(kBraces), Path(QStringLiteral("moved/") + kBraces)));
    table.replace("the long road", "moved along");
    table.replace("Road trip {2}.avi,,", "Road trip {2}.avi,far,");
    Write(QStringLiteral("moved/trip/tables/tags.csv"), table);
    // Started with third as the current folder, from which ../videos does not exist. The
    // environment is built in place and points settings and data at the test's own folders.
    const RunResult imported =
        RunProgram(kCli, L({"import", "../moved/trip/tables/tags.csv"}),
                   Path(QStringLiteral("third")), [this] {
                       QProcessEnvironment environment = EnglishEnvironment();
                       environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigFolder());
                       environment.insert(QStringLiteral("XDG_DATA_HOME"), DataFolder());
                       return environment;
                   }());
    ASSERT_EQ(imported.exitCode, 0) << ::testing::PrintToString(imported);
    EXPECT_EQ(imported.err, QStringLiteral("2 files written.\n"));
    EXPECT_EQ(Tag(ProbeTags(QStringLiteral("moved/trip/videos/tagged.avi")), "title"),
              QStringLiteral("moved along"));
    EXPECT_EQ(Tag(ProbeTags(QStringLiteral("moved/") + kBraces), "title"), QStringLiteral("far"));
    // The original in the test's folder has the same name and must stay untitled: the import wrote
    // the copy that lies relative to the moved table.
    EXPECT_FALSE(ProbeTags(kBraces).contains(QLatin1StringView("title")));

    // Saved through a link to a deeper folder, the names lead from the real folder, where an
    // import through the same link starts.
    ASSERT_TRUE(root.mkpath(QStringLiteral("deep/er/still")));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("deep/er/still")), Path(QStringLiteral("link"))));
    const RunResult linked = Cli(L({"export", "-o", "link/tags.csv", "Road trip {2}.avi"}));
    ASSERT_EQ(linked.exitCode, 0) << ::testing::PrintToString(linked);
    // The real folder deep/er/still is three levels down, hence three steps up. Counted from the
    // link's own place, a single step would seem enough, and it would lead to deep/er.
    EXPECT_TRUE(Bytes(QStringLiteral("link/tags.csv")).contains("\n../../../Road trip {2}.avi,"));
    const RunResult check = Cli(L({"import", "--dry-run", "link/tags.csv"}));
    EXPECT_EQ(check.exitCode, 0) << ::testing::PrintToString(check);
}

} // namespace
} // namespace qm::cli::test
