// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/core/command_line.h"
#include "app/core/quillmark_app.h"
#include "common/core/path_text.h"
#include "tests/support/recording_message_sink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

namespace {

// Checks how command-line arguments become a list of video files, warnings and a startup state,
// and which window then opens. The fixture builds a scratch tree and runs the parser over it;
// callbacks and a recording sink collect files, rejections and messages in the fixture's members,
// which the tests then compare in order. Two tables drive the parameterized tests, one for
// arguments and one for the contents of list files, with single tests for mixed or unusual input.
// The last tests need no fixture: they check the window choice and a whole startup run with
// counting callbacks.
const QString kApp = QStringLiteral("Quillmark");

/// A scratch folder tree: root/a.avi, root/sub/b.avi, root/other/c.avi, root/folder.avi/ (a
/// folder).
class CommandLineTest : public ::testing::Test
{
protected:
    // GoogleTest calls this before each test and each table row, so a file that one test adds is
    // not there for the next.
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so nothing is parsed against a
        // folder that does not exist.
        ASSERT_TRUE(m_dir.isValid());
        // The slash at the end is relied on throughout: names are appended to root without a
        // separator of their own.
        root = m_dir.path() + QLatin1Char('/');
        QDir(root).mkpath(QStringLiteral("sub"));
        QDir(root).mkpath(QStringLiteral("other"));
        QDir(root).mkpath(QStringLiteral("folder.avi"));
        Touch(QStringLiteral("a.avi"));
        Touch(QStringLiteral("sub/b.avi"));
        Touch(QStringLiteral("other/c.avi"));
    }

    /// Makes a file under its exact name, which need not be UTF-8 (PathFromBytes()).
    void Touch(const QString &relative, const QByteArray &bytes = "RIFF")
    {
        // A standard stream opened on the converted path, so that a name such as the single byte
        // FC reaches the disk unchanged.
        std::ofstream file(ToStdPath(root + relative), std::ios::binary);
        // An ASSERT leaves only this helper: the calling test is marked as failed but runs on
        // without the file.
        ASSERT_TRUE(file);
        // The four default bytes are no complete AVI header, yet a.avi is accepted with them: a
        // lower-case .avi name is not checked for its content.
        file.write(bytes.constData(), bytes.size());
    }

    /// Runs the parser over `arguments` with `root` as the current folder.
    void Parse(const QStringList &arguments)
    {
        // The results go into the fixture's members, which are not cleared here: a second call in
        // one test would add to those of the first.
        CMyCommandLineInfo info(
            state, messages, [this](const QString &path) { files.append(path); }, root, kApp);
        // A relative path is recorded as "not absolute", which matches no expected warning, so the
        // comparison of rejected with the shown texts also checks the paths.
        info.SetReject([this](const QString &path, const QString &text) {
            rejected.append(QFileInfo(path).isAbsolute() ? text : QStringLiteral("not absolute"));
        });
        ParseCommandLine(arguments, info);
    }

    // Declared first and so destroyed last; its destructor removes the scratch tree.
    QTemporaryDir m_dir;
    QString root;
    StartupState state;
    RecordingMessageSink messages;
    QStringList files;
    /// The warnings told to the reject callback, each only when it came with a full path.
    QStringList rejected;
};

using Texts = std::vector<const char *>;

// One row of the argument table: what is typed and everything the parser must leave behind.
struct ArgumentCase
{
    const char *name;
    Texts arguments; // "@" stands for the scratch root
    Texts files;     // expected, relative to the root
    Texts warnings;  // expected texts, "@" for the root
    bool usage;
    // True once a file or list is named, even when it is missing: nolist.txt alone gives no file
    // but still sets it.
    bool filesGiven;
    // Compared only when filesGiven is true; the "" in the other rows is just a filler.
    const char *folder; // expected folder relative to the root ("" = root)
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const ArgumentCase &c, std::ostream *os)
{
    *os << c.name;
}

/// The texts with "@" replaced by `root`.
QStringList Rooted(const Texts &items, const QString &root)
{
    QStringList out;
    for (const char *item : items) {
        // No slash follows "@" in the tables because root ends with one: with root /tmp/t/,
        // "@sub/b.avi" becomes /tmp/t/sub/b.avi.
        out.append(QString::fromUtf8(item).replace(QLatin1Char('@'), root));
    }
    return out;
}

/// The paths, each under `root`.
QStringList Under(const Texts &paths, const QString &root)
{
    QStringList out;
    for (const char *path : paths) {
        // Goes through PathFromBytes() and not fromUtf8(), since a table name may hold bytes that
        // are not UTF-8, such as "\xfc".
        out.append(root + PathFromBytes(path));
    }
    return out;
}

