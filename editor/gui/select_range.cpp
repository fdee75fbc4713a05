// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/gui/select_range.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Shows a sample text in a read-only line edit and turns the user's selection into zero-based,
// inclusive positions. SetText fills the field before the run, showEvent selects all of it, and
// OnOK stores the positions and accepts, or rejects when nothing is selected. Start and End
// therefore hold a choice only after an accepted run.
CSelectRange::CSelectRange(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("115"));
    setWindowTitle(tr("Range characters from title"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *prompt = new QLabel(tr("Please select the range of characters for insert"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1050"));
    m_edit->setReadOnly(true);
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &CSelectRange::OnOK);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_edit);
    layout->addLayout(buttons);
    setMinimumWidth(470);
    m_edit->setFocus();
}

void CSelectRange::SetText(const QString &text)
{
    m_text = text;
    m_edit->setText(m_text);
}

void CSelectRange::OnOK()
{
    // With no selection, selectionStart() is -1 and the end would come out as -2, so leave before
    // either field changes.
    if (!m_edit->hasSelectedText()) {
        reject();
        return;
    }
    m_start = m_edit->selectionStart();
    // The end is inclusive: three characters selected from position 2 give 2 and 4.
    m_end = m_start + static_cast<int>(m_edit->selectedText().size()) - 1;
    accept();
}

void CSelectRange::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The sample starts wholly selected, so OK at once takes all of it.
    m_edit->selectAll();
}
