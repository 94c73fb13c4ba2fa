// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The art of the main window and its small windows: the backdrop, the green
// panels of the language and about windows, the start button, the gramophone
// that switches the sound, and the mouse pointer.

#include "artgen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// --------------------------------------------------------------- backdrop

constexpr int kWindowW = 792, kWindowH = 523;

QImage backdropImage(int scale)
{
    QImage img = canvas(kWindowW, kWindowH, scale, false);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // From here every coordinate is in 1x units of the 792 × 523 layout; a larger scale covers
    // proportionally more device pixels.
    p.scale(scale, scale);

    QLinearGradient sky(0, 0, 0, kWindowH);
    sky.setColorAt(0.0, QColor(40, 60, 86));
    sky.setColorAt(1.0, QColor(19, 28, 41));
    p.fillRect(QRectF(0, 0, kWindowW, kWindowH), sky);

    // A soft glow behind the title in the top left corner.
    QRadialGradient glow(QPointF(111, 45), 150);
    glow.setColorAt(0.0, QColor(120, 150, 200, 40));
    glow.setColorAt(1.0, QColor(120, 150, 200, 0));
    // The gradient is fully transparent at radius 150 around (111, 45) and only the 260 × 200
    // corner is filled, so the glow stays in the top left.
    p.fillRect(QRectF(0, 0, 260, 200), glow);

    // The panel behind the clocks, the score and the start button.
    const QRectF panel(8.5, 94.5, 206, 420);
    // Half-unit edges put the 1-unit outlines on pixel centres at 1x, so they stay sharp.
    QLinearGradient face(0, panel.top(), 0, panel.bottom());
    face.setColorAt(0.0, QColor(255, 255, 255, 26));
    face.setColorAt(1.0, QColor(255, 255, 255, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    // The shadow is drawn first, offset 1.5 right and 2 down, so the face over it leaves it
    // showing only below and to the right.
    p.drawRoundedRect(panel.translated(1.5, 2), 10, 10);
    p.setBrush(face);
    p.setPen(QPen(QColor(255, 255, 255, 44), 1));
    p.drawRoundedRect(panel, 10, 10);
    // A dark line one unit inside the light edge, with the corner radius one smaller so the two
    // outlines stay parallel, gives a thin bevel.
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(panel.adjusted(1, 1, -1, -1), 9, 9);

    // A shallow recess where the wall grows, left calm: the bricks go on top.
    const QRectF bay(250.5, 20.5, 514, 475);
    QLinearGradient recess(0, bay.top(), 0, bay.bottom());
    recess.setColorAt(0.0, QColor(0, 0, 0, 46));
    recess.setColorAt(1.0, QColor(0, 0, 0, 28));
    p.setBrush(recess);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.drawRoundedRect(bay, 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    p.setBrush(Qt::NoBrush);
    // A faint light line one unit below the recess, shortened at each end by the corner radius of
    // 6, reads as a lit lower lip.
    p.drawLine(QPointF(bay.left() + 6, bay.bottom() + 1), QPointF(bay.right() - 6, bay.bottom() + 1));
    // The painter must be ended before the pixels are changed directly.
    p.end();

    // A whisper of noise so the gradients do not band in the JPEG.
    for (int y = 0; y < img.height(); ++y) {
        // Each row is read as 32-bit QRgb values, which needs canvas to return a 32-bit format.
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // The loops run over device pixels, so the grain keeps the same pixel size at every
            // scale; the noise becomes a small signed step, rounded to whole levels and added
            // equally to all channels so only brightness shifts.
            const int d = static_cast<int>(std::lround((valueNoise(x * 0.9, y * 0.9, 21) - 0.5) * 3));
            const QRgb c = line[x];
            // qRgb gives a fully opaque pixel.
            line[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                           std::clamp(qBlue(c) + d, 0, 255));
        }
    }
    return img;
}

// ----------------------------------------------------------- green panels

QImage greenPanel(int width, int height, int scale)
{
    // No antialiasing: the frame uses whole-unit coordinates, so fills land on pixel edges and
    // stay crisp.
    QImage img = canvas(width, height, scale, false);
    QPainter p(&img);
    p.scale(scale, scale);
    const QRectF all(0, 0, width, height);

    // The frame: a raised bevel, lit from the top left, with a dark rim.
    constexpr int frame = 6;
    const double W = width, H = height, f = frame;
    const QPointF tl(0, 0), tr(W, 0), br(W, H), bl(0, H);
    const QPointF itl(f, f), itr(W - f, f), ibr(W - f, H - f), ibl(f, H - f);
    // Each face is an unoutlined polygon; the four meet along the corner diagonals and tile the
    // frame without overlap.
    auto face = [&](std::initializer_list<QPointF> pts, const QColor &c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF(QList<QPointF>(pts)));
    };
    // Lighter top and left faces and darker bottom and right make the frame look raised, lit from
    // the top left.
    face({tl, tr, itr, itl}, QColor(66, 142, 48));
    face({tl, itl, ibl, bl}, QColor(56, 128, 40));
    face({bl, ibl, ibr, br}, QColor(26, 80, 18));
    face({tr, br, ibr, itr}, QColor(32, 90, 22));
    // Outermost 1-unit rims strengthen the same lighting: light on top and left, near black on
    // bottom and right.
    p.fillRect(QRectF(0, 0, W, 1), QColor(120, 196, 96));
    p.fillRect(QRectF(0, 0, 1, H), QColor(104, 180, 84));
    p.fillRect(QRectF(0, H - 1, W, 1), QColor(12, 40, 8));
    p.fillRect(QRectF(W - 1, 0, 1, H), QColor(12, 40, 8));
    const QRectF inner = all.adjusted(frame, frame, -frame, -frame);
    // Around the inner field the order flips, dark above and left, light below and right, so the
    // field looks sunk into the frame.
    p.fillRect(QRectF(inner.left() - 1, inner.top() - 1, inner.width() + 2, 1), QColor(20, 60, 14));
    p.fillRect(QRectF(inner.left() - 1, inner.top() - 1, 1, inner.height() + 2), QColor(20, 60, 14));
    p.fillRect(QRectF(inner.left() - 1, inner.bottom(), inner.width() + 2, 1), QColor(126, 200, 100));
    p.fillRect(QRectF(inner.right(), inner.top() - 1, 1, inner.height() + 2), QColor(126, 200, 100));

    QLinearGradient green(0, inner.top(), 0, inner.bottom());
    green.setColorAt(0.0, QColor(86, 184, 60));
    green.setColorAt(1.0, QColor(74, 168, 48));
    // The rim lines sit just outside inner, so this fill does not cover them.
    p.fillRect(inner, green);
    // A little shade under the sunken edge.
    p.fillRect(QRectF(inner.left(), inner.top(), inner.width(), 1), QColor(0, 0, 0, 36));
    // Starting one unit lower keeps the top-left corner pixel from being shaded twice.
    p.fillRect(QRectF(inner.left(), inner.top() + 1, 1, inner.height() - 1), QColor(0, 0, 0, 24));
    return img;
}

// ------------------------------------------------------------ start button

constexpr int kButtonW = 70, kButtonH = 20;

QImage startButton(bool pressed, int scale)
{
    QImage img = canvas(kButtonW, kButtonH, scale, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);

    // Inset by half a unit and one unit smaller, so the 1-unit outline lies on pixel centres
    // inside the 70 × 20 image.
    const QRectF body(0.5, 0.5, kButtonW - 1, kButtonH - 1);
    QLinearGradient face(0, 0, 0, kButtonH);
    // Pressed reverses the light, darker at the top and lighter below, so the face looks pushed
    // in.
    if (pressed) {
        face.setColorAt(0.0, QColor(34, 112, 26));
        face.setColorAt(1.0, QColor(58, 150, 40));
    } else {
        face.setColorAt(0.0, QColor(120, 214, 84));
        face.setColorAt(0.5, QColor(70, 172, 46));
        face.setColorAt(1.0, QColor(44, 130, 30));
    }
    p.setPen(QPen(QColor(16, 60, 10), 1));
    p.setBrush(face);
    p.drawRoundedRect(body, 5, 5);

    // The bevel: a light rim on top when raised, a shade when pressed in.
    p.setBrush(Qt::NoBrush);
    if (pressed) {
        p.setPen(QPen(QColor(0, 0, 0, 70), 1));
        p.drawLine(QPointF(4, 1.5), QPointF(kButtonW - 4, 1.5));
    } else {
        QPainterPath gloss;
        gloss.addRoundedRect(QRectF(2, 1.5, kButtonW - 4, 8), 4, 4);
        p.fillPath(gloss, QColor(255, 255, 255, 46));
        p.setPen(QPen(QColor(200, 255, 170, 150), 1));
        p.drawLine(QPointF(5, 1.5), QPointF(kButtonW - 5, 1.5));
    }
    // When pressed the label moves 1 unit right and down, sinking with the face.
    const double shift = pressed ? 1 : 0;
    drawTextLine(p, QStringLiteral("START"), 12, kButtonW / 2.0 + shift, 14.5 + shift,
                 pressed ? QColor(225, 240, 220) : Qt::white, QColor(10, 50, 6, 200), scale);
    return img;
}

// -------------------------------------------------------------- gramophone

void drawNote(QPainter &p, QPointF head, double stem, const QBrush &ink)
{
    // The head is an ellipse tilted 20 degrees about its centre; restore ends the rotation, so
    // stem and flag are drawn in the caller's unrotated coordinates.
    p.save();
    p.translate(head);
    p.rotate(-20);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(0, 0), 2.1, 1.5);
    p.restore();
    // A 1-unit stem rising from just right of the head's centre.
    p.fillRect(QRectF(head.x() + 1.1, head.y() - stem, 1, stem), ink);
    QPainterPath flag;
    // The flag is a closed curved wedge hanging from the top of the stem.
    flag.moveTo(head.x() + 2.1, head.y() - stem);
    flag.quadTo(head.x() + 4.5, head.y() - stem + 2, head.x() + 3.6, head.y() - stem + 5);
    flag.quadTo(head.x() + 3.4, head.y() - stem + 2.8, head.x() + 2.1, head.y() - stem + 2);
    flag.closeSubpath();
    p.fillPath(flag, ink);
}

