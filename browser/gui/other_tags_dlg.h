// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "browser/core/item_plan.h"
#include "common/core/app_services.h"
#include "common/gui/placed_dialog.h"

#include <QDialog>

class CProgressWnd;
class ProgressSink;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

/// "Other Tags…": the INFO items of the selected files besides the six fields, merged, and one
/// item's new value in every file from a template of the editor's language, with a preview of
/// each file's old and new value. "Start!" writes it through the journaled save, so that
/// "Undo Last Save" takes it back.
///
/// Its geometry is kept in section "Settings" ("Position X2", "Position Y2", "Size X2",
/// "Size Y2") on every move and resize.
class COtherTagsDlg : public CPlacedDialog
{
    Q_OBJECT

public:
    /// Offers the items of `paths`, read as `reads` (same order: the reads behind the main
    /// window's merge, whose stamps the save checks).
    COtherTagsDlg(const AppServices &services, const QStringList &paths,
                  const QList<qm::common::FileRead> &reads, QWidget *parent = nullptr);

    /// What "Start!" hands to the save for the item and template as they stand; empty when the
    /// item's name is refused.
    QList<qm::common::BatchItem> BatchItems() const;

    /// "Start!" (Enter): a refused item name is named in a message; a save that removes the
    /// item from files asks first. The files are written under the progress window; files that
    /// cannot be written are named, and the dialog then stays open for another "Start!",
    /// which writes only those; otherwise it closes.
    void OnStart();
    /// "Start!" wrote (or tried to write) files, however the dialog ends.
    bool SaveRan() const { return m_saveRan; }

protected:
    void FirstShown() override;

private:
    void CreateControls();
    void FillItemList();
    /// The item the list's pick or the typed name stands for.
    qm::browser::ItemChoice Chosen() const;
    void OnItemPicked();
    void OnRefreshPreview();
    void ShowRows(const QList<qm::browser::ItemRow> &rows);
    /// Writes `items`; true when every file was written, false when the save was declined or
    /// left files to write again (they were named).
    bool Save(const QList<qm::common::BatchItem> &items, const QString &summary);
    void RereadChangedFiles(const QList<qm::common::BatchResult> &results);

    AppServices m_services;
    qm::browser::ItemPlan m_plan;
    QList<qm::browser::MergedItem> m_merged;
    QTableWidget *m_itemList = nullptr;
    QComboBox *m_itemBox = nullptr;
    QLineEdit *m_templateEdit = nullptr;
    QLabel *m_status = nullptr;
    QTableWidget *m_preview = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    bool m_saveRan = false;
};
