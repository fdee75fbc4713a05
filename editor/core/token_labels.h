// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace qm::editor {

/// Number of token labels; their index order is the hit-test order.
inline constexpr int kTokenLabelCount = 5;
/// Label indexes of the two range tokens, which ask for a range first.
inline constexpr int kFileRangeLabel = 1;
inline constexpr int kOldValueRangeLabel = 3;

/// Control number of token label `label` (0 to 4): 1036, 1037, 1016, 1017, 1018.
int TokenLabelId(int label);
/// Caption of token label `label`, for example "{F} Filename".
QString TokenLabelText(int label);
/// The token a plain label inserts: "{F}", "{N}" or "{C}"; empty for the two range labels.
QString PlainToken(int label);
/// The token of a range label for 0-based first and last characters: "{F8-11}", "{N1-3}".
QString RangeToken(int label, int first, int last);

/// Index of the first label whose rectangle holds `point`, or -1.
int HitTestLabels(const QList<QRect> &labels, QPoint point);

/// What the dialog must do after a mouse event over its labels.
struct LabelChange
{
    /// Label to draw raised again, or -1.
    int release = -1;
    /// Label to draw pressed (again, if it already is), or -1.
    int press = -1;
    /// Label whose token is to be inserted, or -1.
    int insert = -1;

    bool operator==(const LabelChange &) const = default;
};

/// Makes the five token labels behave like push buttons: a label looks pressed exactly while
/// the held left button is over it, and releasing over the label shown pressed inserts its
/// token, wherever the press began.
class TokenLabelTracker
{
public:
    /// Index of the label shown pressed, or -1.
    int Pressed() const { return m_pressed; }

    /// Left button pressed over label `hit` (-1: over none).
    LabelChange Press(int hit);
    /// Pointer moved over `hit` with the left button held or not.
    LabelChange Move(int hit, bool buttonHeld);
    /// Left button released over `hit`.
    LabelChange Release(int hit);

private:
    int m_pressed = -1;
};

/// Text of a field after a token is put in place of the selection [start, end) (or at the
/// caret when start == end), and the caret just after the token.
struct TokenInsertion
{
    QString text;
    int caret = 0;

    bool operator==(const TokenInsertion &) const = default;
};

TokenInsertion InsertToken(const QString &text, int start, int end, const QString &token);

/// The file name a row offers to the "{F#-#}" range: its name without the last four
/// characters (the ".avi"); a name of four characters or fewer offers nothing.
QString FileRangeCandidate(const QString &listedName);

/// The longest candidate; among equally long ones the first.
QString RangeSample(const QStringList &candidates);

} // namespace qm::editor
