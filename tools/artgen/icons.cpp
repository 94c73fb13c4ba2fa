// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's icon for the desktop menu: a small brick wall whose front brick
// carries a letter. Each bitmap size is laid out on its own pixel grid so the
// mortar lines stay sharp; the scalable icon is the same drawing as SVG.

#include "artgen.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Base name of every icon file written, the PNG of each size and the SVG alike.
const QString kIconName = QStringLiteral("example.brickwall.Brickwall");
// One PNG is drawn for each of these sizes, into a folder named after it, e.g. 48 goes to
// hicolor/48x48/apps.
const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

const QColor kBrickLight(222, 96, 58);
const QColor kBrickDark(160, 52, 30);
const QColor kLetterBrickLight(246, 196, 72);
const QColor kLetterBrickDark(206, 138, 28);
const QColor kMortar(70, 62, 58);

// One brick in icon pixels; letter marks the brick that gets the yellow gradient and, from 32 px
// up, the glyph.
struct IconBrick {
    QRectF rect;
    bool letter = false;
};

struct IconLayout {
    QRectF wall; // the mortar behind the bricks
    // Corner radius of the wall; bricks use half of it. It is 0 below 32 px, which also keeps
    // antialiasing off in drawIcon.
    double radius = 0;
    std::vector<IconBrick> bricks;
};

// Three courses of bricks, the middle one offset by half a brick, on a grid of
// whole pixels of a `size` icon. The letter brick is the middle course's
// centre brick.
IconLayout layoutFor(int size)
{
    // For 256: margin = 16 and gap = lround(6.4) = 6; for 16 both fall to their floor of 1.
    const int margin = std::max(1, static_cast<int>(std::lround(size / 16.0)));
    const int gap = std::max(1, static_cast<int>(std::lround(size / 40.0)));
    const int rows = 3;
    const int inner = size - 2 * margin;
    // Integer division drops the remainder, which then becomes the centring slack in top; for 256:
    // (224 − 24) / 3 = 66, wallHeight = 222, top = 16 + 1 = 17.
    const int rowHeight = (inner - (rows + 1) * gap) / rows;
    const int wallHeight = rows * rowHeight + (rows + 1) * gap;
    const int top = margin + (inner - wallHeight) / 2;
    const int width = inner;

    IconLayout layout;
    layout.wall = QRectF(margin, top, width, wallHeight);
    layout.radius = size >= 32 ? size / 32.0 : 0;
    // Two whole bricks per course, the offset course has a half at each end.
    const int brickWidth = (width - 3 * gap) / 2;
    for (int row = 0; row < rows; ++row) {
        // Each course sits rowHeight + gap below the last, so mortar of width gap separates the
        // courses and frames the wall at top and bottom.
        const double y = top + gap + row * (rowHeight + gap);
        if (row == 1) {
            // The centre brick keeps full width and the rest after four gaps is halved; for 256:
            // (224 − 24 − 103) / 2 = 48.
            const int half = (width - 4 * gap - brickWidth) / 2;
            const int left = margin + gap;
            layout.bricks.push_back({QRectF(left, y, half, rowHeight), false});
            layout.bricks.push_back({QRectF(left + half + gap, y, brickWidth, rowHeight), true});
            const double rightX = left + half + gap + brickWidth + gap;
            // Running the right brick to margin + width − gap puts the remainder of the integer
            // divisions into it, so the right mortar always matches the left; in the 256 icon it
            // is 49 wide, one more than the left half.
            layout.bricks.push_back({QRectF(rightX, y, margin + width - gap - rightX, rowHeight), false});
        } else {
            const int left = margin + gap;
            layout.bricks.push_back({QRectF(left, y, brickWidth, rowHeight), false});
            const double rightX = left + brickWidth + gap;
            layout.bricks.push_back({QRectF(rightX, y, margin + width - gap - rightX, rowHeight), false});
        }
    }
    return layout;
}

// The letter as an outline centred on the brick, from DejaVu Sans Bold; small
// icons leave it out, it would only blur.
QPainterPath letterPath(const QRectF &brick)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The pixel size only sets a reference outline; the scale below normalises the ink height, so
    // the result does not depend on it.
    font.setPixelSize(100);
    QPainterPath glyph;
    // The baseline sits at y = 0, so the glyph's ink box, not the font metrics, is what gets
    // centred.
    glyph.addText(0, 0, font, QStringLiteral("a"));
    const QRectF ink = glyph.boundingRect();
    // The ink becomes 72% of the brick's height; a 66 px brick in the 256 icon gives a glyph about
    // 47.5 px tall.
    const double scale = brick.height() * 0.72 / ink.height();
    QTransform t;
    // Qt applies the later scale to points first, so each point becomes p·scale + offset and the
    // ink centre lands exactly on the brick centre.
    t.translate(brick.center().x() - ink.center().x() * scale, brick.center().y() - ink.center().y() * scale);
    t.scale(scale, scale);
    return t.map(glyph);
}

QLinearGradient brickGradient(const QRectF &r, bool letter)
{
    // The gradient runs in absolute coordinates from this brick's top to its bottom, so every
    // brick gets its own full light-to-dark run.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, letter ? kLetterBrickLight : kBrickLight);
    g.setColorAt(1, letter ? kLetterBrickDark : kBrickDark);
    return g;
}

