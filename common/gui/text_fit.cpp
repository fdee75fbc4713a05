// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/gui/text_fit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <optional>

namespace qm::common {

namespace {

/// A caption and the pixels it may take; nothing for controls without a caption to fit.
struct Caption
{
    QString text;
    int room = 0;
};

/// The widest line of `text` in `font`, without the "&" that marks a shortcut.
int TextWidth(const QFont &font, QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0x1))).remove(u'&');
    text.replace(QChar(0x1), u'&');
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString &line : text.split(u'\n')) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    return width;
}

std::optional<Caption> CaptionOf(const QWidget &control)
{
    if (const auto *label = qobject_cast<const QLabel *>(&control)) {
        if (label->wordWrap() || label->text().isEmpty()) {
            return std::nullopt;
        }
        // A framed label (a token label) keeps two pixels each side inside its frame.
        const int inset = label->frameWidth() > 0 ? 4 : 0;
        return Caption{label->text(), label->contentsRect().width() - 2 * label->margin() - inset};
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(&control)) {
        if (button->text().isEmpty()) {
            return std::nullopt;
        }
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool check = qobject_cast<const QCheckBox *>(button) != nullptr;
        const QRect contents = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
        return Caption{button->text(), contents.width()};
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(&control)) {
        if (group->title().isEmpty()) {
            return std::nullopt;
        }
        // The title sits on the frame's top edge, with the frame's corners either side.
        const int frame = group->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, group);
        return Caption{group->title(), group->width() - 4 * frame - 8};
    }
    return std::nullopt;
}

} // namespace

bool CaptionFits(const QWidget &control)
{
    const std::optional<Caption> caption = CaptionOf(control);
    return !caption || TextWidth(control.font(), caption->text) <= caption->room;
}

bool FitCaptionFont(QWidget &control, const QFont &font)
{
    const std::optional<Caption> caption = CaptionOf(control);
    if (!caption) {
        return true;
    }
    QFont fitted = font;
    while (fitted.pointSizeF() > kSmallestCaptionPoints &&
           TextWidth(fitted, caption->text) > caption->room) {
        fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
    }
    // Only a caption that needs it gets a font of its own: the others follow the window's.
    if (fitted == font) {
        control.setFont(QFont());
    } else {
        control.setFont(fitted);
    }
    return TextWidth(fitted, caption->text) <= caption->room;
}

bool FitCaptionFonts(QWidget &window)
{
    bool fits = true;
    for (QWidget *control : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        fits = FitCaptionFont(*control, window.font()) && fits;
    }
    return fits;
}

} // namespace qm::common
