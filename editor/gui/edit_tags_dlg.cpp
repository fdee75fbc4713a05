// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/gui/edit_tags_dlg.h"

CEditTagsDlg::CEditTagsDlg(const AppServices &services, QWidget *parent)
    : QDialog(parent), m_services(services)
{
    setWindowTitle(QStringLiteral("Quillmark - Edit Tags"));
}

void CEditTagsDlg::AddFile(const QString &path)
{
    m_fileNames.append(path);
}