class ArgumentRules : public CommandLineTest, public ::testing::WithParamInterface<ArgumentCase>
{};

TEST_P(ArgumentRules, ClassifiesEachArgument)
{
    const ArgumentCase &c = GetParam();
    Parse(Rooted(c.arguments, root));

    // Compares order and repeats too: a.avi given twice must come out twice.
    EXPECT_EQ(files, Under(c.files, root));
    QStringList texts;
    for (const ShownMessage &m : messages.Shown()) {
        // The usage text is shown with the Information icon, so the help rows can expect an empty
        // list of warnings.
        if (m.icon == MessageIcon::Warning) {
            EXPECT_EQ(m.caption, kApp);
            texts.append(m.text);
        }
    }
    EXPECT_EQ(texts, Rooted(c.warnings, root));
    // Each warning must also reach the reject callback, in the same order and with a full path,
    // even where the argument was relative.
    EXPECT_EQ(rejected, texts);
    EXPECT_EQ(state.usageShown, c.usage);
    // The desktop program asks this before it parses, to print the usage on a terminal.
    EXPECT_EQ(AsksForUsage(Rooted(c.arguments, root)), c.usage);
    EXPECT_EQ(state.filesGiven, c.filesGiven);
    if (c.filesGiven) {
        EXPECT_EQ(state.folderPath, root + QString::fromUtf8(c.folder));
    }
}

// The extension decides how a missing name is reported: A.AVI is a file that cannot be found,
// nolist.txt a list that cannot be opened. Help does not stop the parsing: "-h missing.avi a.avi"
// sets the usage flag, warns once and still accepts a.avi. A lone "-" counts as a switch and is
// ignored, and so is "-H".
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentRules,
    ::testing::Values(
        ArgumentCase{"NoArguments", {}, {}, {}, false, false, ""},
        ArgumentCase{"OtherSwitchIgnored", {"-x", "-"}, {}, {}, false, false, ""},
        ArgumentCase{"HelpSwitches", {"-h"}, {}, {}, true, false, ""},
        ArgumentCase{"QuestionSwitch", {"-?"}, {}, {}, true, false, ""},
        ArgumentCase{"LongHelp", {"--help"}, {}, {}, true, false, ""},
        ArgumentCase{"UpperHNotHelp", {"-H"}, {}, {}, false, false, ""},
        ArgumentCase{"HelpWithFilesStillWarns",
                     {"-h", "missing.avi", "a.avi"},
                     {"a.avi"},
                     {"Cannot find file missing.avi"},
                     true,
                     true,
                     ""},
        ArgumentCase{"RelativeAvi", {"a.avi"}, {"a.avi"}, {}, false, true, ""},
        ArgumentCase{
            "RelativeWithFolderPart", {"sub/b.avi"}, {"sub/b.avi"}, {}, false, true, "sub/"},
        ArgumentCase{"SeveralFoldersKeepTheirOwn",
                     {"@sub/b.avi", "@other/c.avi", "a.avi"},
                     {"sub/b.avi", "other/c.avi", "a.avi"},
                     {},
                     false,
                     true,
                     ""},
        ArgumentCase{"AbsoluteArgumentSetsFolder",
                     {"@other/c.avi"},
                     {"other/c.avi"},
                     {},
                     false,
                     true,
                     "other/"},
        ArgumentCase{"DuplicatesStay", {"a.avi", "a.avi"}, {"a.avi", "a.avi"}, {}, false, true, ""},
        ArgumentCase{"MissingAviWarnsAsWritten",
                     {"@sub/none.avi"},
                     {},
                     {"Cannot find file @sub/none.avi"},
                     false,
                     true,
                     "sub/"},
        ArgumentCase{"FolderNamedAviIsNotAFile",
                     {"folder.avi"},
                     {},
                     {"Cannot find file folder.avi"},
                     false,
                     true,
                     ""},
        ArgumentCase{"MissingUpperCaseAviIsAMissingFile",
                     {"A.AVI"},
                     {},
                     {"Cannot find file A.AVI"},
                     false,
                     true,
                     ""},
        ArgumentCase{"MissingList",
                     {"nolist.txt"},
                     {},
                     {"Cannot open list of files nolist.txt"},
                     false,
                     true,
                     ""}),
    [](const ::testing::TestParamInfo<ArgumentCase> &info) {
        // The name becomes the end of the test's name, so it must be unique in the table and hold
        // only letters, digits and underscores.
        return std::string(info.param.name);
    });

