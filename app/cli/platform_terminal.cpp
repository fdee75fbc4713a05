// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/platform_terminal.h"

#include <QCoreApplication>

#include <csignal>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace qm::cli {

namespace {
constexpr int kDefaultColumns = 80;

volatile std::sig_atomic_t theStopSignal = 0;

extern "C" void NoteStop(int signal)
{
    if (theStopSignal == 0) {
        theStopSignal = signal;
    }
#ifdef _WIN32
    std::signal(signal, NoteStop); // the handler is reset before each call
#endif
}
} // namespace

void PrepareConsole()
{
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
#endif
}

bool IsTerminal(std::FILE *stream)
{
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

int TerminalColumns(std::FILE *stream)
{
#ifdef _WIN32
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(handle, &info)) {
        return info.srWindow.Right - info.srWindow.Left + 1;
    }
#else
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
#endif
    return kDefaultColumns;
}

void CatchStopSignals()
{
#ifdef _WIN32
    for (const int signal : {SIGINT, SIGTERM, SIGBREAK}) {
        std::signal(signal, NoteStop);
    }
#else
    struct sigaction action
    {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    // Not restarted: a wait for a file's lock ends at the signal, and that file is not
    // written. The tag store's reads and writes go on after it: the files in hand are finished,
    // not cut.
    action.sa_flags = 0;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
#endif
}

int StopSignal()
{
    return theStopSignal;
}

QString SignalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
#ifdef SIGHUP
    case SIGHUP:
        return QStringLiteral("SIGHUP");
#endif
    default:
        return QCoreApplication::translate("PlatformTerminal", "signal %1").arg(signal);
    }
}

} // namespace qm::cli
