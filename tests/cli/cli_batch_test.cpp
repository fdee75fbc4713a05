// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// A batch of quillmark-cli set meeting the world: files changed or replaced by another
// process after the batch started, and stop signals in the middle of a batch.
#include "tests/cli/cli_fixture.h"

#include <QStandardPaths>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::cli::test {
namespace {

/// True once some process waits in /proc/locks for a lock on the file with inode `inode`.
bool SomeoneWaitsForLock(ino_t inode)
{
    std::ifstream locks("/proc/locks");
    const std::string suffix = ":" + std::to_string(inode) + " ";
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") != std::string::npos && (line + " ").find(suffix) != std::string::npos)
            return true;
    }
    return false;
}

/// A shared lock on a file, as a reader in another process holds it, until Release(). Not
/// inherited by the tool: a lock belongs to the open file, shared by every copy.
class HeldReadLock
{
public:
    explicit HeldReadLock(const QString &path)
        : m_fd(::open(path.toStdString().c_str(), O_RDONLY | O_CLOEXEC))
    {
        struct stat st
        {};
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_SH) == 0 && ::fstat(m_fd, &st) == 0;
        m_inode = st.st_ino;
    }
    ~HeldReadLock() { Release(); }
    HeldReadLock(const HeldReadLock &) = delete;
    HeldReadLock &operator=(const HeldReadLock &) = delete;

    bool Held() const { return m_held; }
    void Release()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = -1;
    }
    /// Starts the tool with `arguments` in `folder` and waits up to a minute until it waits
    /// for this lock.
    bool StartWaiter(QProcess &tool, const QString &folder, const QStringList &arguments) const
    {
        tool.setWorkingDirectory(folder);
        tool.setProcessEnvironment(EnglishEnvironment());
        tool.start(kCli, arguments);
        if (!tool.waitForStarted()) {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!SomeoneWaitsForLock(m_inode) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return SomeoneWaitsForLock(m_inode);
    }

private:
    int m_fd;
    bool m_held = false;
    ino_t m_inode = 0;
};

TEST_F(CliTest, FilesChangedOrReplacedBeforeTheirTurnAreNamedAndNotWritten)
{
    for (const char *name : {"a.avi", "b.avi", "c.avi"}) {
        ASSERT_TRUE(QFile::copy(Path(kTagged), Path(QString::fromUtf8(name))));
    }
    // Holding a shared lock on every file lets the batch read them all, then leaves them to
    // their turns and makes it wait at its first: the moment to change the others behind its
    // back.
    HeldReadLock held(Path(QStringLiteral("a.avi")));
    HeldReadLock heldB(Path(QStringLiteral("b.avi")));
    HeldReadLock heldC(Path(QStringLiteral("c.avi")));
    ASSERT_TRUE(held.Held() && heldB.Held() && heldC.Held());
    QProcess batch;
    ASSERT_TRUE(held.StartWaiter(batch, m_dir.path(),
                                 L({"set", "--title", "{N} (edited)", "a.avi", "b.avi", "c.avi"})));
    // The writers that try b.avi and c.avi beside a.avi give up at once; let the slowest
    // of them have tried before the locks go.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    heldB.Release();
    heldC.Release();

    // A second process edits b.avi; c.avi is replaced by another video.
    const RunResult other = Cli(L({"set", "--title", "changed elsewhere", "b.avi"}));
    ASSERT_EQ(other.exitCode, 0) << ::testing::PrintToString(other);
    std::filesystem::rename(Path(kBraces).toStdString(),
                            Path(QStringLiteral("c.avi")).toStdString());
    held.Release();

    ASSERT_TRUE(batch.waitForFinished(120'000));
    const QString err = QString::fromUtf8(batch.readAllStandardError());
    EXPECT_EQ(batch.exitCode(), 1) << err.toStdString();
    const QString changed = QStringLiteral("was changed by another program after its tags");
    EXPECT_TRUE(err.contains(QStringLiteral("quillmark-cli: b.avi: The file ") + changed))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("quillmark-cli: c.avi: The file ") + changed))
        << err.toStdString();
    EXPECT_TRUE(err.endsWith(QStringLiteral("1 file written, 2 failed.\n"))) << err.toStdString();

    const QJsonArray files = ParseJson(Cli(L({"show", "--json", "a.avi", "b.avi", "c.avi"})));
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(Tag(files[0].toObject(), "title"), QStringLiteral("the long road (edited)"));
    EXPECT_EQ(Tag(files[1].toObject(), "title"), QStringLiteral("changed elsewhere"));
    EXPECT_EQ(Tag(files[2].toObject(), "title"), QString());
    EXPECT_EQ(ProbeTags(QStringLiteral("b.avi")).value(QLatin1StringView("title")).toString(),
              QStringLiteral("changed elsewhere"));
}

