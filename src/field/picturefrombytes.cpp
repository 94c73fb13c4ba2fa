// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/picturefrombytes.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>

namespace {

QByteArray ResourceBytes(const QString& path)
{
    // A resource that cannot be opened gives empty bytes, which PictureFromBytes turns into a null
    // pixmap.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

QPixmap PictureFromBytes(const QByteArray& bytes)
{
    QPixmap picture;
    if (bytes.isEmpty() || !picture.loadFromData(bytes))
        return {};
    return picture;
}

QPixmap CustomPicture(int id)
{
    // Misses are cached too, as null pixmaps, so each id's files are read at most once per run.
    static QHash<int, QPixmap> cache;
    if (auto it = cache.constFind(id); it != cache.constEnd())
        return it.value();

    QPixmap picture;
    // On a HiDPI screen the @2x file is tried first and marked ratio 2, so its logical size is
    // half its pixel size; without it the plain file is read.
    if (qApp && qApp->devicePixelRatio() > 1.0) {
        picture = PictureFromBytes(ResourceBytes(QStringLiteral(":/custom/%1@2x.png").arg(id)));
        picture.setDevicePixelRatio(2.0);
    }
    if (picture.isNull())
        picture = PictureFromBytes(ResourceBytes(QStringLiteral(":/custom/%1.png").arg(id)));
    cache.insert(id, picture);
    return picture;
}
