// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The bitmaps: character bricks, the start lights and the direction arrows.
// Every picture is drawn twice, at 1x and natively at 2x (the "@2x" file),
// with all geometry given in 1x pixels and scaled by the painter.

#include "artgen.h"

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QLinearGradient>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// ---------------------------------------------------------------- helpers

QString fileName(int id, int scale)
{
    return scale == 1 ? QStringLiteral("bitmaps/%1.png").arg(id)
                      : QStringLiteral("bitmaps/%1@%2x.png").arg(id).arg(scale);
}

// ----------------------------------------------------------------- bricks

constexpr int kBrickW = 19;
// A brick picture is 19 x 27 pixels at 1x; glyph centring, the capital baseline and the ink-border
// check all measure against these two sizes.
constexpr int kBrickH = 27;

// The colour of the cell a brick sits in, so that picture and cell make one brick.
QColor brickColour(int id)
{
    // The ranges are tested in ascending order, so the first test must also catch 208..211, which
    // would otherwise fall through to the last colour; for example 150 gets the second colour, 210
    // the first and 243 the last.
    if (id <= 132 || (id >= 208 && id <= 211))
        return {160, 41, 210};
    if (id <= 151)
        return {65, 5, 240};
    if (id <= 167)
        return {249, 21, 203};
    if (id <= 183)
        return {241, 164, 14};
    return {105, 171, 75};
}

// How a brick's face is drawn. Letters, digits and symbols share one font
// size per kind so the wall looks even; marks whose meaning depends on the
// height (full stop, comma, quotes, caret) sit on the capitals' baseline
// instead of being centred.
enum class Kind { Upper, Lower, Digit, Symbol, Mark, Big, Space, Enter, Blank };

// id is the picture number used in the file name; text is empty for the Space, Enter and Blank
// kinds, which are drawn from shapes rather than from the font.
struct Brick {
    int id;
    const char16_t *text;
    Kind kind;
};

