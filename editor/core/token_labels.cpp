// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/token_labels.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace qm::editor {

int TokenLabelId(int label)
{
    // The order must match the captions in TokenLabelText() and the cases of PlainToken(), since
    // all three are indexed by the same label.
    static constexpr std::array<int, kTokenLabelCount> ids = {1036, 1037, 1016, 1017, 1018};
    return label >= 0 && label < kTokenLabelCount ? ids[static_cast<size_t>(label)] : -1;
}

QString TokenLabelText(int label)
{
    //: Keep the token in braces; the words say what it inserts.
    static const std::array<const char *, kTokenLabelCount> texts = {
        QT_TRANSLATE_NOOP("TokenLabels", "{F} Filename"),
        QT_TRANSLATE_NOOP("TokenLabels", "{F#-#} Filename Range"),
        QT_TRANSLATE_NOOP("TokenLabels", "{N} Old filed name"),
        QT_TRANSLATE_NOOP("TokenLabels", "{N#-#} Range"),
        QT_TRANSLATE_NOOP("TokenLabels", "{C} Counter")};
    // The table holds only the source texts; translating on each call lets the caption follow the
    // translator installed at that moment.
    return label >= 0 && label < kTokenLabelCount
               ? QCoreApplication::translate("TokenLabels", texts[static_cast<size_t>(label)])
               : QString();
}

QString PlainToken(int label)
{
    // Labels 1 and 3 need a range first and end in the default case, as does a number that is no
    // label.
    switch (label) {
    case 0:
        return QStringLiteral("{F}");
    case 2:
        return QStringLiteral("{N}");
    case 4:
        return QStringLiteral("{C}");
    default:
        return {};
    }
}

QString RangeToken(int label, int first, int last)
{
    // Any label but kFileRangeLabel gives "N", so callers must pass one of the two range labels.
    const QChar letter = label == kFileRangeLabel ? QLatin1Char('F') : QLatin1Char('N');
    // Tokens count from 1: first 7 and last 10 become "8-11".
    return QStringLiteral("{%1%2-%3}").arg(letter).arg(first + 1).arg(last + 1);
}

int HitTestLabels(const QList<QRect> &labels, QPoint point)
{
    for (int i = 0; i < labels.size(); ++i) {
        if (labels[i].contains(point)) {
            return i;
        }
    }
    return -1;
}

LabelChange TokenLabelTracker::Press(int hit)
{
    LabelChange change;
    if (hit >= 0) {
        change.press = hit;
        m_pressed = hit;
    }
    return change;
}

LabelChange TokenLabelTracker::Move(int hit, bool buttonHeld)
{
    LabelChange change;
    // The old label is let go before a new one is taken, so one move can report both: dragging
    // from label 2 to label 3 gives release 2 and press 3.
    if (m_pressed != -1 && m_pressed != hit) {
        change.release = m_pressed;
        m_pressed = -1;
    }
    if (hit >= 0 && buttonHeld) {
        change.press = hit;
        m_pressed = hit;
    }
    return change;
}

LabelChange TokenLabelTracker::Release(int hit)
{
    LabelChange change;
    // This must be compared before m_pressed is cleared below. A release over the pressed label
    // reports both insert and release; one elsewhere only raises the label.
    if (hit >= 0 && hit == m_pressed) {
        change.insert = hit;
    }
    if (m_pressed >= 0) {
        change.release = m_pressed;
        m_pressed = -1;
    }
    return change;
}

TokenInsertion InsertToken(const QString &text, int start, int end, const QString &token)
{
    const auto size = static_cast<int>(text.size());
    // `start` is clamped first because it is the lower limit for `end`; a reversed selection thus
    // shrinks to a caret. In "ab cd", replacing 3 to 5 with "{F}" gives "ab {F}" and caret 6.
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    return TokenInsertion{text.left(start) + token + text.mid(end),
                          start + static_cast<int>(token.size())};
}

QString FileRangeCandidate(const QString &listedName)
{
    // The cut goes by length alone, without looking for a dot: "clip.avi" gives "clip".
    return listedName.size() > 4 ? listedName.left(listedName.size() - 4) : QString();
}

QString RangeSample(const QStringList &candidates)
{
    QString sample;
    for (const QString &candidate : candidates) {
        // The strict comparison keeps the earlier of two equally long names; with no candidates,
        // or only empty ones, the sample stays empty.
        if (candidate.size() > sample.size()) {
            sample = candidate;
        }
    }
    return sample;
}

} // namespace qm::editor
