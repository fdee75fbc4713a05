// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/core/command_line.h"
#include "common/core/avi_name.h"

#include "common/core/message_sink.h"
#include "common/core/path_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

QString CannotFindFile(const QString &path)
{
    return QCoreApplication::translate("CMyCommandLineInfo", "Cannot find file %1").arg(path);
}

QString NotAnAviVideo(const QString &path)
{
    //: A file given to open holds sound or other RIFF data, not a video or a list of files.
    return QCoreApplication::translate("CMyCommandLineInfo", "%1 is not an AVI video").arg(path);
}

QString CannotOpenList(const QString &path)
{
    return QCoreApplication::translate("CMyCommandLineInfo", "Cannot open list of files %1")
        .arg(path);
}

/// Largest list file read: about a million lines of file names.
constexpr qint64 kMaxListFileBytes = qint64(64) * 1024 * 1024;

// Every file is looked up and opened by its exact name (ToStdPath): Qt's own name conversion
// turns a name that is not UTF-8 into another name.

/// Only an existing regular file (or a link to one) counts: a folder named x.avi does not.
bool IsExistingFile(const QString &path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(ToStdPath(path), ec);
}

/// Up to `count` bytes from the start of the regular file at `path`; false when it cannot be
/// read. Never opens anything but a regular file, so a pipe cannot make it wait.
bool ReadHead(const QString &path, qint64 count, QByteArray &bytes)
{
    if (!IsExistingFile(path)) {
        return false;
    }
    std::ifstream file(ToStdPath(path), std::ios::binary);
    if (!file) {
        return false;
    }
    bytes.resize(count);
    file.read(bytes.data(), count);
    if (file.bad()) {
        return false;
    }
    bytes.resize(file.gcount());
    return true;
}

/// Whether the file begins as an AVI file does: a RIFF header of form type "AVI ".
bool StartsAsAviFile(const QString &path)
{
    QByteArray head;
    return ReadHead(path, 12, head) && qm::common::IsAviHeader(head);
}

QString FolderOf(const QString &absolutePath)
{
    return QFileInfo(absolutePath).absolutePath() + QLatin1Char('/');
}

QString ForDisplay(const QString &path)
{
    return PathForDisplay(QDir::toNativeSeparators(path));
}

/// `argument` without its switch character ("-", "--", on Windows also "/"); none when it
/// is no switch.
std::optional<QString> SwitchOf(QString argument)
{
    bool isSwitch = argument.startsWith(QLatin1Char('-'));
#ifdef _WIN32
    isSwitch = isSwitch || argument.startsWith(QLatin1Char('/'));
#endif
    if (!isSwitch) {
        return std::nullopt;
    }
    argument.remove(0, 1);
    if (argument.startsWith(QLatin1Char('-'))) {
        argument.remove(0, 1);
    }
    return argument;
}

bool IsUsageSwitch(const QString &param)
{
    // Only the first character counts: -h, -help, -? and --help all ask for the usage.
    return param.startsWith(QLatin1Char('?')) || param.startsWith(QLatin1Char('h'));
}

} // namespace

QString UsageText()
{
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("quillmark.exe");
#else
    const QString program = QStringLiteral("quillmark");
#endif
    //: %1 is the program's command (quillmark); the texts in brackets name what is given in
    //: its place.
    return QCoreApplication::translate(
               "CMyCommandLineInfo",
               "Usage: %1 [Filelist] [Filename1.avi] [Filename1.avi]...\nwhere :\n\t[Filename] "
               "is name of AVI files;\n\t[Filelist] is text list of AVI files.\n\nIf parameter not "
               "present, the GUI for file selection opens")
        .arg(program);
}

CMyCommandLineInfo::CMyCommandLineInfo(StartupState &state, MessageSink &messages,
                                       AddFileFn addFile, QString currentDir,
                                       QString applicationName)
    : m_state(state), m_messages(messages), m_addFile(std::move(addFile)),
      m_currentDir(std::move(currentDir)), m_applicationName(std::move(applicationName))
{}

