// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The art of the results windows: the picture of the end-of-game window, a low
// brick wall with a winner's cup standing on it.

#include "artgen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// Picture size in 1x pixels; all the drawing below works in these units.
constexpr int kFinishW = 224, kFinishH = 96;

void drawWall(QPainter &p)
{
    // top = 96 − 36 − 2 = 58, so the three 12 px rows end at 94, 2 px above the bottom.
    const double brickW = 28, brickH = 12, top = kFinishH - 3 * brickH - 2;
    const QColor colours[] = {QColor(178, 72, 44), QColor(160, 60, 38), QColor(190, 86, 52)};
    for (int row = 0; row < 3; ++row) {
        // Ten 28 px columns span 280 px, wider than the picture; odd rows start half a brick to
        // the left, and the clip in finishPicture cuts the overhang.
        const double shift = row % 2 == 0 ? 0 : -brickW / 2;
        for (int col = 0; col < 10; ++col) {
            // The 0.5 offset puts the 1 px outline on pixel centres, and the one pixel less in
            // size leaves a mortar line.
            const QRectF brick(shift + col * brickW + 0.5, top + row * brickH + 0.5, brickW - 1, brickH - 1);
            QLinearGradient face(0, brick.top(), 0, brick.bottom());
            // col * 3 is a multiple of 3, so the row alone picks the colour: rows 0, 1 and 2 take
            // colours 0, 1 and 2.
            const QColor base = colours[(row * 7 + col * 3) % 3];
            face.setColorAt(0.0, base.lighter(118));
            face.setColorAt(1.0, base.darker(112));
            p.setPen(QPen(QColor(70, 38, 24), 1));
            p.setBrush(face);
            p.drawRoundedRect(brick, 1.5, 1.5);
        }
    }
}

void drawCup(QPainter &p)
{
    // base is 58, the wall's top, so the foot stands on the wall.
    const double cx = kFinishW / 2.0, base = kFinishH - 3 * 12 - 2;
    QLinearGradient gold(cx - 22, 0, cx + 22, 0);
    gold.setColorAt(0.0, QColor(176, 122, 24));
    gold.setColorAt(0.45, QColor(255, 220, 96));
    gold.setColorAt(1.0, QColor(168, 112, 20));
    const QPen outline(QColor(110, 70, 10), 1.2);

    // Foot and stem.
    p.setPen(outline);
    p.setBrush(gold);
    p.drawRoundedRect(QRectF(cx - 18, base - 7, 36, 7), 1.5, 1.5);
    QPainterPath stem;
    stem.moveTo(cx - 5, base - 7);
    stem.lineTo(cx - 3, base - 20);
    stem.lineTo(cx + 3, base - 20);
    stem.lineTo(cx + 5, base - 7);
    stem.closeSubpath();
    p.drawPath(stem);

    // Handles, then the bowl over them.
    p.setBrush(Qt::NoBrush);
    // Each handle arc is drawn twice, 5 px dark and then 3 px gold, leaving a 1 px dark edge on
    // both sides; the angles are in sixteenths of a degree.
    p.setPen(QPen(QColor(110, 70, 10), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(cx - 33, base - 52, 18, 20), 60 * 16, 200 * 16);
    p.drawArc(QRectF(cx + 15, base - 52, 18, 20), -80 * 16, 200 * 16);
    p.setPen(QPen(QColor(240, 200, 80), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(cx - 33, base - 52, 18, 20), 60 * 16, 200 * 16);
    p.drawArc(QRectF(cx + 15, base - 52, 18, 20), -80 * 16, 200 * 16);

    // The bowl is drawn after the handles so it hides their inner ends.
    QPainterPath bowl;
    bowl.moveTo(cx - 22, base - 56);
    bowl.lineTo(cx + 22, base - 56);
    bowl.cubicTo(cx + 22, base - 30, cx + 10, base - 21, cx, base - 20);
    bowl.cubicTo(cx - 10, base - 21, cx - 22, base - 30, cx - 22, base - 56);
    p.setPen(outline);
    p.setBrush(gold);
    p.drawPath(bowl);

    // A highlight down the bowl and a star on its front.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 230, 120));
    p.drawEllipse(QRectF(cx - 15, base - 52, 5, 20));
    QPainterPath star;
    // Ten points alternate between radius 7 and 3, 36° apart, starting straight up, which gives a
    // five-pointed star centred 40 px above base.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 7.0 : 3.0;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(cx + r * std::cos(a), base - 40 + r * std::sin(a));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    p.setBrush(QColor(255, 250, 210));
    p.setPen(QPen(QColor(150, 100, 20), 0.8));
    p.drawPath(star);
}

void drawSparkles(QPainter &p)
{
    const QPointF places[] = {{60, 18}, {168, 12}, {44, 44}, {182, 40}, {150, 26}, {74, 32}};
    const double sizes[] = {5, 6, 3.5, 4, 3, 3};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        // Each glow fades to full transparency at its radius, so the circle shows no edge.
        QRadialGradient glow(places[i], sizes[i]);
        glow.setColorAt(0.0, QColor(255, 255, 210, 230));
        glow.setColorAt(1.0, QColor(255, 255, 210, 0));
        p.setBrush(glow);
        p.drawEllipse(places[i], sizes[i], sizes[i]);
    }
}

QImage finishPicture(int scale)
{
    QImage img = canvas(kFinishW, kFinishH, scale, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // The clip cuts the wall bricks that reach past the picture's sides.
    p.setClipRect(QRectF(0, 0, kFinishW, kFinishH));
    // Sparkles go first so the wall and the cup cover them.
    drawSparkles(p);
    drawWall(p);
    drawCup(p);
    return img;
}

} // namespace

bool writeOnlinePictures(const QDir &out, QStringList &written)
{
    // finishPicture itself serves as the per-scale drawing function.
    return saveBothScales(out, QStringLiteral("bitmaps/GameFinishPicture.png"), written, finishPicture);
}
