// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QLocale>
#include <QTranslator>

/// The translators of one program run: the program's own texts, from the translations
/// embedded under ":/i18n" (quillmark_<language>.qm), and Qt's own texts such as the standard
/// buttons, from the "qtbase" translations of the Qt installation. Created in main() after the
/// application object and before any window, which takes its texts when it is built; removed
/// from the application when destroyed. A language without a translation leaves the English
/// texts.
class AppTranslators
{
public:
    /// Installs the translations for `locale` (QLocale::system() in the programs) that exist.
    explicit AppTranslators(const QLocale &locale);
    AppTranslators(const AppTranslators &) = delete;
    AppTranslators &operator=(const AppTranslators &) = delete;

    /// True when a translation of the program's own texts was found and installed.
    bool ProgramTranslated() const { return m_programLoaded; }
    /// True when Qt's own translation was found and installed.
    bool QtTranslated() const { return m_qtLoaded; }

private:
    QTranslator m_program;
    QTranslator m_qt;
    bool m_programLoaded = false;
    bool m_qtLoaded = false;
};
