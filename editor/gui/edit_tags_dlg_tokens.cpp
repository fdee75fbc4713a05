// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// The token labels of the edit dialog: they act like push buttons drawn by the dialog, and a
// click puts their token into the tag template that has the keyboard focus.
#include "editor/gui/edit_tags_dlg.h"

#include "editor/gui/select_range.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

using namespace qm::editor;

namespace {

// The rectangles are gathered in label order, so a hit's position in the list is also the label's
// index in m_tokenLabels. geometry() is relative to a label's parent, so the point must be in that
// same parent's coordinates.
int LabelAt(const std::array<QLabel *, kTokenLabelCount> &labels, QPoint point)
{
    QList<QRect> rects;
    for (const QLabel *label : labels) {
        rects.append(label->geometry());
    }
    return HitTestLabels(rects, point);
}

} // namespace

void CEditTagsDlg::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        ApplyLabelChange(m_labelTracker.Press(LabelAt(m_tokenLabels, event->position().toPoint())));
    }
}

void CEditTagsDlg::mouseMoveEvent(QMouseEvent *event)
{
    QDialog::mouseMoveEvent(event);
    // A move event's button() is always NoButton, so whether the left button is still down has to
    // come from buttons().
    const bool held = (event->buttons() & Qt::LeftButton) != 0;
    ApplyLabelChange(
        m_labelTracker.Move(LabelAt(m_tokenLabels, event->position().toPoint()), held));
}

void CEditTagsDlg::mouseReleaseEvent(QMouseEvent *event)
{
    QDialog::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        ApplyLabelChange(
            m_labelTracker.Release(LabelAt(m_tokenLabels, event->position().toPoint())));
    }
}

// Carries out what the tracker decided for one mouse event. A negative index means that part of
// the change does not apply; the old label is raised before the new one is sunk.
void CEditTagsDlg::ApplyLabelChange(const LabelChange &change)
{
    if (change.release >= 0) {
        ShowLabelPressed(change.release, false);
    }
    if (change.press >= 0) {
        ShowLabelPressed(change.press, true);
    }
    if (change.insert >= 0) {
        const int label = change.insert;
        // Queued, so the mouse handler returns before the insertion runs, which for a range label
        // opens a modal dialog.
        QMetaObject::invokeMethod(
            this, [this, label] { OnInsertToken(label); }, Qt::QueuedConnection);
    }
}

void CEditTagsDlg::ShowLabelPressed(int label, bool pressed)
{
    QLabel *widget = m_tokenLabels[static_cast<size_t>(label)];
    // Raised at rest, sunken while held: the look of a push button.
    widget->setFrameShadow(pressed ? QFrame::Sunken : QFrame::Raised);
    widget->setProperty("pressed", pressed);
    // Paints at once, where update() would wait for the event loop.
    widget->repaint();
}

// Gives the index of the tag field whose box, or the line edit inside it, has the focus, and -1
// for any other control, such as the search box.
int CEditTagsDlg::FocusedTagSlot() const
{
    const QWidget *focus = focusWidget();
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        const QComboBox *combo = m_fields[static_cast<size_t>(k)].combo;
        if (focus != nullptr && (focus == combo || focus == combo->lineEdit())) {
            return k;
        }
    }
    return -1;
}

void CEditTagsDlg::OnInsertToken(int label)
{
    const int slot = FocusedTagSlot();
    if (slot < 0) {
        return;
    }
    QLineEdit *edit = m_fields[static_cast<size_t>(slot)].combo->lineEdit();
    // Without a selection both ends are the caret. With "cd" selected in "ab cd", start is 3 and
    // end is 5.
    int start = edit->cursorPosition();
    int end = start;
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        end = start + static_cast<int>(edit->selectedText().size());
    }
    const QString text = edit->text();

    QString token = PlainToken(label);
    if (label == kFileRangeLabel || label == kOldValueRangeLabel) {
        QStringList candidates;
        for (int row = 0; row < m_previewModel.rowCount(); ++row) {
            candidates.append(
                label == kFileRangeLabel
                    ? FileRangeCandidate(m_previewModel.Cell(row, 0))
                    : ReadOldValue(m_services.tagCtrl, m_previewModel.Path(row), slot));
        }
        CSelectRange range(this);
        range.SetText(RangeSample(candidates));
        // Cancelling the range dialog leaves the template as it was.
        if (range.exec() != QDialog::Accepted) {
            return;
        }
        token = RangeToken(label, range.Start(), range.End());
    }

    const TokenInsertion result = InsertToken(text, start, end, token);
    edit->setText(result.text);
    edit->setCursorPosition(result.caret);
    edit->setFocus();
    // Column 0 holds the file and 0 stands for a full refresh, so field 2 refreshes column 3.
    PostRefresh(slot + 1);
}