// Every id from 101 to 243 must appear here, because writeBricks stops the whole run at the first
// gap.
const std::vector<Brick> &bricks()
{
    // Built once, on the first call, and kept for the rest of the program.
    static const std::vector<Brick> list = {
        {101, u"ý", Kind::Lower},  {102, u"á", Kind::Lower},  {103, u"7", Kind::Digit},
        {104, u"8", Kind::Digit},  {105, u"z", Kind::Lower},  {106, u"u", Kind::Lower},
        {107, u"Z", Kind::Upper},  {108, u"U", Kind::Upper},  {109, u"h", Kind::Lower},
        {110, u"j", Kind::Lower},  {111, u"H", Kind::Upper},  {112, u"J", Kind::Upper},
        {113, u"n", Kind::Lower},  {114, u"m", Kind::Lower},  {115, u"N", Kind::Upper},
        {116, u"M", Kind::Upper},  {117, u"ř", Kind::Lower},  {118, u"ž", Kind::Lower},
        {119, u"5", Kind::Digit},  {120, u"6", Kind::Digit},  {121, u"r", Kind::Lower},
        {122, u"t", Kind::Lower},  {123, u"R", Kind::Upper},  {124, u"T", Kind::Upper},
        {125, u"f", Kind::Lower},  {126, u"g", Kind::Lower},  {127, u"F", Kind::Upper},
        {128, u"G", Kind::Upper},  {129, u"v", Kind::Lower},  {130, u"b", Kind::Lower},
        {131, u"V", Kind::Upper},  {132, u"B", Kind::Upper},  {133, u"É", Kind::Upper},
        {134, u"Ě", Kind::Upper},  {135, u"Ř", Kind::Upper},  {136, u"Ť", Kind::Upper},
        {137, u"Ž", Kind::Upper},  {138, u"Ú", Kind::Upper},  {139, u"", Kind::Blank},
        {140, u"Í", Kind::Upper},  {141, u"Ó", Kind::Upper},  {142, u"Á", Kind::Upper},
        {143, u"Ä", Kind::Upper},  {144, u"ä", Kind::Lower},  {145, u"Š", Kind::Upper},
        {146, u"Ď", Kind::Upper},  {147, u"Ý", Kind::Upper},  {148, u"ď", Kind::Lower},
        {149, u"Č", Kind::Upper},  {150, u"Ň", Kind::Upper},  {151, u"", Kind::Space},
        {152, u"í", Kind::Lower},  {153, u"9", Kind::Digit},  {154, u"i", Kind::Lower},
        {155, u"I", Kind::Upper},  {156, u"k", Kind::Lower},  {157, u"K", Kind::Upper},
        {158, u",", Kind::Mark},   {159, u"?", Kind::Symbol}, {160, u"č", Kind::Lower},
        {161, u"4", Kind::Digit},  {162, u"e", Kind::Lower},  {163, u"E", Kind::Upper},
        {164, u"d", Kind::Lower},  {165, u"D", Kind::Upper},  {166, u"c", Kind::Lower},
        {167, u"C", Kind::Upper},  {168, u"é", Kind::Lower},  {169, u"0", Kind::Digit},
        {170, u"o", Kind::Lower},  {171, u"O", Kind::Upper},  {172, u"", Kind::Blank},
        {173, u"L", Kind::Upper},  {174, u".", Kind::Mark},   {175, u":", Kind::Symbol},
        {176, u"š", Kind::Lower},  {177, u"3", Kind::Digit},  {178, u"w", Kind::Lower},
        {179, u"W", Kind::Upper},  {180, u"s", Kind::Lower},  {181, u"S", Kind::Upper},
        {182, u"x", Kind::Lower},  {183, u"X", Kind::Upper},  {184, u"%", Kind::Symbol},
        {185, u"=", Kind::Symbol}, {186, u"ú", Kind::Lower},  {187, u"/", Kind::Symbol},
        {188, u")", Kind::Symbol}, {189, u"(", Kind::Symbol}, {190, u"ů", Kind::Lower},
        {191, u"\"", Kind::Mark},  {192, u"§", Kind::Symbol}, {193, u"!", Kind::Symbol},
        {194, u"-", Kind::Symbol}, {195, u"", Kind::Blank},   {196, u";", Kind::Symbol},
        {197, u"+", Kind::Symbol}, {198, u"1", Kind::Digit},  {199, u"ě", Kind::Lower},
        {200, u"2", Kind::Digit},  {201, u"q", Kind::Lower},  {202, u"Q", Kind::Upper},
        {203, u"a", Kind::Lower},  {204, u"A", Kind::Upper},  {205, u"y", Kind::Lower},
        {206, u"Y", Kind::Upper},  {207, u"", Kind::Enter},   {208, u"ň", Kind::Lower},
        {209, u"ť", Kind::Lower},  {210, u"ó", Kind::Lower},  {211, u"€", Kind::Symbol},
        {212, u"p", Kind::Lower},  {213, u"P", Kind::Upper},  {214, u"ö", Kind::Lower},
        {215, u"Ö", Kind::Upper},  {216, u"&", Kind::Symbol}, {217, u"$", Kind::Symbol},
        {218, u"#", Kind::Symbol}, {219, u"", Kind::Blank},   {220, u"", Kind::Blank},
        {221, u"ü", Kind::Lower},  {222, u"Ü", Kind::Upper},  {223, u"ß", Kind::Lower},
        {224, u"ł", Kind::Lower},  {225, u"Ł", Kind::Upper},  {226, u"ą", Kind::Lower},
        {227, u"ę", Kind::Lower},  {228, u"ż", Kind::Lower},  {229, u"ń", Kind::Lower},
        {230, u"ś", Kind::Lower},  {231, u"ć", Kind::Lower},  {232, u"ź", Kind::Lower},
        {233, u"‘", Kind::Mark},   {234, u"ľ", Kind::Lower},  {235, u"ô", Kind::Lower},
        {236, u"ó", Kind::Lower},  {237, u"*", Kind::Big},    {238, u"]", Kind::Symbol},
        {239, u"[", Kind::Symbol}, {240, u"\\", Kind::Symbol}, {241, u">", Kind::Symbol},
        {242, u"<", Kind::Symbol}, {243, u"^", Kind::Mark},
    };
    return list;
}

// Font pixel size at 1x for each kind of glyph.
int kindSize(Kind kind)
{
    // Sizes are in 1x pixels and brickImage multiplies them by the scale; Space, Enter and Blank
    // get 0 because their drawings never use a font.
    switch (kind) {
    case Kind::Upper:
    case Kind::Lower:
    case Kind::Digit:
    case Kind::Symbol:
    case Kind::Mark:
        return 17;
    case Kind::Big:
        return 26;
    default:
        return 0;
    }
}

// Takes the size in device pixels, so callers pass the 1x size times the scale.
QFont brickFont(int pixelSize)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

// True when nothing but background shows in the outer `margin` pixels.
bool inkInside(const QImage &img, QColor bg, int margin)
{
    // Only the outer border pixels are checked; each channel may differ from the background by up
    // to 6 before a pixel counts as ink.
    const QRgb b = bg.rgb();
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (x >= margin && y >= margin && x < img.width() - margin && y < img.height() - margin)
                continue;
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - qRed(b)) > 6 || std::abs(qGreen(p) - qGreen(b)) > 6
                || std::abs(qBlue(p) - qBlue(b)) > 6)
                return false;
        }
    }
    return true;
}

