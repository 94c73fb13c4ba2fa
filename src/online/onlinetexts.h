// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The few texts of the results windows that the shared text tables do not hold, in the five
// languages of the game (language index 0 CZ, 1 DE, 2 PL, 3 SK, 4 EN; others give English).
namespace OnlineTexts {

// The busy window's line while a result is on its way.
QString Sending(int lan);
// Shown when the pupil's points could not be written into the course's student file.
QString StudentFileNotWritten(int lan);
// Shown when the results server refused a result for good: sending it again cannot help.
QString ResultRefused(int lan);

} // namespace OnlineTexts
