// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/app_services.h"
#include "common/core/batch_core.h"
#include "common/core/file_read.h"
#include "common/gui/placed_dialog.h"
#include "editor/core/rename_template.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

/// "Rename Files…": new names for the selected files from a template of their tags ("{Title}"
/// … "{Genre}", with ranges), their names ("{F}", "{F#-#}") and a counter ("{C}"), with a
/// preview of each file's old and new name (refused rows say why). "Start!" renames the files
/// as one journaled batch, which "Undo Last Save" takes back; the extension of each file stays.
///
/// The template's history is kept in section "Rename" ("01", "02", …). Its geometry is kept in
/// section "Settings" ("Position X3", "Position Y3", "Size X3", "Size Y3").
class CRenameFilesDlg : public CPlacedDialog
{
    Q_OBJECT

public:
    /// Offers the rename of `paths`, read as `reads` (same order: the reads behind the main
    /// window's merge, whose stamps the rename checks).
    CRenameFilesDlg(const AppServices &services, const QStringList &paths,
                    const QList<qm::common::FileRead> &reads, QWidget *parent = nullptr);

    /// The template and counter as they stand.
    qm::editor::RenameTemplate Template() const;
    /// What "Start!" hands to the batch for the template as it stands: each file whose name
    /// changes and is not refused; empty while the template is refused.
    QList<qm::common::BatchItem> BatchItems() const;

    /// "Start!" (Enter): renames the files of BatchItems() under the progress window, records
    /// the template in its history, names the files that keep their old names with why, and
    /// closes. Nothing to rename: says so and stays open.
    void OnStart();
    /// "Start!" ran a batch, however the dialog ends.
    bool RenameRan() const { return m_renameRan; }
    /// The files the batch renamed: each file's path before → its path after.
    const QHash<QString, QString> &Renamed() const { return m_renamed; }

protected:
    void FirstShown() override;

private:
    void CreateControls();
    QLayout *CreateCounterControls();
    void CreateTokenMenu();
    void LoadHistory();
    void SaveHistory();
    void OnInsertToken(const QString &token);
    void OnInsertNameRange();
    void OnRefreshPreview();
    void ShowRows();
    void ShowStatus();
    void Rename(const QList<qm::common::BatchItem> &items);

    AppServices m_services;
    QStringList m_paths;
    QList<qm::common::FileRead> m_reads;
    /// The plan of the template as it stands (qm::browser::PlanRenames()).
    QList<qm::common::BatchItem> m_planned;
    /// Why the template is refused; empty when it is not.
    QString m_templateError;
    QComboBox *m_templateBox = nullptr;
    QToolButton *m_tokenButton = nullptr;
    QSpinBox *m_counterFrom = nullptr;
    QSpinBox *m_counterStep = nullptr;
    QSpinBox *m_counterDigits = nullptr;
    QLabel *m_status = nullptr;
    QTableWidget *m_preview = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    bool m_renameRan = false;
    QHash<QString, QString> m_renamed;
};
