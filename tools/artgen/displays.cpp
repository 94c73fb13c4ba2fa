// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The wooden displays: the clock and score backgrounds and the light digits
// that are drawn over them. The digits are stroked skeletons on whole pixels,
// so their stems and bars stay sharp at 1x; corners are rounded a little.

#include "artgen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>
#include <vector>

namespace {

const QColor kInkTop(255, 247, 214);
const QColor kInkBottom(236, 212, 148);
const QColor kShadow(22, 10, 2, 225);

// ------------------------------------------------------------------ wood

// Dark wood with gently wavy grain running along the board.
QColor woodAt(double u, double v, double hueShift)
{
    const double warp = 2.6 * valueNoise(u * 0.025, v * 0.12, 11) + 1.1 * valueNoise(u * 0.09, v * 0.4, 12);
    const double ring = 0.5 + 0.5 * std::sin((v * 0.55 + warp * 1.7) * 2.4);
    const double fibre = valueNoise(u * 0.7, v * 2.5, 13);
    const double t = 0.6 * ring * ring * ring + 0.3 * fibre + 0.1 * valueNoise(u * 0.2, v * 0.2, 14);
    const QColor light(98 + hueShift * 8, 60, 32 - hueShift * 4);
    const QColor dark(56 + hueShift * 6, 32, 17 - hueShift * 2);
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return {mix(light.red(), dark.red()), mix(light.green(), dark.green()),
            mix(light.blue(), dark.blue())};
}

QImage woodPlate(int width, int height, int scale, double hueShift)
{
    QImage img = canvas(width, height, scale, false);
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = woodAt((x + 0.5) / scale, (y + 0.5) / scale, hueShift).rgb();
    }
    // A thin dark frame and a soft inner shadow along the top and left, as if
    // the plate were set into the panel.
    QPainter p(&img);
    p.scale(scale, scale);
    p.fillRect(QRectF(1, 1, width - 2, 1), QColor(0, 0, 0, 70));
    p.fillRect(QRectF(1, 2, 1, height - 3), QColor(0, 0, 0, 45));
    p.fillRect(QRectF(1, height - 2, width - 2, 1), QColor(255, 220, 170, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::NoBrush);
    const QColor frame(28, 15, 6);
    p.fillRect(QRectF(0, 0, width, 1), frame);
    p.fillRect(QRectF(0, height - 1, width, 1), frame);
    p.fillRect(QRectF(0, 0, 1, height), frame);
    p.fillRect(QRectF(width - 1, 0, 1, height), frame);
    return img;
}

// ---------------------------------------------------------------- digits

// The box a digit is drawn in: ink from (left, top), `width` x `height`, with
// strokes `stroke` thick; `mid` is the top of the middle bar.
struct Box {
    double left, top, width, height, stroke, mid, radius;
};

using Polyline = std::vector<QPointF>;

// A polyline with its corners rounded (the radius is on the stroke's centre); `radii`, when
// given, holds the radius of each inner corner of an open polyline in turn.
QPainterPath roundedPolyline(const Polyline &pts, bool closed, double r, const std::vector<double> &radii = {})
{
    QPainterPath path;
    const size_t n = pts.size();
    auto towards = [](QPointF from, QPointF to, double d) {
        const QPointF v = to - from;
        const double len = std::hypot(v.x(), v.y());
        return from + v * (std::min(d, len / 2) / len);
    };
    if (!closed) {
        path.moveTo(pts[0]);
        for (size_t i = 1; i + 1 < n; ++i) {
            const double ri = i - 1 < radii.size() ? radii[i - 1] : r;
            if (ri <= 0) {
                path.lineTo(pts[i]);
                continue;
            }
            path.lineTo(towards(pts[i], pts[i - 1], ri));
            path.quadTo(pts[i], towards(pts[i], pts[i + 1], ri));
        }
        path.lineTo(pts[n - 1]);
        return path;
    }
    for (size_t i = 0; i < n; ++i) {
        const QPointF prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
        if (i == 0)
            path.moveTo(towards(cur, prev, r));
        else
            path.lineTo(towards(cur, prev, r));
        path.quadTo(cur, towards(cur, next, r));
    }
    path.closeSubpath();
    return path;
}

// The outline of digit d (0..9), or of the minus sign for d < 0.
QPainterPath digitOutline(int d, const Box &b)
{
    const double h = b.stroke / 2;
    const double L = b.left + h, R = b.left + b.width - h;
    const double T = b.top + h, M = b.mid + h, B = b.top + b.height - h;
    const double C = std::round(b.left + b.width / 2 - h) + h; // centre stem, on the pixel grid
    const double r = b.radius;

    struct Stroke {
        Polyline pts;
        bool closed = false;
        std::vector<double> radii = {};
    };
    std::vector<Stroke> s;
    switch (d) {
    case 0: s = {{{{L, T}, {R, T}, {R, B}, {L, B}}, true}}; break;
    case 1: s = {{{{C - b.width * 0.32, T + b.height * 0.16}, {C, T}, {C, B}}}, {{{L + h * 0.5, B}, {R - h * 0.5, B}}}}; break;
    case 2: s = {{{{L, T}, {R, T}, {R, M}, {L, M}, {L, B}, {R, B}}}}; break;
    case 3: s = {{{{L, T}, {R, T}, {R, B}, {L, B}}}, {{{L + b.width * 0.28, M}, {R, M}}}}; break;
    case 4: s = {{{{L, T}, {L, M}, {R, M}}}, {{{R, T}, {R, B}}}}; break;
    // The 5 has square corners where its stem meets the two bars and a round belly, so it
    // cannot pass for an S.
    case 5: s = {{{{R, T}, {L, T}, {L, M}, {R - h, M}, {R, B}, {L, B}}, false, {0, 0, r * 2.5, r * 2.5}}}; break;
    case 6: s = {{{{R, T}, {L, T}, {L, B}, {R, B}, {R, M}, {L, M}}}}; break;
    case 7: s = {{{{L, T}, {R, T}, {R, B}}}}; break;
    case 8: s = {{{{L, T}, {R, T}, {R, B}, {L, B}}, true}, {{{L, M}, {R, M}}}}; break;
    case 9: s = {{{{L, B}, {R, B}, {R, T}, {L, T}, {L, M}, {R, M}}}}; break;
    default: s = {{{{L, M}, {R, M}}}}; break;
    }

    QPainterPathStroker stroker;
    stroker.setWidth(b.stroke);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    for (const Stroke &st : s)
        outline.addPath(stroker.createStroke(roundedPolyline(st.pts, st.closed, r, st.radii)));
    return outline.simplified();
}

// Light ink over a dark shadow one pixel down and right.
void paintInk(QPainter &p, const QPainterPath &shape, double top, double bottom)
{
    p.fillPath(shape.translated(1, 1), kShadow);
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0.0, kInkTop);
    g.setColorAt(1.0, kInkBottom);
    p.fillPath(shape, g);
}

