// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// The fixture of the quillmark-cli end-to-end tests: the built tool runs on temporary copies
// of AVI files that ffmpeg makes at test time, and its stdout, stderr, exit status and the
// files themselves are checked. ffprobe reads written tags back as a second, independent
// reader, and ffmpeg's per-packet checksums show that the media data is untouched.
#pragma once

#include "tests/support/string_list.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

/// Readable QString values in test failures.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace qm::cli::test {

inline const QString kCli = QStringLiteral(QM_CLI_PATH);
inline const QString kFfmpeg = QStringLiteral(QM_FFMPEG_PATH);
inline const QString kFfprobe = QStringLiteral(QM_FFPROBE_PATH);

/// The two fixture files: one with all six tags (and the encoder's own software tag), and
/// one whose name holds braces and that has none of the six.
inline const QString kTagged = QStringLiteral("tagged.avi");
inline const QString kBraces = QStringLiteral("Road trip {2}.avi");

struct RunResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline void PrintTo(const RunResult &r, std::ostream *os)
{
    *os << "exit " << r.exitCode << "\nstdout:\n"
        << r.out.toStdString() << "\nstderr:\n"
        << r.err.toStdString();
}

/// This process's environment under an English locale: the tool speaks the user's language,
/// and these tests check its English texts whatever the developer's locale is.
inline QProcessEnvironment EnglishEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    return environment;
}

inline RunResult RunProgram(const QString &program, const QStringList &arguments,
                            const QString &folder,
                            const QProcessEnvironment &environment = EnglishEnvironment())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    RunResult result;
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("did not finish normally: ") + process.errorString();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

class CliTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_fixtures = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_fixtures->isValid());
        // Every run of the tool keeps its save journal here, never in the home; Cli() gives
        // each test a folder of its own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(s_fixtures->filePath(QStringLiteral("data"))));
        const QStringList media = {
            QStringLiteral("-v"),   QStringLiteral("error"),
            QStringLiteral("-f"),   QStringLiteral("lavfi"),
            QStringLiteral("-i"),   QStringLiteral("testsrc=size=32x24:rate=4"),
            QStringLiteral("-f"),   QStringLiteral("lavfi"),
            QStringLiteral("-i"),   QStringLiteral("sine=frequency=440:sample_rate=8000"),
            QStringLiteral("-t"),   QStringLiteral("1"),
            QStringLiteral("-c:v"), QStringLiteral("mjpeg"),
            QStringLiteral("-c:a"), QStringLiteral("pcm_u8"),
        };
        const QStringList tags = {
            QStringLiteral("-metadata"), QStringLiteral("title=the long road"),
            QStringLiteral("-metadata"), QStringLiteral("artist=Ann"),
            QStringLiteral("-metadata"), QStringLiteral("copyright=© 2020"),
            QStringLiteral("-metadata"), QStringLiteral("comment=first cut"),
            QStringLiteral("-metadata"), QStringLiteral("ISBJ=Movie"),
            QStringLiteral("-metadata"), QStringLiteral("genre=Drama"),
        };
        const QString folder = s_fixtures->path();
        for (const auto &[name, extra] :
             {std::pair{kTagged, tags}, std::pair{kBraces, QStringList()}}) {
            const QStringList output = {QStringLiteral("-f"), QStringLiteral("avi"), name};
            const RunResult made = RunProgram(kFfmpeg, media + extra + output, folder);
            ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        }
    }

    static void TearDownTestSuite() { s_fixtures.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(s_fixtures);
        for (const QString &name : {kTagged, kBraces}) {
            ASSERT_TRUE(QFile::copy(s_fixtures->filePath(name), Path(name)));
        }
    }

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    /// Runs the tool in the test's folder, with a settings folder of its own there
    /// (ConfigFolder()), so that a tool that touched settings would be seen; in English unless
    /// `environment` says otherwise.
    RunResult Cli(const QStringList &arguments,
                  QProcessEnvironment environment = EnglishEnvironment()) const
    {
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigFolder());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), DataFolder());
        return RunProgram(kCli, arguments, m_dir.path(), environment);
    }

    /// Runs the tool as Cli() does, on a terminal of 120 columns that is its standard input,
    /// output and error, with `input` typed in; `out` holds what the terminal shows (stdout and
    /// stderr together, the typed input echoed), line ends as "\n".
    RunResult CliInTerminal(const QStringList &arguments, const QByteArray &input = {}) const
    {
        QProcessEnvironment environment = EnglishEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigFolder());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), DataFolder());
        // Everything the child needs is made before the fork.
        std::vector<QByteArray> argumentBytes{QFile::encodeName(kCli)};
        for (const QString &argument : arguments) {
            argumentBytes.push_back(argument.toUtf8());
        }
        std::vector<QByteArray> environmentBytes;
        for (const QString &variable : environment.toStringList()) {
            environmentBytes.push_back(variable.toUtf8());
        }
        std::vector<char *> argv;
        for (QByteArray &bytes : argumentBytes) {
            argv.push_back(bytes.data());
        }
        argv.push_back(nullptr);
        std::vector<char *> envp;
        for (QByteArray &bytes : environmentBytes) {
            envp.push_back(bytes.data());
        }
        envp.push_back(nullptr);
        const QByteArray folder = QFile::encodeName(m_dir.path());
        winsize size{};
        size.ws_row = 40;
        size.ws_col = 120;
        int terminal = -1;
        const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
        RunResult result;
        if (child < 0) {
            result.err = QStringLiteral("forkpty failed");
            return result;
        }
        if (child == 0) {
            if (chdir(folder.constData()) == 0) {
                execve(argv[0], argv.data(), envp.data());
            }
            _exit(127);
        }
        if (!input.isEmpty() && write(terminal, input.constData(), std::size_t(input.size())) < 0) {
            result.err = QStringLiteral("cannot type into the terminal");
        }
        QByteArray shown;
        char buffer[4096];
        for (;;) {
            // Ends with EIO once the tool has exited and the terminal has no other user.
            const ssize_t count = read(terminal, buffer, sizeof buffer);
            if (count <= 0) {
                break;
            }
            shown.append(buffer, count);
        }
        close(terminal);
        int status = 0;
        waitpid(child, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = QString::fromUtf8(shown).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return result;
    }

    QString ConfigFolder() const { return m_dir.filePath(QStringLiteral("config")); }
    /// The per-user data folder of the tool's runs: the save journal goes there.
    QString DataFolder() const { return m_dir.filePath(QStringLiteral("data")); }

    QByteArray Bytes(const QString &name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    /// The tool's own JSON for `arguments`, parsed; fails the test when it is not an array.
    static QJsonArray ParseJson(const RunResult &run)
    {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_TRUE(document.isArray()) << run.out.toStdString();
        return document.array();
    }

    /// The format tags as ffprobe reads them.
    QJsonObject ProbeTags(const QString &name) const
    {
        const RunResult probe = RunProgram(
            kFfprobe,
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("format_tags"), QStringLiteral("-of"), QStringLiteral("json"), name},
            m_dir.path());
        EXPECT_EQ(probe.exitCode, 0) << probe.err.toStdString();
        return QJsonDocument::fromJson(probe.out.toUtf8())
            .object()
            .value(QLatin1StringView("format"))
            .toObject()
            .value(QLatin1StringView("tags"))
            .toObject();
    }

    /// A checksum of every packet of every stream: equal before and after means the media
    /// data was not touched.
    QString PacketChecksums(const QString &name) const
    {
        const RunResult sums =
            RunProgram(kFfmpeg,
                       {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), name,
                        QStringLiteral("-map"), QStringLiteral("0"), QStringLiteral("-c"),
                        QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("framemd5"),
                        QStringLiteral("-")},
                       m_dir.path());
        EXPECT_EQ(sums.exitCode, 0) << sums.err.toStdString();
        // Only the packet lines: the header names the input.
        QStringList packets;
        for (const QString &line : sums.out.split(u'\n')) {
            if (!line.startsWith(u'#') && !line.isEmpty()) {
                packets.append(line);
            }
        }
        EXPECT_GT(packets.size(), 4);
        return packets.join(u'\n');
    }

    static QString Tag(const QJsonObject &object, const char *key)
    {
        return object.value(QLatin1StringView(key)).toString();
    }

    QTemporaryDir m_dir;
    static inline std::unique_ptr<QTemporaryDir> s_fixtures;
};

using qm::test::L;

} // namespace qm::cli::test
