// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class MessageSink;

/// What reading the command line leaves behind for the start-up choice.
struct StartupState
{
    /// theFolderPath: the folder of the last file argument (or list), ending in "/".
    QString folderPath;
    /// theUsageShown: the usage text was shown, so no window opens.
    bool usageShown = false;
    /// theFilesGiven: some argument was not a switch, so the tag editor opens.
    bool filesGiven = false;
};

/// The usage text shown for "-h", "-?" and "--help".
QString UsageText();

/// Turns command-line arguments, one at a time, into files to edit.
///
/// An argument ending in ".avi" names a file: in lower case always, in any other letter case
/// when the file begins as an AVI file (a missing one is reported as a missing file). Any
/// other argument names a list of files, one per line. Each accepted file is handed to `addFile` as
/// a full path: files from several folders are each opened where they were found. Missing files and
/// unreadable lists are reported through `messages` at once, and parsing goes on.
class CMyCommandLineInfo
{
public:
    using AddFileFn = std::function<void(const QString &path)>;
    /// Told of an argument or list entry that gives no file: its full path and the warning.
    using RejectFn = std::function<void(const QString &path, const QString &text)>;

    /// `currentDir` resolves relative arguments; `applicationName` is the warnings' caption.
    CMyCommandLineInfo(StartupState &state, MessageSink &messages, AddFileFn addFile,
                       QString currentDir, QString applicationName);

    /// One argument. `isSwitch`: the argument began with the switch character, which the
    /// caller has removed from `param`. `last` is not used.
    void ParseParam(const QString &param, bool isSwitch, bool last);

    /// Each missing file, unreadable list or other RIFF file is also handed to `reject`, in
    /// the order of the arguments, after its warning.
    void SetReject(RejectFn reject) { m_reject = std::move(reject); }

private:
    void ReadListFile(const QString &argument, const QString &path);
    void Warn(const QString &path, const QString &text);

    StartupState &m_state;
    MessageSink &m_messages;
    AddFileFn m_addFile;
    RejectFn m_reject;
    QString m_currentDir;
    QString m_applicationName;
};

/// Whether `arguments` (without the program name) ask for the usage text, by ParseParam()'s
/// rule: a switch (ParseCommandLine()) beginning with "h" or "?".
bool AsksForUsage(const QStringList &arguments);

/// Calls ParseParam for each argument (without the program name) in order. A switch begins
/// with "-" ("--" counts as one), and on Windows also with "/"; elsewhere "/" starts a path.
void ParseCommandLine(const QStringList &arguments, CMyCommandLineInfo &info);

/// The names of a list file, one a line; lines end with LF or CR LF, blank lines and a leading
/// UTF-8 byte-order mark are dropped. Each line is the name's bytes (PathFromBytes()); on
/// Windows the text is UTF-8 when the bytes are valid UTF-8, otherwise one character per byte.
QStringList SplitListFile(const QByteArray &bytes);