QImage drawIcon(int size)
{
    const IconLayout layout = layoutFor(size);
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Sizes below 32 have radius 0 and whole-pixel rectangles, so without antialiasing their edges
    // fall exactly on pixels.
    p.setRenderHint(QPainter::Antialiasing, layout.radius > 0);
    p.setPen(Qt::NoPen);
    p.setBrush(kMortar);
    p.drawRoundedRect(layout.wall, layout.radius, layout.radius);
    const double brickRadius = layout.radius / 2;
    for (const IconBrick &b : layout.bricks) {
        p.setBrush(brickGradient(b.rect, b.letter));
        p.drawRoundedRect(b.rect, brickRadius, brickRadius);
        // The highlight is max(1, size / 48) tall: 1 px at 22, about 5.3 px at 256, and absent at
        // 16.
        if (size >= 22) {
            // A lighter top edge gives the brick its depth.
            p.setBrush(QColor(255, 255, 255, 70));
            p.drawRect(QRectF(b.rect.left(), b.rect.top(), b.rect.width(), std::max(1.0, size / 48.0)));
        }
        // The glyph is always antialiased; the hint is then set back to the size rule so the
        // remaining bricks draw as before.
        if (b.letter && size >= 32) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setBrush(QColor(40, 28, 20));
            p.drawPath(letterPath(b.rect));
            p.setRenderHint(QPainter::Antialiasing, layout.radius > 0);
        }
    }
    p.end();
    return img;
}

QString svgNumber(double v)
{
    // Two decimals, then a trailing run of zeros and any dot before it are cut: 2.50 gives "2.5",
    // 8.00 gives "8", 10.00 gives "10".
    return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// A curve is one CurveToElement holding the first control point followed by two CurveToDataElement
// points, which come out as "C x,y x,y x,y". The single closing Z ends only the last subpath;
// filling closes the others implicitly.
QString svgPathData(const QPainterPath &path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString xy = svgNumber(e.x) + u',' + svgNumber(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += u'M' + xy;
            break;
        case QPainterPath::LineToElement:
            d += u'L' + xy;
            break;
        case QPainterPath::CurveToElement:
            d += u'C' + xy;
            break;
        case QPainterPath::CurveToDataElement:
            d += u' ' + xy;
            break;
        }
    }
    return d + u'Z';
}

QString svgColour(const QColor &c)
{
    // HexRgb drops the alpha channel, so only opaque colours pass through unchanged.
    return c.name(QColor::HexRgb);
}

bool writeSvg(const QString &path)
{
    // The SVG reuses the 256 px layout and, unlike drawIcon, always includes the highlight and the
    // letter.
    const int size = 256;
    const IconLayout layout = layoutFor(size);
    QString svg;
    QTextStream ts(&svg);
    ts << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
       << "\" viewBox=\"0 0 " << size << ' ' << size << "\">\n"
       << "  <defs>\n";
    // In the default bounding-box units, 0,0 to 0,1 runs from top to bottom of each filled rect,
    // matching brickGradient.
    for (const bool letter : {false, true}) {
        ts << "    <linearGradient id=\"" << (letter ? "letterBrick" : "brick")
           << "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
           << "      <stop offset=\"0\" stop-color=\"" << svgColour(letter ? kLetterBrickLight : kBrickLight) << "\"/>\n"
           << "      <stop offset=\"1\" stop-color=\"" << svgColour(letter ? kLetterBrickDark : kBrickDark) << "\"/>\n"
           << "    </linearGradient>\n";
    }
    ts << "  </defs>\n";
    const QRectF w = layout.wall;
    ts << "  <rect x=\"" << w.x() << "\" y=\"" << w.y() << "\" width=\"" << w.width() << "\" height=\""
       << w.height() << "\" rx=\"" << svgNumber(layout.radius) << "\" fill=\"" << svgColour(kMortar) << "\"/>\n";
    for (const IconBrick &b : layout.bricks) {
        const QRectF r = b.rect;
        ts << "  <rect x=\"" << r.x() << "\" y=\"" << r.y() << "\" width=\"" << r.width() << "\" height=\""
           << r.height() << "\" rx=\"" << svgNumber(layout.radius / 2) << "\" fill=\"url(#"
           << (b.letter ? "letterBrick" : "brick") << ")\"/>\n";
        // This mirrors drawIcon's highlight: 256 / 48 ≈ 5.33 px tall, and 0.27 is alpha 70 out of
        // 255.
        ts << "  <rect x=\"" << r.x() << "\" y=\"" << r.y() << "\" width=\"" << r.width() << "\" height=\""
           << svgNumber(size / 48.0) << "\" fill=\"#ffffff\" fill-opacity=\"0.27\"/>\n";
        if (b.letter)
            ts << "  <path fill=\"#281c14\" d=\"" << svgPathData(letterPath(r)) << "\"/>\n";
    }
    ts << "</svg>\n";
    ts.flush();

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed run
    // leaves any earlier SVG in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(svg.toUtf8());
    return f.commit();
}

} // namespace

// The list passed to saveImage is discarded, so the icons never join the list main writes into the
// .qrc files; a PNG failure returns false with no message of its own.
bool writeIcons(const QDir &out)
{
    for (const int size : kSizes) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        QStringList ignored;
        if (!out.mkpath(folder) || !saveImage(drawIcon(size), out, folder + u'/' + kIconName + QStringLiteral(".png"), ignored))
            return false;
    }
    if (!out.mkpath(QStringLiteral("hicolor/scalable/apps"))
        || !writeSvg(out.filePath(QStringLiteral("hicolor/scalable/apps/") + kIconName + QStringLiteral(".svg")))) {
        std::fprintf(stderr, "artgen: cannot write the scalable icon\n");
        return false;
    }
    return true;
}