// Ctrl-C while the batch waits for the locks of files another process reads: the wait ends
// at once, those files are not written and count as not written, and the batch stops.
TEST_F(CliTest, StopSignalEndsAWaitForALock)
{
    for (const char *name : {"a.avi", "b.avi"}) {
        ASSERT_TRUE(QFile::copy(Path(kTagged), Path(QString::fromUtf8(name))));
    }
    const QByteArray before = Bytes(kTagged);
    HeldReadLock held(Path(QStringLiteral("a.avi")));
    HeldReadLock heldB(Path(QStringLiteral("b.avi")));
    ASSERT_TRUE(held.Held() && heldB.Held());
    QProcess batch;
    ASSERT_TRUE(
        held.StartWaiter(batch, m_dir.path(), L({"set", "--title", "new", "a.avi", "b.avi"})));
    ::kill(static_cast<pid_t>(batch.processId()), SIGINT);
    const bool ended = batch.waitForFinished(20'000);
    held.Release(); // a tool still waiting goes on now, and is waited for below
    heldB.Release();
    if (!ended) {
        batch.waitForFinished(120'000);
    }
    EXPECT_TRUE(ended) << "the tool went on waiting after SIGINT";
    const QString err = QString::fromUtf8(batch.readAllStandardError());
    EXPECT_EQ(batch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(batch.exitCode(), 128 + SIGINT) << err.toStdString();
    EXPECT_EQ(err, QStringLiteral("0 files written, 2 not written: stopped by SIGINT.\n"));
    EXPECT_EQ(Bytes(QStringLiteral("a.avi")), before);
    EXPECT_EQ(Bytes(QStringLiteral("b.avi")), before);
}

TEST_F(CliTest, AFileNamedAgainThroughALinkIsNotTakenForAChangeByOthers)
{
    std::filesystem::create_symlink("tagged.avi", Path(QStringLiteral("link.avi")).toStdString());
    const RunResult run = Cli(L({"set", "--title", "{N}!", "tagged.avi", "link.avi"}));
    EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(run);
    // One file, written once under its first name and counted once.
    EXPECT_EQ(run.err, QStringLiteral("1 file written, 1 unchanged.\n"));
    const QJsonArray files = ParseJson(Cli(L({"show", "--json", "tagged.avi"})));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(Tag(files[0].toObject(), "title"), QStringLiteral("the long road!"));
}

TEST_F(CliTest, WritingTheSameTagsAgainIsUnchangedNotWritten)
{
    const QStringList set = L({"set", "--title", "same", "tagged.avi"});
    EXPECT_EQ(Cli(set).err, QStringLiteral("1 file written.\n"));
    const RunResult again = Cli(set);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.err, QStringLiteral("0 files written, 1 unchanged.\n"));
}

// set --json and import --json: one object per file in the order given, with the tags each
// file now holds and what became of it; the summary stays on stderr.
TEST_F(CliTest, SetAndImportJsonGiveEachFilesOutcomeAndTagsInOrder)
{
    Write(QStringLiteral("notes.avi"), "just some text, not a video\n");
    ASSERT_EQ(Cli(L({"set", "--title", "Clip 3", "Road trip {2}.avi"})).exitCode, 0);
    const RunResult set = Cli(L({"set", "--json", "--title", "Clip {C}", "--genre", "",
                                 "tagged.avi", "missing.avi", "notes.avi", "Road trip {2}.avi"}));
    EXPECT_EQ(set.exitCode, 1) << ::testing::PrintToString(set);
    EXPECT_TRUE(set.err.endsWith(QStringLiteral("1 file written, 1 unchanged, 2 failed.\n")))
        << ::testing::PrintToString(set);
    const QJsonArray files = ParseJson(set);
    struct Expected
    {
        const char *file;
        const char *outcome;
        const char *title; // null: not written, with an error
    };
    // The counter counts the files found (notes.avi too); the braces file already held its
    // values.
    const Expected expected[] = {{"tagged.avi", "written", "Clip 1"},
                                 {"missing.avi", "failed", nullptr},
                                 {"notes.avi", "failed", nullptr},
                                 {"Road trip {2}.avi", "unchanged", "Clip 3"}};
    ASSERT_EQ(files.size(), std::size(expected)) << set.out.toStdString();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QJsonObject file = files[i].toObject();
        const Expected &e = expected[i];
        SCOPED_TRACE(e.file);
        EXPECT_EQ(Tag(file, "file"), QDir::toNativeSeparators(Path(QString::fromUtf8(e.file))));
        EXPECT_EQ(Tag(file, "outcome"), QLatin1StringView(e.outcome));
        if (e.title != nullptr) {
            EXPECT_EQ(Tag(file, "title"), QString::fromUtf8(e.title));
            EXPECT_TRUE(file.value(QLatin1StringView("genre")).isString());
            EXPECT_FALSE(file.contains(QLatin1StringView("error")));
        } else {
            EXPECT_TRUE(file.value(QLatin1StringView("title")).isNull());
            EXPECT_FALSE(Tag(file, "error").isEmpty());
        }
    }
    // The tags reported are the ones the file holds.
    EXPECT_EQ(Tag(files[0].toObject(), "author"), QStringLiteral("Ann"));
    EXPECT_EQ(Tag(ProbeTags(kTagged), "title"), QStringLiteral("Clip 1"));

    // import: one object per row, in table order, a row refused before the batch included.
    Write(QStringLiteral("tags.csv"),
          "File,Comment\ngone.avi,x\ntagged.avi,from a table\nRoad trip {2}.avi,\n");
    const RunResult imported = Cli(L({"import", "--json", "tags.csv"}));
    EXPECT_EQ(imported.exitCode, 1) << ::testing::PrintToString(imported);
    const QJsonArray rows = ParseJson(imported);
    ASSERT_EQ(rows.size(), 3) << imported.out.toStdString();
    EXPECT_EQ(Tag(rows[0].toObject(), "outcome"), QStringLiteral("failed"));
    EXPECT_EQ(Tag(rows[0].toObject(), "file"),
              QDir::toNativeSeparators(Path(QStringLiteral("gone.avi"))));
    EXPECT_EQ(Tag(rows[0].toObject(), "error"), QStringLiteral("Cannot find file"));
    EXPECT_EQ(Tag(rows[1].toObject(), "outcome"), QStringLiteral("written"));
    EXPECT_EQ(Tag(rows[1].toObject(), "comment"), QStringLiteral("from a table"));
    EXPECT_EQ(Tag(rows[1].toObject(), "title"), QStringLiteral("Clip 1")); // kept
    EXPECT_EQ(Tag(rows[2].toObject(), "outcome"), QStringLiteral("unchanged"));
}

TEST_F(CliTest, TemplatesThatWouldPassTheSizeLimitAreRefusedPerFile)
{
    // Sixty copies of the old comment each time: 9, 540, 32400, about 2 million characters,
    // then past what a tag list holds, which is refused before anything is expanded.
    const QString sixty = QStringLiteral("{N}").repeated(60);
    for (int round = 0; round < 6; ++round) {
        const QByteArray before = Bytes(kTagged);
        const RunResult dryRun = Cli({QStringLiteral("set"), QStringLiteral("--dry-run"),
                                      QStringLiteral("--comment"), sixty, kTagged, kBraces});
        EXPECT_EQ(Bytes(kTagged), before);
        const RunResult run =
            Cli({QStringLiteral("set"), QStringLiteral("--comment"), sixty, kTagged, kBraces});
        if (run.exitCode == 1) {
            EXPECT_EQ(round, 3);
            // The dry run before it named the same refusal and failed as the real run did.
            EXPECT_EQ(dryRun.exitCode, 1);
            EXPECT_TRUE(dryRun.err.contains(QStringLiteral("tagged.avi: The template of Comment")))
                << dryRun.err.toStdString();
            EXPECT_TRUE(dryRun.err.endsWith(
                QStringLiteral("Dry run: 1 file previewed, nothing written.\n")))
                << dryRun.err.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("tagged.avi: The template of Comment "
                                                        "could make a value longer than a tag "
                                                        "can hold (16 MiB)")))
                << run.err.toStdString();
            // The other file has no comment: sixty times nothing changes nothing.
            EXPECT_TRUE(
                run.err.endsWith(QStringLiteral("0 files written, 1 unchanged, 1 failed.\n")))
                << run.err.toStdString();
            EXPECT_EQ(Bytes(kTagged), before);
            return;
        }
        ASSERT_EQ(run.exitCode, 0) << run.err.left(300).toStdString();
    }
    ADD_FAILURE() << "never refused";
}