// The baseline (device pixels from the top) that centres a capital letter; the
// marks sit on it so "." reads low and "‘" high, like in printed text.
double capitalBaseline(int scale)
{
    QPainterPath p;
    p.addText(0, 0, brickFont(kindSize(Kind::Upper) * scale), QStringLiteral("H"));
    const QRectF r = p.boundingRect();
    // The text path is laid out on baseline 0, so r.top() is negative, and subtracting it turns
    // the centred ink top into a baseline offset, which is rounded to a whole device pixel.
    return std::round((kBrickH * scale - r.height()) / 2.0 - r.top());
}

// Draws in device pixels: the font is already size times scale, and dx and dy are computed at that
// resolution.
void drawGlyph(QPainter &p, const QString &text, Kind kind, int size, int scale)
{
    const QFont font = brickFont(size * scale);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF r = path.boundingRect();
    // The font is hinted vertically only, so put the baseline on a whole
    // pixel and the left edge of the ink on a pixel boundary: that keeps
    // the stems and bars sharp at 1x.
    const double dx = std::round((kBrickW * scale - r.width()) / 2.0) - r.left();
    double dy = std::round((kBrickH * scale - r.height()) / 2.0 - r.top());
    // Marks ignore their own ink box and share the capitals' baseline; this works because kindSize
    // gives Mark and Upper the same size.
    if (kind == Kind::Mark)
        dy = capitalBaseline(scale);
    // The painter arrives scaled by brickImage, so the transform is dropped here to keep the
    // device-pixel offsets exact; restore brings the scaling back for the caller.
    p.save();
    p.resetTransform();
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QPointF(dx, dy), text);
    p.restore();
}

// ␣ made of three bars on the pixel grid.
void drawSpace(QPainter &p)
{
    // Whole-number rectangles in 1x units stay on the pixel grid at both scales, so the bars come
    // out without antialiased edges.
    const QColor w = Qt::white;
    p.fillRect(QRectF(3, 17, 13, 3), w);
    p.fillRect(QRectF(3, 11, 3, 6), w);
    p.fillRect(QRectF(13, 11, 3, 6), w);
}

// ↵ : a stem down the right, a bar to the left and an arrow head.
void drawEnter(QPainter &p)
{
    // The stem and the bar are merged with the triangular head into one shape, and that shape is
    // filled once.
    QPainterPath path;
    path.addRect(QRectF(13, 7, 3, 13));
    path.addRect(QRectF(7, 17, 9, 3));
    QPainterPath head;
    head.moveTo(2.5, 18.5);
    head.lineTo(8.5, 13.0);
    head.lineTo(8.5, 24.0);
    head.closeSubpath();
    path = path.united(head);
    p.fillPath(path, Qt::white);
}

// Pictures no brick shows: a faint dot, so they read as "nothing here".
void drawBlank(QPainter &p)
{
    // Used by the Blank kind, the table entries with empty text that no key shows.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(QPointF(9.5, 13.5), 1.5, 1.5);
}

// Draws the brick and, through usedSize, reports the 1x font size it settled on, so the caller can
// tell when a glyph had to be shrunk.
QImage brickImage(const Brick &b, int scale, int &usedSize)
{
    const QColor bg = brickColour(b.id);
    usedSize = kindSize(b.kind);
    for (;;) {
        // Each attempt starts from a fresh picture, so nothing from a too-large attempt is left
        // behind.
        QImage img(kBrickW * scale, kBrickH * scale, QImage::Format_RGB32);
        img.fill(bg);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        switch (b.kind) {
        case Kind::Space: drawSpace(p); break;
        case Kind::Enter: drawEnter(p); break;
        case Kind::Blank: drawBlank(p); break;
        default: drawGlyph(p, QString::fromUtf16(b.text), b.kind, usedSize, scale); break;
        }
        p.end();
        // margin is one 1x pixel, which is scale device pixels. The floor of 6 also ends the loop
        // at once for the kinds whose size is 0, since they start below it.
        if (inkInside(img, bg, scale) || usedSize <= 6)
            return img;
        // Only this glyph shrinks; the other bricks of its kind keep the shared size.
        --usedSize; // too big for the brick: shrink this glyph only
    }
}

