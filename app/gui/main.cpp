// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/core/command_line.h"
#include "app/gui/process_objects.h"
#include "common/core/app_translators.h"
#include "common/core/path_text.h"
#include "common/core/platform_console.h"

#include <QApplication>

#include <cstdio>

namespace {

/// Prints the usage text to standard output when it is asked for from a terminal: there,
/// without any window system, which a terminal over SSH may lack. False when it is not.
bool PrintUsageToTerminal(int argc, char *argv[])
{
    if (!StdoutIsTerminal()) {
        return false;
    }
    // Only a switch's first characters count, so any decoding of the bytes will do.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    if (!AsksForUsage(arguments)) {
        return false;
    }
    const QCoreApplication core(argc, argv);
    const AppTranslators translators(QLocale::system());
    const QByteArray text = (UsageText() + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (PrintUsageToTerminal(argc, argv)) {
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QLatin1String(kOrganisationName));
    QApplication::setApplicationName(QLatin1String(kApplicationName));
    QApplication::setApplicationVersion(QStringLiteral(QM_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillmark.png")));
    // Before the windows: they take their texts when they are built.
    const AppTranslators translators(QLocale::system());

    ProcessObjects objects;
    // Names are the system's bytes, kept exactly: a name that is not UTF-8 must open the file
    // named, not another.
    objects.theApp.InitInstance(ArgumentsAsNames(argc, argv),
                                QApplication::applicationDirPath() + QLatin1Char('/'),
                                CurrentFolderPath());
    return 0;
}
