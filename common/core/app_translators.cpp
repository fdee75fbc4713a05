// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/app_translators.h"

#include <QCoreApplication>
#include <QLibraryInfo>

AppTranslators::AppTranslators(const QLocale &locale)
{
    // The UI languages come in the user's order (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG
    // on Unix). The first one the program speaks wins: English is the source language, so
    // "en:de" stays English, where asking QTranslator for the whole list would pick German.
    for (const QString &name : locale.uiLanguages()) {
        const QLocale language(name);
        if (language.language() == QLocale::English) {
            return;
        }
        if (language.language() == QLocale::C) {
            continue;
        }
        if (m_program.load(language, QStringLiteral("quillmark"), QStringLiteral("_"),
                           QStringLiteral(":/i18n"))) {
            m_programLoaded = QCoreApplication::installTranslator(&m_program);
            // Qt's own texts in the same language, so a message box does not mix two.
            m_qtLoaded = m_qt.load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                         QCoreApplication::installTranslator(&m_qt);
            return;
        }
    }
}
