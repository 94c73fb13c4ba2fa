// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QPixmap>

// A complete image file held in memory (any format Qt reads, GIF with its transparent colour
// included) turned into a picture; a null pixmap when the bytes are no image.
QPixmap PictureFromBytes(const QByteArray& bytes);

// The program's digit picture with this id (":/custom/<id>.png"), sharp on HiDPI screens.
QPixmap CustomPicture(int id);
