// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Helpers shared by the picture writers.

#include "artgen.h"

#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

QString scaledName(const QString &rel, int scale)
{
    if (scale == 1)
        return rel;
    const qsizetype dot = rel.lastIndexOf(QLatin1Char('.'));
    return rel.left(dot) + QStringLiteral("@%1x").arg(scale) + rel.mid(dot);
}

QImage canvas(int width, int height, int scale, bool transparent)
{
    // A transparent canvas is premultiplied ARGB cleared to transparent; otherwise it is opaque
    // and starts black.
    QImage img(width * scale, height * scale,
               transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    img.fill(transparent ? Qt::transparent : Qt::black);
    return img;
}

bool saveImage(const QImage &img, const QDir &out, const QString &rel, QStringList &written,
               int jpegQuality)
{
    // Only the ".jpg" suffix selects JPEG; every other name is saved as PNG.
    const bool jpeg = rel.endsWith(QLatin1String(".jpg"));
    const QImage plain = img.hasAlphaChannel() ? img.convertToFormat(QImage::Format_ARGB32) : img;
    // A quality of -1 leaves PNG output at Qt's default.
    if (!plain.save(out.filePath(rel), jpeg ? "JPEG" : "PNG", jpeg ? jpegQuality : -1)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(rel));
        return false;
    }
    written << rel;
    return true;
}

bool saveBothScales(const QDir &out, const QString &rel, QStringList &written,
                    const std::function<QImage(int scale)> &draw)
{
    // The 1x picture is drawn and saved first; if that fails, the && means the 2x picture is never
    // drawn.
    return saveImage(draw(1), out, rel, written)
        && saveImage(draw(2), out, scaledName(rel, 2), written);
}

QFont uiFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(bold);
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

// The pixels a line of text really covers, hinting included, relative to the
// start of its baseline.
static QRect inkRect(const QString &text, int pixelSize)
{
    const QFont font = uiFont(pixelSize);
    // The scratch image leaves two font sizes of room around the baseline and one font size of
    // width per character, so the ink of ordinary glyphs fits inside it.
    const int pad = pixelSize * 2;
    QImage scratch(pad * 2 + pixelSize * text.size(), pad * 2, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    QPainter p(&scratch);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QPoint(pad, pad), text);
    p.end();
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        // The pixels are read as QRgb, which matches the 32-bit premultiplied format, where any
        // covered pixel has an alpha above 0. Text that draws no ink leaves the returned rectangle
        // empty.
        for (int x = 0; x < scratch.width(); ++x)
            if (qAlpha(line[x]) > 0)
                ink |= QRect(x - pad, y - pad, 1, 1);
    }
    return ink;
}

void drawTextLine(QPainter &p, const QString &text, int pixelSize, double centreX,
                  double baseline, const QColor &colour, const QColor &shadow, int scale)
{
    const QRect ink = inkRect(text, pixelSize * scale);
    // For example, centreX 35 at scale 2 with ink 20 wide starting at 1 gives round(70 - 10) - 1 =
    // 59, so the ink starts on whole pixel 60.
    const double x = std::round(centreX * scale - ink.width() / 2.0) - ink.left();
    const double y = std::round(baseline * scale);
    p.save();
    // Only the painter's translation is kept, so the caller's scaling is dropped and the text is
    // drawn at its device-pixel size.
    p.setTransform(QTransform::fromTranslate(p.transform().dx(), p.transform().dy()));
    p.setFont(uiFont(pixelSize * scale));
    if (shadow.alpha() > 0) {
        p.setPen(shadow);
        p.drawText(QPointF(x + scale, y + scale), text);
    }
    p.setPen(colour);
    p.drawText(QPointF(x, y), text);
    p.restore();
}

int fitSize(const QStringList &texts, int maxSize, int width, int height)
{
    int size = maxSize;
    // Tries sizes from maxSize downwards and stops at the first that fits; if none down to 7 fits,
    // the loop ends at 6 and returns 6 without checking it.
    for (; size > 6; --size) {
        QRect all;
        bool fits = true;
        for (const QString &t : texts) {
            const QRect ink = inkRect(t, size);
            all |= ink;
            fits = fits && ink.width() + 1 <= width;
        }
        // The shadow may lose its last row under a descender, the ink nothing.
        if (fits && all.height() <= height)
            break;
    }
    return size;
}

double centredBaseline(const QStringList &texts, int pixelSize, int height, int scale)
{
    QRect all;
    for (const QString &t : texts)
        all |= inkRect(t, pixelSize * scale);
    // Centre the ink with its shadow, but never push ink out of the picture.
    const int h = height * scale;
    // One extra scale of height is set aside for the shadow. For example, h = 38, ink 20 high and
    // scale 2 give a top of (38 - 20 - 2) / 2 = 8.
    const int top = std::max(0, (h - all.height() - scale) / 2);
    // The whole-number device offset divided by scale keeps the baseline on a device pixel; the
    // min keeps the lowest ink row inside the picture.
    return std::min(top - all.top(), h - 1 - all.bottom()) / static_cast<double>(scale);
}

static double hashNoise(int x, int y, unsigned seed)
{
    // The arithmetic is unsigned, so it wraps modulo 2^32, and each lattice point always gets the
    // same value for a given seed; the low 24 bits are then scaled into [0, 1].
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u
        + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xffffffu) / static_cast<double>(0xffffffu);
}

double valueNoise(double x, double y, unsigned seed)
{
    // floor rather than truncation keeps negative coordinates in the correct cell.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double tx = x - fx, ty = y - fy;
    // Smoothstep fades give the blend zero slope at cell edges, so the noise shows no creases
    // along the lattice lines.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = hashNoise(ix, iy, seed), b = hashNoise(ix + 1, iy, seed);
    const double c = hashNoise(ix, iy + 1, seed), d = hashNoise(ix + 1, iy + 1, seed);
    // A bilinear blend of the four corner values; at tx = ty = 0 the result is exactly a, the
    // value at (ix, iy).
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