void CMyCommandLineInfo::ParseParam(const QString &param, bool isSwitch, bool /*last*/)
{
    if (isSwitch) {
        if (IsUsageSwitch(param)) {
            m_messages.Show(UsageText(), QStringLiteral("Quillmark"), MessageIcon::Information);
            m_state.usageShown = true;
        }
        return;
    }

    m_state.filesGiven = true;
    // Each argument is resolved where it was given: relative ones against the current folder.
    const QString path = QFileInfo(QDir(m_currentDir), param).absoluteFilePath();
    m_state.folderPath = FolderOf(path);

    // Cameras name their files in upper case (MVI_0001.AVI): an extension of ".avi" in any
    // letter case names a video when the file is one. Only a lower-case ".avi" is taken for a
    // video whatever it holds; under another case a text file is still read as a list.
    if (qm::common::IsAviName(param)) {
        if (!IsExistingFile(path)) {
            Warn(path, CannotFindFile(PathForDisplay(param)));
            return;
        }
        if (qm::common::IsLowerCaseAviName(param) || StartsAsAviFile(path)) {
            m_addFile(path);
            return;
        }
    }
    ReadListFile(param, path);
}

void CMyCommandLineInfo::ReadListFile(const QString &argument, const QString &path)
{
    // Read the whole list before acting on it, so a read error part way adds nothing of it.
    QByteArray bytes;
    if (!ReadHead(path, kMaxListFileBytes + 1, bytes)) {
        Warn(path, CannotOpenList(PathForDisplay(argument)));
        return;
    }
    // Sound and other RIFF files are named for what they are, not taken for a broken list.
    if (bytes.startsWith("RIFF") && !qm::common::IsAviHeader(bytes)) {
        Warn(path, NotAnAviVideo(PathForDisplay(argument)));
        return;
    }
    // A text list is small and holds no NUL byte. Anything else, such as a video of another
    // kind named "A.AVI", is no list: one warning for it instead of one per line of binary
    // junk, and without loading a whole video into memory.
    if (bytes.size() > kMaxListFileBytes || bytes.contains('\0')) {
        Warn(path, CannotOpenList(PathForDisplay(argument)));
        return;
    }

    const QDir listFolder(m_state.folderPath);
    for (const QString &line : SplitListFile(bytes)) {
        const QString entry = QDir::cleanPath(listFolder.absoluteFilePath(line));
        if (IsExistingFile(entry)) {
            m_addFile(entry);
        } else {
            Warn(entry, CannotFindFile(ForDisplay(entry)));
        }
    }
}

void CMyCommandLineInfo::Warn(const QString &path, const QString &text)
{
    m_messages.Show(text, m_applicationName, MessageIcon::Warning);
    if (m_reject) {
        m_reject(path, text);
    }
}

bool AsksForUsage(const QStringList &arguments)
{
    return std::any_of(arguments.begin(), arguments.end(), [](const QString &argument) {
        const std::optional<QString> param = SwitchOf(argument);
        return param && IsUsageSwitch(*param);
    });
}

void ParseCommandLine(const QStringList &arguments, CMyCommandLineInfo &info)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const std::optional<QString> param = SwitchOf(arguments[i]);
        info.ParseParam(param.value_or(arguments[i]), param.has_value(), i + 1 == arguments.size());
    }
}

QStringList SplitListFile(const QByteArray &bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        body.remove(0, 3);
    }
#ifdef _WIN32
    // Names are UTF-16 here: 8-bit text is read one character per byte.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (utf8.hasError()) {
        text = QString::fromLatin1(body);
    }
    const QByteArray newline("\n");
#else
    // Names are bytes here: each line names the file of exactly its bytes, whatever their
    // encoding (PathFromBytes()).
    const QByteArray &text = body;
    const char newline = '\n';
#endif

    QStringList lines;
    for (auto line : text.split(newline)) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        // A blank line names no file (it would otherwise resolve to the folder itself).
        if (!line.isEmpty()) {
#ifdef _WIN32
            lines.append(line);
#else
            lines.append(PathFromBytes(line));
#endif
        }
    }
    return lines;
}
