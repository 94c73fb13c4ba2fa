#include "field/bitmaps.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmapCache>

QPixmap Bitmap(int id)
{
    const QString key = QStringLiteral("bitmap-%1").arg(id);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    const QString base = QStringLiteral(":/bitmaps/%1").arg(id);
    const QString sharp = base + QStringLiteral("@2x.png");
    if (qApp && qApp->devicePixelRatio() > 1.0 && QFile::exists(sharp) && pixmap.load(sharp))
        pixmap.setDevicePixelRatio(2.0);
    else
        pixmap.load(base + QStringLiteral(".png"));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}
