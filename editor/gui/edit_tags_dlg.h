// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/app_services.h"
#include "common/gui/frame_keeper.h"
#include "editor/core/edit_settings.h"
#include "editor/core/history_list.h"
#include "editor/core/preview_model.h"
#include "editor/core/refresh_scheduler.h"
#include "editor/core/token_labels.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <memory>

class CProgressWnd;
class ProgressSink;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

/// The batch tag editor (dialog 113): one template per tag, the case, counter, search and
/// replace settings, and a preview of every file's six new tags. "Start!" writes them.
///
/// Settings and history lists are read when the dialog is first shown and written when it
/// closes (either way); its geometry is written on every move and resize.
class CEditTagsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CEditTagsDlg(const AppServices &services, QWidget *parent = nullptr);

    /// Appends one file (its path as named; rows show the bare name). Only before the run.
    void AddFile(const QString &path);
    const QStringList &FileNames() const { return m_fileNames; }
    /// Hands over a read of `path` that values shown before (the main window's) came from:
    /// its old values are taken from it, and saving checks the file against its stamp. Only
    /// before the run.
    void AddShownRead(const QString &path, const qm::common::FileRead &read);

    /// The template of tag field `field` (TagSet order), which openers may seed before the
    /// run; Search and Replace are always taken from the settings when the dialog opens.
    void SetTemplate(int field, const QString &text);
    QString Template(int field) const;

    /// The first show runs the opening (settings, history lists, rows, geometry, first
    /// preview) before the window appears.
    void setVisible(bool visible) override;

    /// "Start!": writes every row's six tags. A save that would remove values from files
    /// asks first (No writes nothing and keeps the dialog open). While it writes, the progress
    /// window counts the files and offers Cancel (or Esc), which stops the save after the
    /// files in hand. Files that cannot be written are named in one message, a stopped save's
    /// message counts the files written and not reached, and the dialog stays open either
    /// way; otherwise the histories are saved and it closes.
    void OnOK();
    /// Escape or the close box: saves the histories and settings, writes no file.
    void reject() override;
    /// "Start!" has written (or tried to write) tags, so files may have changed, however the
    /// dialog ends: a failed save leaves it open, and Esc may then close it.
    bool SaveRan() const { return m_saveRan; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    /// The controls of one tag field: its template box and the check box that applies the
    /// case change and search/replace to it.
    struct FieldControls
    {
        QComboBox *combo = nullptr;
        QCheckBox *check = nullptr;
    };
    /// A box with a history list: its history slot, the box and the text it exchanges.
    struct HistoryBox
    {
        int slot;
        QComboBox *combo;
        QString *text;
    };

    void CreateControls();
    QComboBox *CreateTemplateBox(int id);
    void CreateCounterControls();
    void CreatePreview();
    void ChainTabOrder();
    std::array<HistoryBox, qm::editor::kSlotCount> HistoryBoxes();
    void ConnectRefreshes();
    void OnInitDialog();
    bool DoDataExchange(bool save);
    bool ExchangeCounter(QLineEdit *edit, int minimum, int maximum, int &member);
    void SaveHistory();
    void RefreshChangedFiles(const QList<qm::common::BatchResult> &failures);
    void PostRefresh(int which);
    void OnRefreshPreview(int which);
    void ShowFinishedColumns(int finished);
    void FitPreviewColumns(int which);
    void ShowChangeCount();
    void RestoreGeometry();
    void OnSize();
    void RecordPosition();
    void ApplyLabelChange(const qm::editor::LabelChange &change);
    void ShowLabelPressed(int label, bool pressed);
    void OnInsertToken(int label);
    int FocusedTagSlot() const;
    void ShowMessage(const QString &text);

    AppServices m_services;
    TagTexts m_templates;
    /// Search, Replace, the counter, the case change and the check boxes.
    qm::editor::EditSettings m_values;
    QStringList m_fileNames;
    qm::editor::PreviewModel m_previewModel;
    /// The files the main window handed no read for, read ahead while the dialog opens.
    std::unique_ptr<qm::common::ListReader> m_reads;
    qm::editor::RefreshScheduler m_refresh;
    QList<std::pair<QString, qm::common::FileRead>> m_shownReads;
    QTableView *m_preview = nullptr;
    std::array<FieldControls, qm::tagstore::kFieldCount> m_fields{};
    QComboBox *m_searchBox = nullptr;
    QComboBox *m_replaceBox = nullptr;
    qm::editor::TokenLabelTracker m_labelTracker;

    std::array<QLabel *, qm::editor::kTokenLabelCount> m_tokenLabels{};
    QLineEdit *m_counterFromEdit = nullptr;
    QLineEdit *m_counterStepEdit = nullptr;
    QComboBox *m_digitsList = nullptr;
    QComboBox *m_caseList = nullptr;
    QPushButton *m_startButton = nullptr;
    std::array<int, qm::editor::PreviewModel::kColumnCount> m_columnWidths{};
    bool m_opened = false;
    bool m_showingMessage = false;
    bool m_saveRan = false;
    FrameKeeper m_frameKeeper;
};