// The usage names the program as it is started here.
#ifdef Q_OS_WIN
#define QM_TEST_PROGRAM "quillmark.exe"
#else
// A macro and not a constant, because it is joined to the neighbouring string literals at compile
// time.
#define QM_TEST_PROGRAM "quillmark"
#endif

TEST_F(CommandLineTest, UsageTextAndCaption)
{
    // A further spelling of the help switch, which the argument table does not have.
    Parse({QStringLiteral("-help")});
    // Fatal, because front() on an empty list would be undefined.
    ASSERT_EQ(messages.Shown().size(), 1);
    const ShownMessage &m = messages.Shown().front();
    EXPECT_EQ(m.caption, QStringLiteral("Quillmark"));
    EXPECT_EQ(m.icon, MessageIcon::Information);
    EXPECT_EQ(m.text,
              QStringLiteral("Usage: " QM_TEST_PROGRAM
                             " [Filelist] [Filename1.avi] [Filename1.avi]...\n"
                             "where :\n\t[Filename] is name of AVI files;\n\t[Filelist] is text "
                             "list of AVI files.\n\nIf parameter not present, the GUI for file "
                             "selection opens"));
}

struct ListCase
{
    const char *name;
    // Written to the list file as it stands, so line ends, a byte order mark and bytes that are
    // not UTF-8 arrive unchanged.
    QByteArray bytes;
    Texts files;    // relative to the scratch root
    Texts warnings; // "@" for the root
};

void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

class ListFiles : public CommandLineTest, public ::testing::WithParamInterface<ListCase>
{};

TEST_P(ListFiles, ReadsLinesInOrderRelativeToTheList)
{
    const ListCase &c = GetParam();
    Touch(QStringLiteral("sub/x.avi"));
    Touch(QString::fromUtf8("sub/\u00e9t\u00e9.avi"));
    // In UTF-8 this name is the two bytes C3 BC, while the next file's is the single byte FC. With
    // both on the disk, a parser that converted the list's bytes would pick the wrong one.
    Touch(QString::fromUtf8("sub/\u00fc.avi"));
    Touch(PathFromBytes("sub/\xfc.avi"));
    // The list lies in sub/ while the current folder is root, so the line "x.avi" is found only
    // when it is resolved against the list's own folder.
    Touch(QStringLiteral("sub/set.txt"), c.bytes);

    Parse({QStringLiteral("sub/set.txt")});

    EXPECT_EQ(files, Under(c.files, root));
    QStringList texts;
    // Not filtered by icon, so a message of another kind would fail the row too.
    for (const ShownMessage &m : messages.Shown()) {
        texts.append(m.text);
    }
    EXPECT_EQ(texts, Rooted(c.warnings, QDir::toNativeSeparators(root)));
    // The folder is that of the list, not of the files in it: the row with "../a.avi" accepts a
    // file in root and still expects sub/.
    EXPECT_EQ(state.folderPath, root + QStringLiteral("sub/"));
}

