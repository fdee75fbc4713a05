// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "app/core/app_services.h"

#include <QDialog>
#include <QStringList>

/// The batch tag editor.
class CEditTagsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CEditTagsDlg(const AppServices &services, QWidget *parent = nullptr);

    /// Appends one file (its path as named; rows show the bare name). Only before the run.
    void AddFile(const QString &path);
    const QStringList &FileNames() const { return m_fileNames; }

private:
    AppServices m_services;
    QStringList m_fileNames;
};
