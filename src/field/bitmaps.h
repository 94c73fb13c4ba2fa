// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// The program's picture ":/bitmaps/<name>" (".png" unless the name has an extension of its
// own), the sharp @2x drawing on HiDPI screens; a null pixmap when there is none.
QPixmap Bitmap(const QString& name);
QPixmap Bitmap(int id);
// The same picture read afresh and not cached, for a large one that a single widget keeps in a
// form of its own.
QImage BitmapImage(const QString& name);

// Makes the sharp @2x pictures readable (they are packed apart); called at start on a screen
// whose pixel ratio is above 1. Defined with the resources.
bool RegisterHiDpiPictures();

class QWidget;

// True when the picture paints every pixel of a widget of this size, so the widget may be opaque.
bool CoversWidget(const QPixmap& picture, QSize size);

// Places a small window of the game 40 pixels right of and 115 below the main window's corner.
void PlaceBesideMainWindow(QWidget* window, const QWidget* mainWindow);

// Converts the window design's twips to pixels (15 twips a pixel).
constexpr int Twips(int twips)
{
    return (twips * 2 + 15) / 30;
}
