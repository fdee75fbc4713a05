// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/quillmark_dlg.h"

CQuillmarkDlg::CQuillmarkDlg(const AppServices &services, QWidget *parent)
    : QDialog(parent), m_services(services)
{
    setWindowTitle(QStringLiteral("Quillmark"));
}
