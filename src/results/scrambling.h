// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Scrambling of the results file's lines, so that they are not readable at a glance; with a
// fixed key in the program this hides nothing from anyone who looks. Every character is
// combined with one letter of the fixed key "pzk": the first character with the second key
// letter, the second with the third, the third with the first, and so on in that cycle.
// Characters are handled as bytes of the code page (see codepage.h).
namespace Scrambling {

// The three routines on bytes: (c + k) mod 256, (c - k) mod 256 and c xor k.
QByteArray ScrambleBytes(QByteArrayView bytes);
QByteArray UnscrambleBytes(QByteArrayView bytes);
QByteArray XorBytes(QByteArrayView bytes);

// The same on text, through the code page. ScrambleText writes the current results file,
// UnscrambleText reads it, XorText reads the file of the earlier format.
QString ScrambleText(const QString& text);
QString UnscrambleText(const QString& text);
QString XorText(const QString& text);

} // namespace Scrambling