QImage digitImage(int d, const Box &b, int width, int height, int scale)
{
    QImage img = canvas(width, height, scale, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    paintInk(p, digitOutline(d, b), b.top, b.top + b.height);
    return img;
}

// Clock digits: 8 x 13 ink in a 10 x 19 picture, leaving the bottom rows free
// so the 0 can be the same drawing cut to 16 rows.
const Box kClockBox{1, 2, 8, 13, 2, 7, 1.5};
// Score digits: 13 x 21 ink in a 16 x 26 picture.
const Box kScoreBox{1, 2, 13, 21, 3, 11, 2.5};

// Two dots of a colon, or the comma before the tenths, on a clock face.
QPainterPath clockMarks()
{
    QPainterPath path;
    const double top = kClockBox.top;
    for (double x : {11.0, 35.0}) {
        path.addRoundedRect(QRectF(x, top + 3, 2, 2), 0.5, 0.5);
        path.addRoundedRect(QRectF(x, top + 8, 2, 2), 0.5, 0.5);
    }
    QPainterPath comma;
    const double base = top + kClockBox.height;
    comma.addRoundedRect(QRectF(58, base - 2, 2, 2), 0.5, 0.5);
    QPainterPath tail;
    tail.moveTo(59.2, base - 1);
    tail.lineTo(60, base - 1);
    tail.quadTo(60, base + 1, 58.2, base + 2.2);
    tail.lineTo(58.0, base + 1.6);
    tail.quadTo(58.9, base + 0.8, 59.2, base - 1);
    tail.closeSubpath();
    path.addPath(comma.united(tail));
    return path.simplified();
}

QImage clockImage(int scale, double hueShift)
{
    QImage img = woodPlate(71, 19, scale, hueShift);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    paintInk(p, clockMarks(), kClockBox.top, kClockBox.top + kClockBox.height);
    return img;
}

} // namespace

bool writeDisplays(const QDir &out, QStringList &written)
{
    auto custom = [](int id) { return QStringLiteral("custom/%1.png").arg(id); };
    for (int digit = 0; digit <= 9; ++digit) {
        const int height = digit == 0 ? 16 : 19;
        if (!saveBothScales(out, custom(digit + 1), written, [&](int scale) {
                return digitImage(digit, kClockBox, 10, height, scale);
            }))
            return false;
    }
    for (int digit = 0; digit <= 9; ++digit) {
        if (!saveBothScales(out, custom(digit + 11), written, [&](int scale) {
                return digitImage(digit, kScoreBox, 16, 26, scale);
            }))
            return false;
    }
    Box minus = kScoreBox;
    minus.width = 7;
    return saveBothScales(out, custom(30), written,
                          [&](int scale) { return digitImage(-1, minus, 9, 26, scale); })
        && saveBothScales(out, QStringLiteral("bitmaps/21.png"), written,
                          [](int scale) { return clockImage(scale, 0.0); })
        && saveBothScales(out, QStringLiteral("bitmaps/22.png"), written,
                          [](int scale) { return clockImage(scale, 1.0); })
        && saveBothScales(out, QStringLiteral("bitmaps/ScoreBackground.png"), written,
                          [](int scale) { return woodPlate(89, 26, scale, 0.5); });
}
