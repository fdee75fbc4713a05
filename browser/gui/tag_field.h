// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QLineEdit>

class QLabel;

/// A read-only tag field of the main window, which can show, in grey where its text begins,
/// that the selected files differ in its tag. The field's own text stays the merge's one
/// space, which "Edit Tag(s)" seeds from; the mark is drawn from the merge's flag alone, so a
/// file whose value is one space shows no mark.
class CTagField : public QLineEdit
{
public:
    explicit CTagField(QWidget *parent);

    /// Shows how the merge behind the text stands: `differs` shows the mark; a merge that is
    /// not `complete` is drawn in grey italics, as a hint, with `why` as the tooltip.
    void ShowMerge(bool complete, bool differs, const QString &why);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void PlaceMark();
    void ColourMark();

    QLabel *m_mark;
};
