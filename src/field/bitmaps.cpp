// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/bitmaps.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QWidget>

// The name's last dot splits stem and extension: "7" reads ":/bitmaps/7.png", "x.bmp" reads
// ":/bitmaps/x.bmp".
QImage BitmapImage(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = QStringLiteral(":/bitmaps/") + (dot < 0 ? name : name.left(dot));
    const QString extension = dot < 0 ? QStringLiteral(".png") : name.mid(dot);
    const QString sharp = stem + QStringLiteral("@2x") + extension;
    QImage image;
    // The @2x file is tried only when an application exists, its pixel ratio is above 1 and the
    // file loads; its ratio of 2 makes it paint at the plain picture's logical size. Any failure
    // falls back to the plain file.
    if (qApp && qApp->devicePixelRatio() > 1.0 && QFile::exists(sharp) && image.load(sharp))
        image.setDevicePixelRatio(2.0);
    else
        image.load(stem + extension);
    return image;
}

QPixmap Bitmap(const QString& name)
{
    // Bitmap(101) and Bitmap("101") share the key "bitmap-101". The cache may drop entries, and a
    // missed key reloads the picture.
    const QString key = QStringLiteral("bitmap-") + name;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    pixmap = QPixmap::fromImage(BitmapImage(name));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap Bitmap(int id)
{
    return Bitmap(QString::number(id));
}

void PlaceBesideMainWindow(QWidget* window, const QWidget* mainWindow)
{
    // A null main window leaves the window where it is.
    if (mainWindow)
        window->move(mainWindow->geometry().topLeft() + QPoint(40, 115));
}

bool CoversWidget(const QPixmap& picture, QSize size)
{
    // The size is in device-independent pixels, so a @2x picture compares at its logical size. A
    // picture with an alpha channel may hold transparent pixels, so it never counts as covering.
    const QSize covered = picture.deviceIndependentSize().toSize();
    return !picture.isNull() && !picture.hasAlphaChannel() && covered.width() >= size.width()
        && covered.height() >= size.height();
}