// In "x.avi\n\n\r\nb.avi\n" the second line is empty and the third holds only a carriage return;
// both are skipped without a warning. The row "set.txt" makes the list name itself, which is
// accepted because a line only has to name an existing file. A byte that is not UTF-8 appears in a
// warning as an escape, FD as \xFD.
INSTANTIATE_TEST_SUITE_P(
    Table, ListFiles,
    ::testing::Values(
        ListCase{"Lf", "x.avi\nb.avi\n", {"sub/x.avi", "sub/b.avi"}, {}},
        ListCase{"CrLf", "x.avi\r\nb.avi\r\n", {"sub/x.avi", "sub/b.avi"}, {}},
        ListCase{"NoFinalNewline", "x.avi\nb.avi", {"sub/x.avi", "sub/b.avi"}, {}},
        ListCase{"BlankLinesSkipped", "x.avi\n\n\r\nb.avi\n", {"sub/x.avi", "sub/b.avi"}, {}},
        ListCase{"ExtensionNotTested", "set.txt\n", {"sub/set.txt"}, {}},
        ListCase{"MissingLineWarnsWithPrefix",
                 "x.avi\nnone.avi\nb.avi\n",
                 {"sub/x.avi", "sub/b.avi"},
                 {"Cannot find file @sub/none.avi"}},
        ListCase{"Utf8Names", "\xc3\xa9t\xc3\xa9.avi\n", {"sub/\u00e9t\u00e9.avi"}, {}},
        ListCase{"Utf8WithByteOrderMark", "\xef\xbb\xbfx.avi\n", {"sub/x.avi"}, {}},
        // The bytes name the file, not the text they would be in some encoding: "\xfc" is
        // never taken for the file named "ü" in UTF-8 (which exists here too).
        ListCase{"EightBitNamesAreTheirBytes", "\xfc.avi\n", {"sub/\xfc.avi"}, {}},
        ListCase{"EightBitNameMissing", "\xfd.avi\n", {}, {"Cannot find file @sub/\\xFD.avi"}},
        ListCase{"ParentFolderLine", "../a.avi\n", {"a.avi"}, {}}),
    [](const ::testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, AbsoluteLinesAndListsFromSeveralFolders)
{
    // One absolute line and one relative line: c.avi must resolve to other/, beside the list.
    Touch(QStringLiteral("other/list.txt"), (root + QStringLiteral("sub/b.avi\nc.avi\n")).toUtf8());
    Touch(QStringLiteral("sub/list.txt"), "b.avi\n");

    Parse({QStringLiteral("other/list.txt"), QStringLiteral("a.avi"),
           QStringLiteral("sub/list.txt")});

    // Each list is expanded at its place among the arguments, and b.avi, reached through both
    // lists, stays twice.
    EXPECT_EQ(files,
              (QStringList{root + QStringLiteral("sub/b.avi"), root + QStringLiteral("other/c.avi"),
                           root + QStringLiteral("a.avi"), root + QStringLiteral("sub/b.avi")}));
    EXPECT_TRUE(messages.Shown().isEmpty());
}

TEST_F(CommandLineTest, MessagesComeInArgumentThenLineOrder)
{
    Touch(QStringLiteral("list.txt"), "one.avi\ntwo.avi\n");
    // A name without an extension, like nolist, is taken for a list.
    Parse({QStringLiteral("first.avi"), QStringLiteral("list.txt"), QStringLiteral("nolist"),
           QStringLiteral("last.avi")});

    QStringList texts;
    for (const ShownMessage &m : messages.Shown()) {
        texts.append(m.text);
    }
    // A missing line of a list is reported with its full path in native separators, a missing
    // argument just as it was typed.
    const QString native = QDir::toNativeSeparators(root);
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Cannot find file first.avi"),
                           QStringLiteral("Cannot find file ") + native + QStringLiteral("one.avi"),
                           QStringLiteral("Cannot find file ") + native + QStringLiteral("two.avi"),
                           QStringLiteral("Cannot open list of files nolist"),
                           QStringLiteral("Cannot find file last.avi")}));
}

TEST_F(CommandLineTest, BinaryOrHugeListIsOneWarningAndNothingElse)
{
    Touch(QStringLiteral("sub/x.avi"));
    // A sound file named with an upper-case ".AVI" is no video, so it is taken for a list.
    static const char kWaveBytes[] = "RIFF\x10\0\0\0WAVEx.avi\n";
    // The explicit length keeps the NUL bytes inside the literal, where a plain conversion would
    // stop at the first, and the -1 drops the NUL that ends it.
    Touch(QStringLiteral("sub/MOVIE.AVI"), QByteArray(kWaveBytes, sizeof kWaveBytes - 1));
    Touch(QStringLiteral("sound.wav"), QByteArray(kWaveBytes, sizeof kWaveBytes - 1));
    // Six bytes of text and two NULs. There is no x.avi beside it, so reading it as a list would
    // give "Cannot find file" instead of the expected warning.
    Touch(QStringLiteral("data.bin"), QByteArray("x.avi\n\0\0", 8));
    QFile huge(root + QStringLiteral("big.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte more than 64 MiB, 67108865 bytes, set by resizing so that the test need not write
    // them.
    ASSERT_TRUE(huge.resize(qint64(64) * 1024 * 1024 + 1)); // sparse: zeros
    huge.close();

    Parse({QStringLiteral("sub/MOVIE.AVI"), QStringLiteral("sound.wav"), QStringLiteral("data.bin"),
           QStringLiteral("big.txt")});

    QStringList texts;
    for (const ShownMessage &m : messages.Shown()) {
        texts.append(m.text);
    }
    // A sound file is named as what it is; other binary data is no list.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("sub/MOVIE.AVI is not an AVI video"),
                                  QStringLiteral("sound.wav is not an AVI video"),
                                  QStringLiteral("Cannot open list of files data.bin"),
                                  QStringLiteral("Cannot open list of files big.txt")}));
    // The existing sub/x.avi must not slip in through one of the rejected files.
    EXPECT_TRUE(files.isEmpty());
}