QColor grey(QColor c, bool off)
{
    if (!off)
        return c;
    // qGray weighs the channels as (11 r + 16 g + 5 b) / 32 and darker(110) divides the brightness
    // by 1.1: the red label (220, 50, 40) gives 106, then about 96. Alpha is kept.
    const int g = qGray(c.rgb());
    return QColor(g, g, g, c.alpha()).darker(110);
}

QImage gramophone(bool on, int scale)
{
    QImage img = canvas(35, 39, scale, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // Each colour of the machine goes through grey(), so one drawing serves both states.
    const bool off = !on;

    // The cabinet.
    const QRectF box(3.5, 28.5, 26, 8);
    QLinearGradient wood(0, box.top(), 0, box.bottom());
    wood.setColorAt(0.0, grey(QColor(186, 110, 52), off));
    wood.setColorAt(1.0, grey(QColor(120, 62, 24), off));
    p.setPen(QPen(grey(QColor(60, 28, 8), off), 1));
    p.setBrush(wood);
    p.drawRoundedRect(box, 1.5, 1.5);
    // Two feet under the cabinet, ending half a unit inside the 39-unit canvas height.
    p.fillRect(QRectF(5, 37, 3, 1.5), grey(QColor(60, 28, 8), off));
    p.fillRect(QRectF(25, 37, 3, 1.5), grey(QColor(60, 28, 8), off));
    p.setPen(QPen(grey(QColor(230, 170, 110, 140), off), 1));
    p.drawLine(QPointF(5, 30), QPointF(28, 30));

    // The record on its turntable.
    p.setPen(Qt::NoPen);
    p.setBrush(grey(QColor(30, 30, 34), off));
    p.drawEllipse(QPointF(14, 27.2), 10.5, 2.6);
    // This glare does not go through grey(), so it is the same translucent white in both states.
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QPointF(12, 26.7), 6, 1.1);
    p.setBrush(grey(QColor(220, 50, 40), off));
    p.drawEllipse(QPointF(14, 27.2), 3, 0.9);

    // The tone arm from the back of the cabinet to the record.
    p.setPen(QPen(grey(QColor(120, 100, 60), off), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(25.5, 27), QPointF(24.5, 20.5));
    p.setPen(QPen(grey(QColor(90, 90, 96), off), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24.5, 26), QPointF(19, 26.8));

    // The horn: a flaring cone from the arm up to a wide bell on the left.
    const QPointF neck(24.5, 21), mouth(11, 9.5);
    // The axis is (-13.5, -11.5), about 17.7 long; n is it turned a quarter turn at unit length,
    // about (0.65, -0.76), the direction across the horn.
    const QPointF axis = mouth - neck;
    const double len = std::hypot(axis.x(), axis.y());
    const QPointF n(-axis.y() / len, axis.x() / len);
    const double bell = 9.5;
    QPainterPath horn;
    horn.moveTo(neck + n * 1.2);
    // The half-width grows from 1.2 at the neck to bell = 9.5 at the mouth; the control points
    // keep the sides near the axis most of the way, so the horn flares near its mouth.
    horn.cubicTo(neck + n * 1.4 + axis * 0.55, mouth + n * 2.5 - axis * 0.12, mouth + n * bell);
    horn.lineTo(mouth - n * bell);
    horn.cubicTo(mouth - n * 2.5 - axis * 0.12, neck - n * 1.4 + axis * 0.55, neck - n * 1.2);
    horn.closeSubpath();
    // The gradient runs across the horn along n, 6 units each side of the neck, so it shades from
    // light to dark side to side.
    QLinearGradient brass(neck + n * 6, neck - n * 6);
    brass.setColorAt(0.0, grey(QColor(255, 226, 120), off));
    brass.setColorAt(0.5, grey(QColor(232, 170, 40), off));
    brass.setColorAt(1.0, grey(QColor(150, 90, 10), off));
    p.setPen(QPen(grey(QColor(90, 50, 4), off), 0.9));
    p.setBrush(brass);
    p.drawPath(horn);

    // The bell's opening, seen at an angle.
    const double angle = std::atan2(n.y(), n.x()) * 180 / 3.14159265358979;
    p.save();
    p.translate(mouth);
    p.rotate(angle);
    p.setPen(QPen(grey(QColor(120, 70, 6), off), 0.9));
    p.setBrush(grey(QColor(255, 236, 160), off));
    p.drawEllipse(QPointF(0, 0), bell, 3.4);
    p.setPen(Qt::NoPen);
    // The throat sits 0.5 lower in the rotated frame, so more of the light rim shows on one side.
    QRadialGradient throat(QPointF(0, 0.6), 8);
    throat.setColorAt(0.0, grey(QColor(70, 36, 4), off));
    throat.setColorAt(1.0, grey(QColor(170, 110, 20), off));
    p.setBrush(throat);
    p.drawEllipse(QPointF(0, 0.5), bell - 1.6, 2.3);
    p.restore();

    if (on) {
        const QColor ink(255, 250, 235);
        drawNote(p, QPointF(27, 16.5), 6.5, ink);
        drawNote(p, QPointF(30.5, 7.5), 6, ink);
    } else {
        // A small red cross where the notes would be.
        p.setPen(QPen(QColor(40, 0, 0, 150), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 3), QPointF(33, 10));
        p.drawLine(QPointF(33, 3), QPointF(26, 10));
        p.setPen(QPen(QColor(230, 40, 30), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 3), QPointF(33, 10));
        p.drawLine(QPointF(33, 3), QPointF(26, 10));
    }
    return img;
}

// ----------------------------------------------------------------- cursor

// A pointing hand; its hot spot, the tip of the index finger, is (10, 1) at 1x.
QImage handCursor(int scale)
{
    QImage img = canvas(32, 32, scale, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    // Index finger up, the other three curled into the palm, thumb at the side.
    QPainterPath hand;
    // Edges on half pixels so the 1x outline is one sharp pixel wide.
    hand.addRoundedRect(QRectF(7.5, 1.5, 6, 17), 3, 3);      // index finger
    hand.addRoundedRect(QRectF(13.5, 10.5, 5, 9), 2.5, 2.5); // middle
    hand.addRoundedRect(QRectF(18.5, 11.5, 4, 8), 2, 2);     // ring
    hand.addRoundedRect(QRectF(22.5, 13.5, 4, 7), 2, 2);     // little finger
    QPainterPath palm;
    palm.moveTo(7.5, 16.5);
    palm.lineTo(26.5, 16.5);
    palm.lineTo(26.5, 23.5);
    palm.quadTo(26, 29.5, 19.5, 29.5);
    palm.lineTo(13.5, 29.5);
    palm.quadTo(10, 29.5, 8, 26);
    palm.closeSubpath();
    QPainterPath thumb;
    thumb.moveTo(8.5, 19.5);
    thumb.lineTo(4.5, 15.2);
    thumb.quadTo(2, 13.5, 1.5, 16.5);
    thumb.quadTo(1.5, 18, 3, 19.5);
    thumb.lineTo(8, 26);
    thumb.closeSubpath();
    // The pieces overlap; uniting and simplifying them leaves one outline, so the stroke below
    // skips their inner edges.
    hand = hand.united(palm).united(thumb).simplified();

    // A translucent copy offset 1 unit right and down, drawn first, is the drop shadow.
    p.fillPath(hand.translated(1, 1), QColor(0, 0, 0, 70));
    QLinearGradient skin(6, 0, 26, 30);
    skin.setColorAt(0.0, QColor(255, 255, 255));
    skin.setColorAt(1.0, QColor(222, 226, 232));
    p.fillPath(hand, skin);
    p.setPen(QPen(QColor(20, 20, 24), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hand);
    // Creases between the curled fingers and a nail on the index finger.
    p.setPen(QPen(QColor(20, 20, 24), 1, Qt::SolidLine, Qt::FlatCap));
    // Creases go on the shared edges of neighbouring fingers, at x = 13.5, 18.5 and 22.5, which
    // the union removed from the outline.
    p.drawLine(QPointF(13.5, 13), QPointF(13.5, 19));
    p.drawLine(QPointF(18.5, 14), QPointF(18.5, 19));
    p.drawLine(QPointF(22.5, 15), QPointF(22.5, 19.5));
    p.setPen(QPen(QColor(150, 156, 166), 0.8, Qt::SolidLine, Qt::RoundCap));
    // drawArc takes sixteenths of a degree: the nail curve starts at 200 degrees and spans 140.
    p.drawArc(QRectF(9, 3, 3, 2.6), 200 * 16, 140 * 16);
    return img;
}

} // namespace

// Each picture goes to saveBothScales as a function of the scale; the && chain stops at the first
// failure, so later pictures are not written.
bool writeWindowPictures(const QDir &out, QStringList &written)
{
    return saveBothScales(out, QStringLiteral("bitmaps/background.jpg"), written, backdropImage)
        && saveBothScales(out, QStringLiteral("bitmaps/LanguagePanel.png"), written,
                          [](int scale) { return greenPanel(359, 241, scale); })
        && saveBothScales(out, QStringLiteral("bitmaps/AboutPanel.png"), written,
                          [](int scale) { return greenPanel(359, 291, scale); })
        && saveBothScales(out, QStringLiteral("bitmaps/start.png"), written,
                          [](int scale) { return startButton(false, scale); })
        && saveBothScales(out, QStringLiteral("bitmaps/start-pressed.png"), written,
                          [](int scale) { return startButton(true, scale); })
        && saveBothScales(out, QStringLiteral("bitmaps/54.png"), written,
                          [](int scale) { return gramophone(true, scale); })
        && saveBothScales(out, QStringLiteral("bitmaps/55.png"), written,
                          [](int scale) { return gramophone(false, scale); })
        && saveBothScales(out, QStringLiteral("cursors/1.png"), written, handCursor);
}
