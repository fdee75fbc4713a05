// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Runs the argument parser and the list-file splitter over fuzzed input inside a scratch
// folder, and checks what they promise: only existing files are accepted, every accepted file
// is a full path, the start-up flags follow the arguments, and list lines are clean.
#include "app/core/command_line.h"
#include "common/core/message_sink.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_support.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

namespace qm::fuzz {

namespace {

class CountingSink : public MessageSink
{
public:
    void Show(const QString &, const QString &, MessageIcon) override { ++count; }
    bool Ask(const QString &, const QString &) override { return false; }
    int count = 0;
};

/// The scratch tree, made once per process: a.avi, sub/b.avi, folder.avi/ (a folder),
/// sub/list.txt naming both files, and list.txt, which each input fills.
class Scratch
{
public:
    Scratch()
    {
        // Qt warns about odd file names on stderr; that is expected here and only slows the run.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        root = m_dir.path() + QLatin1Char('/');
        QDir(root).mkpath(QStringLiteral("sub"));
        QDir(root).mkpath(QStringLiteral("folder.avi"));
        Write(QStringLiteral("a.avi"), "RIFF");
        Write(QStringLiteral("sub/b.avi"), "RIFF");
        Write(QStringLiteral("sub/list.txt"), "b.avi\r\n../a.avi\n\nmissing.avi\n");
    }

    void Write(const QString &relative, const QByteArray &bytes)
    {
        QFile file(root + relative);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

    QString root;

private:
    QTemporaryDir m_dir;
};

/// Arguments that stay inside the scratch folder: the parser itself would follow any path,
/// and the fuzzer must not read whatever the machine holds.
bool Confined(const QString &argument)
{
    return !argument.startsWith(QLatin1Char('/')) && !argument.startsWith(QLatin1Char('~')) &&
           !argument.contains(QStringLiteral("..")) && !argument.contains(QLatin1Char('\\'));
}

void CheckListLines(const QByteArray &bytes)
{
    const QStringList lines = SplitListFile(bytes);
    QM_FUZZ_CHECK(lines.size() <= bytes.count('\n') + 1);
    for (const QString &line : lines) {
        QM_FUZZ_CHECK(!line.isEmpty());
        QM_FUZZ_CHECK(!line.contains(QLatin1Char('\n')));
    }
    bool plain = !bytes.startsWith("\xEF\xBB\xBF") && !bytes.contains('\r');
    for (const char c : bytes)
        plain = plain && static_cast<unsigned char>(c) < 0x80;
    if (plain) {
        QStringList expected =
            QString::fromLatin1(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QM_FUZZ_CHECK(lines == expected);
    }
}

} // namespace

void CheckCommandLine(const std::uint8_t *data, std::size_t size)
{
    static Scratch scratch;
    FuzzInput in(data, size);
    const std::size_t listSize = in.Integer<std::uint16_t>();
    const std::string_view listBytes = in.Take(listSize);
    const QByteArray list(listBytes.data(), static_cast<qsizetype>(listBytes.size()));
    CheckListLines(list);
    scratch.Write(QStringLiteral("list.txt"), list);

    QStringList arguments;
    while (in.Remaining() > 0) {
        const std::string_view piece = in.Until(0);
        const QString argument =
            QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size()));
        if (Confined(argument))
            arguments.append(argument);
    }

    StartupState state;
    CountingSink messages;
    QStringList added;
    CMyCommandLineInfo info(
        state, messages, [&](const QString &path) { added.append(path); }, scratch.root,
        QStringLiteral("Quillmark"));
    ParseCommandLine(arguments, info);

    bool expectFiles = false;
    bool expectUsage = false;
    for (QString argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            expectFiles = true;
            continue;
        }
        argument.remove(0, argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        expectUsage = expectUsage || argument.startsWith(QLatin1Char('h')) ||
                      argument.startsWith(QLatin1Char('?'));
    }
    QM_FUZZ_CHECK(state.filesGiven == expectFiles);
    QM_FUZZ_CHECK(state.usageShown == expectUsage);
    if (expectFiles)
        QM_FUZZ_CHECK(state.folderPath.endsWith(QLatin1Char('/')));
    for (const QString &path : added) {
        QM_FUZZ_CHECK(QFileInfo(path).isAbsolute());
        QM_FUZZ_CHECK(QFileInfo(path).isFile());
    }
}

} // namespace qm::fuzz

#ifndef QM_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    qm::fuzz::CheckCommandLine(data, size);
    return 0;
}
#endif
