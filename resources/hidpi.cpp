// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QResource>

// Declared in field/bitmaps.h.
bool RegisterHiDpiPictures();

extern const unsigned char brickwall_hidpi_rcc[];

bool RegisterHiDpiPictures()
{
    static const bool registered = QResource::registerResource(brickwall_hidpi_rcc);
    return registered;
}
