// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// Every byte value once, starting at `rotate`: the whole code page, or every key position of
// the scrambling.
inline QByteArray AllBytes(int rotate = 0)
{
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>((i + rotate) % 256);
    return bytes;
}
