// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The data files' and sent results' code page, Windows-1250, whatever the system's locale: the
// same bytes mean the same letters on every machine.
namespace CodePage {

// Text to Windows-1250 bytes, one byte per character; a character the code page lacks
// becomes "?".
QByteArray ToCodePage(QStringView text);
// Windows-1250 bytes to text, one character per byte. Every byte value has a character, so
// FromCodePage and ToCodePage are exact inverses on bytes.
QString FromCodePage(QByteArrayView bytes);

} // namespace CodePage
