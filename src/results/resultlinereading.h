// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace Files {

// The record bytes of one line of a results file, unscrambled: UnscrambleBytes for the current
// format, XorBytes for the earlier one, each "***" that stood for a line feed put back.
// Takes time linear in the length of the line.
QByteArray UnscrambleResultLine(QByteArrayView line, bool currentFormat);

} // namespace Files
