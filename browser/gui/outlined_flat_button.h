// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QPushButton>

/// A push button that, when flat, keeps a thin outline, so that it still reads as a button
/// and not as a label, and a second one inside it while it has the focus; most styles draw a
/// flat button without any frame, nor any sign of the focus.
class COutlinedFlatButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};
