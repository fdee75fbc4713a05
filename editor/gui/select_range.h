// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

/// The range dialog (dialog 115): shows a sample text read-only, wholly selected at first, and
/// returns the selected characters. OK with nothing selected counts as cancelled; Escape and
/// the close box cancel.
class CSelectRange : public QDialog
{
    Q_OBJECT

public:
    explicit CSelectRange(QWidget *parent);

    /// The sample shown; set before the run.
    void SetText(const QString &text);

    /// After an accepted run: 0-based positions of the first and the last selected character.
    int Start() const { return m_start; }
    int End() const { return m_end; }

    /// Button "OK" or Enter: accepts the selection, or cancels when there is none.
    void OnOK();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_text;
    QLineEdit *m_edit = nullptr;
    int m_start = 0;
    int m_end = 0;
};
