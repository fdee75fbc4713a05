// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/tag_field.h"

#include "browser/gui/quillmark_dlg.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionFrame>

CTagField::CTagField(QWidget *parent) : QLineEdit(parent), m_mark(new QLabel(this))
{
    m_mark->setObjectName(QStringLiteral("differsMark"));
    m_mark->setTextFormat(Qt::PlainText);
    //: Shown in grey in a tag field of the main window when the selected files differ in
    //: that tag.
    m_mark->setText(CQuillmarkDlg::tr("(different)"));
    m_mark->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Clicks and drags reach the field beneath, as they would with no mark.
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Inside a line edit a label would take the field's own text colour.
    m_mark->setForegroundRole(QPalette::WindowText);
    m_mark->hide();
    ColourMark();
}

void CTagField::ShowMerge(bool complete, bool differs, const QString &why)
{
    // Grey italic text, as of a hint: these are not the selection's values.
    QPalette shown = palette();
    const QPalette normal = QApplication::palette(this);
    shown.setColor(QPalette::Text, complete ? normal.color(QPalette::Text)
                                            : normal.color(QPalette::PlaceholderText));
    setPalette(shown);
    QFont shownFont = font();
    shownFont.setItalic(!complete);
    setFont(shownFont);
    setToolTip(why);
    PlaceMark();
    m_mark->setVisible(differs);
}

void CTagField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    PlaceMark();
}

void CTagField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        ColourMark();
    }
}

void CTagField::PlaceMark()
{
    // Where the field would draw its placeholder text.
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect text = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    text = text.marginsRemoved(textMargins());
    // A line edit keeps two pixels between its frame and its text.
    text.adjust(2, 0, -2, 0);
    m_mark->setGeometry(text);
}

void CTagField::ColourMark()
{
    QPalette colours = m_mark->palette();
    colours.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    m_mark->setPalette(colours);
}
