// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "app/core/app_services.h"

#include <QDialog>

/// The main window: the folder browser shown when the program starts without file arguments.
class CQuillmarkDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CQuillmarkDlg(const AppServices &services, QWidget *parent = nullptr);

private:
    AppServices m_services;
};