TEST_F(CliTest, AFileSizeLimitIsARefusalNotTheEnd)
{
    // Under a limit below the size of the copy that makes room, the copy cannot be written:
    // the file is named with the cause, left as it was, and the batch goes on.
    const QByteArray before = Bytes(kTagged);
    const QString limit = QString::number(before.size() / 1024);
    const RunResult run = RunProgram(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("ulimit -f %1; exec \"$0\" \"$@\"").arg(limit), kCli,
         QStringLiteral("set"), QStringLiteral("--no-undo"), QStringLiteral("--comment"),
         QString(3000, u'c'), kTagged, kBraces},
        m_dir.path());
    EXPECT_EQ(run.exitCode, 1) << ::testing::PrintToString(run);
    EXPECT_TRUE(run.err.contains(QStringLiteral("tagged.avi: Making room for the tags would pass "
                                                "the largest file size allowed here")))
        << run.err.toStdString();
    EXPECT_EQ(Bytes(kTagged), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

struct StopCase
{
    int signal;
    const char *name;
};

void PrintTo(const StopCase &c, std::ostream *os)
{
    *os << c.name;
}

class CliStopTest : public CliTest, public ::testing::WithParamInterface<StopCase>
{};

// strace sends the signal at the third flush of the tool's main thread: the journal flushes
// its start and its list of files first, then the outcomes of the files a group at a time.
// Files are written several at once, so by then some are written and some not begun. The
// files in hand are finished, no other is begun, and the summary counts exactly the files
// that hold their new values.
TEST_P(CliStopTest, StopSignalFinishesTheFilesInHandAndSaysWhatWasWritten)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty() ||
        RunProgram(strace, L({"-o", "/dev/null", "true"}), m_dir.path()).exitCode != 0) {
        GTEST_SKIP() << "strace is missing or may not trace here";
    }
    constexpr int kFiles = 200;
    QStringList files;
    for (int i = 1; i <= kFiles; ++i) {
        files.append(QStringLiteral("f%1.avi").arg(i, 3, 10, QLatin1Char('0')));
        ASSERT_TRUE(QFile::copy(Path(kTagged), Path(files.last())));
    }
    const QString inject =
        QStringLiteral("inject=fsync:signal=%1:when=3").arg(QLatin1StringView(GetParam().name));
    // The leak checker of a sanitizer build cannot stop a traced process at exit; it would
    // turn the normal exit into a crash.
    QProcessEnvironment environment = EnglishEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    const RunResult run =
        RunProgram(strace,
                   L({"-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e"}) +
                       QStringList{inject, kCli} + L({"set", "--title", "new {C}"}) + files,
                   m_dir.path(), environment);
    EXPECT_EQ(run.exitCode, 128 + GetParam().signal) << ::testing::PrintToString(run);

    const QJsonArray shown =
        ParseJson(Cli(QStringList{QStringLiteral("show"), QStringLiteral("--json")} + files));
    ASSERT_EQ(shown.size(), kFiles);
    int written = 0;
    for (int i = 0; i < kFiles; ++i) {
        const QString title = Tag(shown[i].toObject(), "title");
        if (title != QStringLiteral("the long road")) {
            EXPECT_EQ(title, QStringLiteral("new %1").arg(i + 1)) << "file " << i + 1;
            ++written;
        }
        EXPECT_EQ(Tag(shown[i].toObject(), "author"), QStringLiteral("Ann"));
    }
    EXPECT_GT(written, 0);
    EXPECT_LT(written, kFiles);
    const QString files1 =
        written == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(written);
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("%1 written, %2 not written: stopped by %3.\n")
                                     .arg(files1)
                                     .arg(kFiles - written)
                                     .arg(QLatin1StringView(GetParam().name))))
        << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, CliStopTest,
                         ::testing::Values(StopCase{SIGINT, "SIGINT"}, StopCase{SIGTERM, "SIGTERM"},
                                           StopCase{SIGHUP, "SIGHUP"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace qm::cli::test
