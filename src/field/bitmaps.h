#pragma once

#include <QPixmap>
#include <QString>

// The program's picture ":/bitmaps/<name>" (".png" unless the name has an extension of its
// own), the sharp @2x drawing on HiDPI screens; a null pixmap when there is none.
QPixmap Bitmap(const QString& name);
QPixmap Bitmap(int id);

class QWidget;

// Places a small window of the game 40 pixels right of and 115 below the main window's corner.
void PlaceBesideMainWindow(QWidget* window, const QWidget* mainWindow);

// Converts the window design's twips to pixels (15 twips a pixel).
constexpr int Twips(int twips)
{
    return (twips * 2 + 15) / 30;
}
