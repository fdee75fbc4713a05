// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/gui/edit_tags_dlg.h"

#include <QDate>

CEditTagsDlg::CEditTagsDlg(const AppServices &services, QWidget *parent)
    : QDialog(parent), m_services(services)
{
    setWindowTitle(QStringLiteral("Quillmark - Edit Tags"));
    m_templates[0] = QStringLiteral("{F}");
    m_templates[5] = QStringLiteral("{N}");
    m_templates[3] = QStringLiteral("{N}");
    m_templates[1] = QStringLiteral("{N}");
    m_templates[2] = QStringLiteral("\u00A9 %1").arg(QDate::currentDate().year());
    m_templates[4] = QStringLiteral("Movie");
}

void CEditTagsDlg::AddFile(const QString &path)
{
    m_fileNames.append(path);
}

void CEditTagsDlg::SetTemplate(int slot, const QString &text)
{
    if (slot >= 0 && slot < kSlotCount) {
        m_templates[slot] = text;
    }
}

QString CEditTagsDlg::Template(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_templates[slot] : QString();
}
