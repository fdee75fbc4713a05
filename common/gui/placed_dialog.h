// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/window_placement.h"
#include "common/gui/frame_keeper.h"

#include <QDialog>

class SettingsStore;

/// A dialog that reopens where and as large as the user left it (outer sizes, as the main
/// window keeps its own), or centred on its owner the first time, and keeps that place under
/// `keys` as it moves, resizes and is maximized. Settings and keys must outlive it.
class CPlacedDialog : public QDialog
{
    Q_OBJECT

public:
    CPlacedDialog(SettingsStore &settings, const qm::common::PlacementKeys &keys,
                  QSize minimumOuter, QWidget *parent = nullptr);

    void setVisible(bool visible) override;

protected:
    /// Called once, as the dialog is first shown and after its place was restored: where a
    /// dialog puts the focus.
    virtual void FirstShown() {}

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void RestoreGeometry();
    void RecordPlace();

    SettingsStore &m_settings;
    const qm::common::PlacementKeys &m_keys;
    QSize m_minimumOuter;
    bool m_opened = false;
    FrameKeeper m_frameKeeper;
};
