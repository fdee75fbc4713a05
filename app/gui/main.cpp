// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/gui/process_objects.h"
#include "common/core/app_translators.h"
#include "common/core/path_text.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QLatin1String(kOrganisationName));
    QApplication::setApplicationName(QLatin1String(kApplicationName));
    QApplication::setApplicationVersion(QStringLiteral(QM_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillmark.png")));
    // Before the windows: they take their texts when they are built.
    const AppTranslators translators(QLocale::system());

    ProcessObjects objects;
    objects.messages.SetTerminalEcho(true);
    // Names are the system's bytes, kept exactly: a name that is not UTF-8 must open the file
    // named, not another.
    objects.theApp.InitInstance(ArgumentsAsNames(argc, argv),
                                QApplication::applicationDirPath() + QLatin1Char('/'),
                                CurrentFolderPath());
    return 0;
}