bool writeBricks(const QDir &out, QStringList &written)
{
    // QFontInfo reports the font that was actually resolved; a substitute only prints a warning
    // and the pictures are still written.
    QFontInfo info(brickFont(17));
    if (info.family() != QLatin1String("DejaVu Sans") || !info.bold())
        std::fprintf(stderr, "artgen: warning: DejaVu Sans Bold not found, got %s\n",
                     qPrintable(info.family()));

    // If an id appeared twice, the later table entry would replace the earlier one here.
    std::map<int, const Brick *> byId;
    for (const Brick &b : bricks())
        byId[b.id] = &b;
    for (int id = 101; id <= 243; ++id) {
        if (!byId.count(id)) {
            std::fprintf(stderr, "artgen: brick %d missing from the table\n", id);
            return false;
        }
        // Each scale runs its own shrink loop, so one glyph can end up at different 1x sizes at 1x
        // and at 2x.
        for (int scale : {1, 2}) {
            int used = 0;
            const QImage img = brickImage(*byId[id], scale, used);
            if (used != kindSize(byId[id]->kind))
                std::printf("  brick %d @%dx: font %d px instead of %d\n", id, scale, used,
                            kindSize(byId[id]->kind));
            // saveImage adds the file name to written only when the save succeeds.
            if (!saveImage(img, out, fileName(id, scale), written))
                return false;
        }
    }
    return true;
}

// ----------------------------------------------------------- start lights

constexpr int kLightsW = 30;
// The start-light housing is 30 x 100 at 1x, with room for three lamps stacked 32 pixels apart.
constexpr int kLightsH = 100;

void drawLamp(QPainter &p, QPointF c, QColor colour, bool lit)
{
    constexpr double kRadius = 10.5;
    p.setPen(Qt::NoPen);
    // A lit lamp first gets a halo reaching 5 pixels past the glass, solid up to 60% of its radius
    // and fading to transparent at the edge.
    if (lit) {
        // Light spilling onto the housing.
        QRadialGradient halo(c, kRadius + 5);
        QColor glow = colour;
        glow.setAlpha(110);
        halo.setColorAt(0.6, glow);
        glow.setAlpha(0);
        halo.setColorAt(1.0, glow);
        p.setBrush(halo);
        p.drawEllipse(c, kRadius + 5, kRadius + 5);
    }
    // The socket the lamp sits in.
    p.setBrush(QColor(10, 10, 12));
    // A dark ring 1.5 pixels wider than the glass, so a rim shows around every lamp, lit or not.
    p.drawEllipse(c, kRadius + 1.5, kRadius + 1.5);

    // The gradient centre sits up and to the left of the lamp so the glass looks lit from above;
    // the 1.6-times radius stretches the shading across the whole lamp.
    QRadialGradient g(c + QPointF(-3, -3.5), kRadius * 1.6);
    if (lit) {
        g.setColorAt(0.0, colour.lighter(170));
        g.setColorAt(0.35, colour);
        g.setColorAt(1.0, colour.darker(190));
    } else {
        // An unlit lamp keeps its hue but gets 45% of the saturation and a fixed low value, so all
        // three read as dark yet still tinted.
        QColor dim = QColor::fromHsvF(colour.hsvHueF(), colour.hsvSaturationF() * 0.45, 0.24);
        g.setColorAt(0.0, dim.lighter(150));
        g.setColorAt(0.5, dim);
        g.setColorAt(1.0, dim.darker(170));
    }
    p.setBrush(g);
    p.drawEllipse(c, kRadius, kRadius);

    // A glint on the glass.
    QRadialGradient glint(c + QPointF(-3.5, -4.5), 4.5);
    // The glint is dimmer on an unlit lamp; its ellipse is wider than it is tall.
    glint.setColorAt(0.0, QColor(255, 255, 255, lit ? 200 : 60));
    glint.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(glint);
    p.drawEllipse(c + QPointF(-3.5, -4.5), 4.5, 3.5);
}