TEST_F(CommandLineTest, AviExtensionInAnyCaseIsAVideoWhenTheFileIsOne)
{
    // Twelve bytes: "RIFF", the little-endian size 4, and the form type "AVI " which that size
    // covers.
    static const char kAviBytes[] = "RIFF\x04\0\0\0AVI ";
    const QByteArray avi(kAviBytes, sizeof kAviBytes - 1);
    Touch(QStringLiteral("sub/MVI_0001.AVI"), avi);
    Touch(QStringLiteral("sub/Clip.Avi"), avi);
    // A text list that happens to be named with an upper-case ".AVI" is still a list.
    Touch(QStringLiteral("LIST.AVI"), "sub/MVI_0001.AVI\na.avi\n");

    Parse({QStringLiteral("sub/MVI_0001.AVI"), QStringLiteral("sub/Clip.Avi"),
           QStringLiteral("LIST.AVI")});

    EXPECT_TRUE(messages.Shown().empty());
    // MVI_0001.AVI comes twice, once as an argument and once as a line of LIST.AVI.
    EXPECT_EQ(files, (QStringList{root + QStringLiteral("sub/MVI_0001.AVI"),
                                  root + QStringLiteral("sub/Clip.Avi"),
                                  root + QStringLiteral("sub/MVI_0001.AVI"),
                                  root + QStringLiteral("a.avi")}));
}

TEST_F(CommandLineTest, UnreadableListWarnsAndParsingGoesOn)
{
    // Found on Linux; on a system without it the test passes with nothing checked. Opening it
    // succeeds, but reading from offset 0 fails because nothing is mapped at that address.
    if (QFile::exists(QStringLiteral("/proc/self/mem"))) {
        // A file that opens but fails on reading.
        Parse({QStringLiteral("/proc/self/mem"), QStringLiteral("a.avi")});
        ASSERT_EQ(messages.Shown().size(), 1);
        EXPECT_EQ(messages.Shown().front().text,
                  QStringLiteral("Cannot open list of files /proc/self/mem"));
        EXPECT_EQ(files, QStringList{root + QStringLiteral("a.avi")});
    }
}

struct ChoiceCase
{
    bool usage;
    bool filesGiven;
    StartupChoice choice;
};

TEST(StartupChoiceTest, ChoosesExactlyOneWindow)
{
    // The four combinations of the two flags: once the usage was shown no window opens, whether
    // files were given or not.
    const ChoiceCase cases[] = {
        {false, false, StartupChoice::MainWindow},
        {false, true, StartupChoice::EditDialog},
        {true, false, StartupChoice::None},
        {true, true, StartupChoice::None},
    };
    for (const ChoiceCase &c : cases) {
        StartupState state;
        state.usageShown = c.usage;
        state.filesGiven = c.filesGiven;
        EXPECT_EQ(CQuillmarkApp::Choose(state), c.choice) << c.usage << c.filesGiven;
    }
}

TEST(StartupChoiceTest, InitInstanceRunsTheChosenWindowWithTheAcceptedFiles)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    // The temporary QFile closes at the end of the statement and leaves an empty a.avi, which is
    // enough for the parser to accept it.
    QFile(root + QStringLiteral("a.avi")).open(QIODevice::WriteOnly);

    struct Run
    {
        QStringList arguments;
        int mainRuns;
        int editRuns;
        QStringList files;
    };
    // A missing file still opens the edit dialog, with an empty list. With "a.avi -h" the file is
    // handed over, but neither window runs.
    const Run runs[] = {
        {{}, 1, 0, {}},
        {{QStringLiteral("-x")}, 1, 0, {}},
        {{QStringLiteral("a.avi")}, 0, 1, {root + QStringLiteral("a.avi")}},
        {{QStringLiteral("missing.avi")}, 0, 1, {}},
        {{QStringLiteral("a.avi"), QStringLiteral("-h")}, 0, 0, {root + QStringLiteral("a.avi")}},
    };
    for (const Run &run : runs) {
        // New for each run, since flags left from an earlier one would change the choice.
        StartupState state;
        RecordingMessageSink messages;
        int mainRuns = 0;
        int editRuns = 0;
        QStringList files;
        CQuillmarkApp app(state, messages,
                          CQuillmarkApp::Runners{
                              [&](const QString &path) { files.append(path); },
                              [&] { ++mainRuns; },
                              [&] { ++editRuns; },
                          });
        // False is expected in each run, also when a window was run.
        EXPECT_FALSE(app.InitInstance(run.arguments, QStringLiteral("/opt/quillmark/"), root));
        EXPECT_EQ(mainRuns, run.mainRuns) << run.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(editRuns, run.editRuns) << run.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(files, run.files);
        // Without arguments the folder is the one passed as second parameter, not the current
        // folder in the third.
        if (run.arguments.isEmpty()) {
            EXPECT_EQ(state.folderPath, QStringLiteral("/opt/quillmark/"));
        }
    }
}

} // namespace
