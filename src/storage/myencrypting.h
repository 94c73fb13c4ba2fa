// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Scrambling of the results file's lines. Every character is combined with one letter of the
// fixed key "pzk": the first character with the second key letter, the second with the third,
// the third with the first, and so on in that cycle.
//
// Characters are handled as bytes of the data files' code page, Windows-1250, whatever the
// system's locale: the same bytes mean the same letters on every machine.
namespace MyEncrypting {

// Text to Windows-1250 bytes, one byte per character; a character the code page lacks
// becomes "?".
QByteArray ToCodePage(QStringView text);
// Windows-1250 bytes to text, one character per byte. Every byte value has a character, so
// FromCodePage and ToCodePage are exact inverses on bytes.
QString FromCodePage(QByteArrayView bytes);

// The three routines on bytes: (c + k) mod 256, (c - k) mod 256 and c xor k.
QByteArray EncryptBytes(QByteArrayView bytes);
QByteArray DecryptBytes(QByteArrayView bytes);
QByteArray XorBytes(QByteArrayView bytes);

// The same on text, through the code page. EncryptText writes the current results file,
// DecryptText reads it, XorText reads the file of the earlier format.
QString EncryptText(const QString& text);
QString DecryptText(const QString& text);
QString XorText(const QString& text);

} // namespace MyEncrypting
