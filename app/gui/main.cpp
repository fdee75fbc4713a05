// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/gui/process_objects.h"
#include "common/core/app_translators.h"

#include <QApplication>
#include <QDir>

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
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    objects.theApp.InitInstance(arguments, QApplication::applicationDirPath() + QLatin1Char('/'),
                                QDir::currentPath());
    return 0;
}
