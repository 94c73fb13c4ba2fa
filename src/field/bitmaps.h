#pragma once

#include <QPixmap>

// The program's picture with this id (":/bitmaps/<id>.png"), the sharp @2x drawing on HiDPI
// screens; a null pixmap when there is none.
QPixmap Bitmap(int id);

// Converts the window design's twips to pixels (15 twips a pixel).
constexpr int Twips(int twips)
{
    return (twips * 2 + 15) / 30;
}
