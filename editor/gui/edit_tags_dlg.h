// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "app/core/app_services.h"

#include <QDialog>
#include <QStringList>

#include <array>

/// The batch tag editor (dialog 113).
class CEditTagsDlg : public QDialog
{
    Q_OBJECT

public:
    /// Number of field slots: the six tags (TagSet order), then Search (6) and Replace (7).
    static constexpr int kSlotCount = 8;

    explicit CEditTagsDlg(const AppServices &services, QWidget *parent = nullptr);

    /// Appends one file (its path as named; rows show the bare name). Only before the run.
    void AddFile(const QString &path);
    const QStringList &FileNames() const { return m_fileNames; }

    /// The template of field slot `slot` (0 to 7). Openers seed slots 0 to 5 before the run;
    /// Search and Replace are always taken from the settings when the dialog opens.
    void SetTemplate(int slot, const QString &text);
    QString Template(int slot) const;

private:
    AppServices m_services;
    std::array<QString, kSlotCount> m_templates;
    QStringList m_fileNames;
};
