// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QString>

// The colours of the windows' texts, as designed or in high contrast. High contrast is off
// unless the settings or the desktop ask for it; it is chosen once, before the first window.
// In it every text reaches at least 4.5:1 against its ground (white on black, or black or white
// on a signal colour), input boxes are black on white, and the keyboard focus is a thick
// yellow frame.
namespace HighContrast {

// The yellow of the focus frames.
inline const QColor FocusColour(255, 255, 0);

bool On();
// Switches the mode for the windows built from now on, with the application's palette and the
// focus frames; off gives the style's own palette back.
void SetOn(bool on);

// Whether the desktop asks programs for high contrast. Qt tells from version 6.10 on; earlier
// versions never do, and this is false.
bool DesktopAsks();

// The style sheet text of a text on a coloured ground ("background: ...; color: ...;"): as
// designed, or white on black in high contrast.
QString TextStyle(const QColor& background, const QColor& text = Qt::white);
// A signal colour (the age of a result) keeps its ground in high contrast; its text turns black
// or white, whichever stands out more.
QString SignalTextStyle(const QColor& background, const QColor& text = Qt::white);
// A window's or a bare control's ground: as designed, or black in high contrast.
QString GroundStyle(const QColor& background);

// The contrast ratio of two colours after WCAG 2: from 1 (equal) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);

} // namespace HighContrast