QImage lightsImage(int litCount, int scale)
{
    // The image is not filled, because the body gradient below covers every pixel.
    QImage img(kLightsW * scale, kLightsH * scale, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    // Housing: a dark body shaded like a rounded box, with a bevelled rim.
    QLinearGradient body(0, 0, kLightsW, 0);
    body.setColorAt(0.0, QColor(58, 60, 66));
    body.setColorAt(0.45, QColor(40, 42, 47));
    body.setColorAt(1.0, QColor(24, 25, 28));
    p.fillRect(QRectF(0, 0, kLightsW, kLightsH), body);
    // Light lines along the top and left and dark ones along the bottom and right give the housing
    // its bevel.
    p.fillRect(QRectF(0, 0, kLightsW, 1), QColor(92, 95, 102));
    p.fillRect(QRectF(0, 0, 1, kLightsH), QColor(80, 83, 90));
    p.fillRect(QRectF(0, kLightsH - 1, kLightsW, 1), QColor(12, 12, 14));
    p.fillRect(QRectF(kLightsW - 1, 0, 1, kLightsH), QColor(12, 12, 14));

    // Ready, set, go.
    const QColor colours[3] = {QColor(235, 35, 30), QColor(255, 176, 0), QColor(40, 215, 70)};
    // The centres are at y 18, 50 and 82; lamps light from the top down, so litCount 2 lights red
    // and amber.
    for (int i = 0; i < 3; ++i)
        drawLamp(p, QPointF(15, 18 + 32 * i), colours[i], i < litCount);
    p.end();
    return img;
}

bool writeLights(const QDir &out, QStringList &written)
{
    // Writes ids 30 to 33, one for each count of lit lamps from 0 to 3.
    for (int lit = 0; lit <= 3; ++lit)
        for (int scale : {1, 2})
            if (!saveImage(lightsImage(lit, scale), out, fileName(30 + lit, scale), written))
                return false;
    return true;
}

// ----------------------------------------------------------------- arrows

constexpr int kArrowW = 23;
constexpr int kArrowH = 19;

// Arrow outlines inside [1, 22] x [1, 18]; the dark rim adds one pixel.
QPainterPath arrowPath(int id)
{
    // All outlines stay inside [1, 22] x [1, 18], which leaves a one-pixel border for the rim
    // stroke.
    constexpr double top = 1, bottom = 18, mid = 9.5;
    constexpr double shaftTop = 6, shaftBottom = 13;
    QPainterPath path;
    // Id 42 is drawn with two heads.
    if (id == 42) {
        // Two shorter heads so the shaft between them still shows.
        const double left = 1, right = 22, headL = 8, headR = 15, hTop = 2, hBottom = 17;
        path.moveTo(left, mid);
        path.lineTo(headL, hTop);
        path.lineTo(headL, shaftTop);
        path.lineTo(headR, shaftTop);
        path.lineTo(headR, hTop);
        path.lineTo(right, mid);
        path.lineTo(headR, hBottom);
        path.lineTo(headR, shaftBottom);
        path.lineTo(headL, shaftBottom);
        path.lineTo(headL, hBottom);
        path.closeSubpath();
        return path;
    }
    // Left-pointing; the right one is its mirror image.
    const double tip = 1, head = 11, tail = 22;
    path.moveTo(tip, mid);
    path.lineTo(head, top);
    path.lineTo(head, shaftTop);
    path.lineTo(tail, shaftTop);
    path.lineTo(tail, shaftBottom);
    path.lineTo(head, shaftBottom);
    path.lineTo(head, bottom);
    path.closeSubpath();
    // The mirror maps x to 23 - x, so the tip at 1 moves to 22 and the tail at 22 moves to 1,
    // keeping the same bounds. Any id other than 41 or 42, such as 40, keeps the left-pointing
    // arrow.
    if (id == 41)
        path = QTransform(-1, 0, 0, 1, kArrowW, 0).map(path);
    return path;
}

QImage arrowImage(int id, int scale)
{
    // Painting is done in premultiplied ARGB; the picture is converted to plain ARGB32 when it is
    // returned.
    QImage img(kArrowW * scale, kArrowH * scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    const QPainterPath arrow = arrowPath(id);
    QPainterPathStroker stroker;
    stroker.setWidth(2.0);
    stroker.setJoinStyle(Qt::RoundJoin);
    // A 2-pixel stroke reaches 1 pixel outside the outline. It is joined with the arrow itself so
    // the dark shape is solid, and the gradient fill painted next covers everything except that
    // outer pixel.
    p.fillPath(stroker.createStroke(arrow).united(arrow), QColor(38, 32, 10));

    // The gradient runs from y 1 to y 18, the same vertical span as the outline.
    QLinearGradient fill(0, 1, 0, 18);
    fill.setColorAt(0.0, QColor(255, 246, 150));
    fill.setColorAt(0.45, QColor(255, 222, 40));
    fill.setColorAt(1.0, QColor(250, 180, 0));
    p.fillPath(arrow, fill);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

bool writeArrows(const QDir &out, QStringList &written)
{
    for (int id : {40, 41, 42})
        for (int scale : {1, 2})
            if (!saveImage(arrowImage(id, scale), out, fileName(id, scale), written))
                return false;
    return true;
}

} // namespace

bool writeBitmaps(const QDir &out, QStringList &written)
{
    // The && chain stops at the first writer that fails, so the later writers never run and
    // written lists only the files saved up to that point.
    return writeLights(out, written) && writeArrows(out, written) && writeBricks(out, written);
}
