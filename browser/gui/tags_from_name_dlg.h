// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/app_services.h"
#include "common/core/batch_core.h"
#include "common/core/file_read.h"
#include "common/gui/placed_dialog.h"

#include <QDialog>
#include <QSet>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

/// "Tags from File Name…": fills tag fields of the selected files from their names by a
/// pattern such as "{Author} - {Title}" (qm::editor::NamePattern), with a preview of each
/// file's values; fields the pattern does not name keep their values. "Start!" writes the
/// files that match through the journaled save, so that "Undo Last Save" takes it back; a
/// file whose name does not match is named and not written.
///
/// The patterns used are kept in section "Name Pattern" ("01", "02", …, newest first), its
/// geometry in section "Settings" ("Position X4", "Position Y4", "Size X4", "Size Y4").
class CTagsFromNameDlg : public CPlacedDialog
{
    Q_OBJECT

public:
    /// Offers `paths`, read as `reads` (same order: the reads behind the main window's merge,
    /// whose stamps the save checks).
    CTagsFromNameDlg(const AppServices &services, const QStringList &paths,
                     const QList<qm::common::FileRead> &reads, QWidget *parent = nullptr);

    /// What "Start!" hands to the save for the pattern as it stands: the files that match and
    /// whose values change; empty when the pattern is refused.
    QList<qm::common::BatchItem> BatchItems() const;

    /// "Start!" (Enter): writes the files under the progress window and keeps the pattern in
    /// its history. Files that cannot be written are named, and the dialog then stays open
    /// for another "Start!", which writes only those; otherwise it closes.
    void OnStart();
    /// "Start!" wrote (or tried to write) files, however the dialog ends.
    bool SaveRan() const { return m_saveRan; }

protected:
    void FirstShown() override;

private:
    void CreateControls();
    /// Every file planned under the pattern as it stands; empty with `error` set when the
    /// pattern is refused.
    QList<qm::common::BatchItem> Plan(QString &error) const;
    void OnRefreshPreview();
    void ShowRows(const QList<qm::common::BatchItem> &items, const FieldMask &fields);
    bool Save(const QList<qm::common::BatchItem> &items);
    void RememberPattern();

    AppServices m_services;
    QStringList m_paths;
    QList<qm::common::FileRead> m_reads;
    /// Files "Start!" wrote: not written again.
    QSet<QString> m_written;
    QComboBox *m_patternBox = nullptr;
    QLabel *m_status = nullptr;
    QTableWidget *m_preview = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    bool m_saveRan = false;
};
