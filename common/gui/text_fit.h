// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

class QFont;
class QWidget;

namespace qm::common {

/// The smallest font size a caption is shrunk to, in points.
inline constexpr double kSmallestCaptionPoints = 6.0;

/// The pixel layouts were made for the English captions; a translated caption may be wider.
/// Gives `control` (a label, button, check box or group box) `font` or, where its caption
/// does not fit that, the largest size of it down to kSmallestCaptionPoints in half points
/// that fits. Other controls and word-wrapped labels are left as they are. Returns whether
/// the caption fits.
bool FitCaptionFont(QWidget &control, const QFont &font);

/// FitCaptionFont with the window's font for every direct child of `window`; call it after
/// the controls have their rectangles. Returns whether every caption fits.
bool FitCaptionFonts(QWidget &window);

/// True when the caption of `control` fits its room in the control's present font.
bool CaptionFits(const QWidget &control);

} // namespace qm::common
