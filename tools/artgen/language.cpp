// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The pictures that carry text in an interface language: the captions over
// the clocks and the score, the logo, the sound on/off captions and the splash
// picture. Picture id = 10000 + 40 * language + kind.

#include "artgen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Strings of one interface language, in the order its pictures are built.
struct Language {
    const char16_t *roundTime;
    const char16_t *totalTime;
    const char16_t *score;
    const char16_t *titleWord; // the word after "VERKO-"
    const char16_t *soundOff;
    const char16_t *soundOn;
    const char16_t *subtitle;
};

// Czech, German, Polish, Slovak, English: the order of the language numbers.
const std::array<Language, 5> kLanguages = {{
    {u"Čas kola", u"Celkový čas", u"Skóre", u"DEVED", u"Zvuk vypnut", u"Zvuk zapnut",
     u"hra pro psaní všemi deseti"},
    {u"Rundenzeit", u"Gesamtzeit", u"Punkte", u"DOVID", u"Ton aus", u"Ton an",
     u"Tipp-Spiel für zehn Finger"},
    {u"Czas rundy", u"Czas gry", u"Wynik", u"VUDEZ", u"Dźwięk wył.", u"Dźwięk wł.",
     u"gra do pisania dziesięcioma palcami"},
    {u"Čas kola", u"Celkový čas", u"Skóre", u"ZAZUR", u"Zvuk vypnutý", u"Zvuk zapnutý",
     u"hra na písanie všetkými desiatimi"},
    {u"Round time", u"Total time", u"Score", u"RIVADO", u"Sound off", u"Sound on",
     u"ten-finger typing game"},
}};

// Added to the language's base id; the kinds run 0 to 6, so one language's ids stay within its
// block of 40.
enum Kind { RoundCaption, TotalCaption, ScoreCaption, Logo, SoundOff, SoundOn, Splash };

QString pictureName(int language, int kind)
{
    // English is language 4, so its splash is 10000 + 160 + 6, bitmaps/10166.png.
    return QStringLiteral("bitmaps/%1.png").arg(10000 + 40 * language + kind);
}

// Reads a null-terminated UTF-16 literal.
QString str(const char16_t *s) { return QString::fromUtf16(s); }

const QColor kCaption(226, 234, 244);
const QColor kCaptionShadow(6, 10, 18, 200);

// --------------------------------------------------------------- captions

// One caption of a set that shares its size and baseline.
QImage captionImage(const QStringList &set, int index, int size, int width, int height,
                    const QColor &colour, int scale)
{
    // The baseline comes from the whole set, not only set[index], so every caption of the set sits
    // at the same height.
    const double baseline = centredBaseline(set, size, height, scale);
    QImage img = canvas(width, height, scale, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Drawing stays in 1x coordinates; the scale maps them onto the larger canvas of a @2x
    // picture.
    p.scale(scale, scale);
    // The x is the centre of the pixel span: a width of 130 gives 64.5.
    drawTextLine(p, set[index], size, (width - 1) / 2.0, baseline, colour, kCaptionShadow, scale);
    return img;
}

// ------------------------------------------------------------------- logo

// The brick colours of the wall, a little brighter so they stand out on the
// dark window.
const std::array<QColor, 5> kBrickColours = {
    QColor(178, 70, 226), QColor(84, 104, 252), QColor(250, 64, 200), QColor(246, 172, 34),
    QColor(116, 194, 80)};

// One small brick with a bevel: light on the top and left, dark below and right.
void drawBrick(QPainter &p, const QRectF &r, const QColor &c)
{
    // A vertical gradient fills the brick, then one-pixel edges go over it, lighter on the top row
    // and left column, darker on the bottom row and right column, each starting past a row or
    // column already drawn.
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0.0, c.lighter(125));
    g.setColorAt(1.0, c.darker(118));
    p.fillRect(r, g);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), c.lighter(160));
    p.fillRect(QRectF(r.left(), r.top() + 1, 1, r.height() - 1), c.lighter(135));
    p.fillRect(QRectF(r.left() + 1, r.bottom() - 1, r.width() - 1, 1), c.darker(160));
    p.fillRect(QRectF(r.right() - 1, r.top() + 1, 1, r.height() - 2), c.darker(140));
}

// "VERKO" as letters built from bricks, five rows high.
struct BrickLetter {
    // Number of cells read from each row string.
    int width;
    const char *rows[5];
};
// An 'X' is a brick cell; any other character stays empty.
const std::array<BrickLetter, 5> kVerko = {{
    {5, {"X...X", "X...X", "X...X", ".X.X.", "..X.."}},
    {4, {"XXXX", "X...", "XXX.", "X...", "XXXX"}},
    {4, {"XXX.", "X..X", "XXX.", "X.X.", "X..X"}},
    {4, {"X..X", "X.X.", "XX..", "X.X.", "X..X"}},
    {4, {".XX.", "X..X", "X..X", "X..X", ".XX."}},
}};

// Each brick is one pixel smaller than its cell, leaving a one-pixel mortar line to its right and
// below.
constexpr double kCellW = 8, kCellH = 7; // brick pitch
constexpr double kLogoW = 223, kLogoH = 90;

void drawBrickWord(QPainter &p, double top)
{
    // Starting at −1 leaves out the spacer after the last letter: 21 letter columns and 4 spacers
    // make 25, the word is 25·8 − 1 = 199 px wide, and left = round(24 / 2) = 12.
    int columns = -1;
    for (const BrickLetter &l : kVerko)
        columns += l.width + 1;
    const double left = std::round((kLogoW - (columns * kCellW - 1)) / 2);

    // Shadow first, then the bricks.
    for (int pass = 0; pass < 2; ++pass) {
        // x restarts on each pass, so the shadow and brick passes walk the same cells.
        double x = left;
        for (size_t i = 0; i < kVerko.size(); ++i) {
            const BrickLetter &l = kVerko[i];
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < l.width; ++col) {
                    if (l.rows[row][col] != 'X')
                        continue;
                    const QRectF cell(x + col * kCellW, top + row * kCellH, kCellW - 1, kCellH - 1);
                    // The shadow is a translucent black copy two pixels down and right; the brick
                    // pass then covers all but its offset edge.
                    if (pass == 0)
                        p.fillRect(cell.translated(2, 2), QColor(0, 0, 0, 110));
                    else
                        drawBrick(p, cell, kBrickColours[i]);
                }
            }
            // One empty column between letters.
            x += (l.width + 1) * kCellW;
        }
    }
}

// The second word in gold with a dark outline.
void drawTitleWord(QPainter &p, const QString &word, double baseline, double maxWidth)
{
    QFont font = uiFont(30);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, word);
    QRectF box = path.boundingRect();
    // A word that is too wide is squeezed horizontally only, keeping its height; a 250 px word
    // with a 200 limit is scaled by 0.8.
    if (box.width() > maxWidth) {
        const double k = maxWidth / box.width();
        path = QTransform::fromScale(k, 1).map(path);
        box = path.boundingRect();
    }
    // Subtracting box.left() puts the ink, not the path origin, at the rounded centred x; the
    // path's y = 0 becomes the baseline.
    path.translate(std::round((kLogoW - box.width()) / 2) - box.left(), baseline);

    QPainterPathStroker stroker;
    stroker.setWidth(4);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The 4 px stroke reaches 2 px outside the outline; shadow, dark rim and then the gold glyph
    // are stacked, so only that outer 2 px of rim shows.
    const QPainterPath rim = stroker.createStroke(path).united(path);
    p.fillPath(rim.translated(2, 2), QColor(0, 0, 0, 100));
    p.fillPath(rim, QColor(48, 22, 4));
    // The gold runs from 22 px above the baseline down to it.
    QLinearGradient gold(0, baseline - 22, 0, baseline);
    gold.setColorAt(0.0, QColor(255, 244, 160));
    gold.setColorAt(0.5, QColor(255, 214, 60));
    gold.setColorAt(1.0, QColor(240, 150, 10));
    p.fillPath(path, gold);
}

// A short strip of wall under the title: two rows of small bricks in bond.
void drawWallStrip(QPainter &p, double left, double right, double top)
{
    constexpr double w = 19, h = 5; // ten bricks across the title
    int n = 0;
    for (int row = 0; row < 2; ++row) {
        const double y = top + row * (h + 1);
        // Odd rows start half a pitch (10 px) to the left so the joints alternate; bricks are then
        // clipped to left..right.
        double x = left - (row % 2 ? (w + 1) / 2 : 0);
        for (; x < right; x += w + 1, ++n) {
            const double x0 = std::max(x, left), x1 = std::min(x + w, right);
            // Clipped pieces under 3 px are skipped. With left 12 and right 211, row 0 has ten
            // full bricks and row 1 starts and ends with 9 px pieces; n keeps counting across
            // rows, so the colours shift.
            if (x1 - x0 >= 3)
                drawBrick(p, QRectF(x0, y, x1 - x0, h), kBrickColours[(n * 3 + row) % 5]);
        }
    }
}

void drawLogo(QPainter &p, const Language &lang, bool strip)
{
    // In the 90 px logo the brick word fills y 5 to 40, the title's baseline is at 69 and the
    // strip fills 77 to 88.
    drawBrickWord(p, 5);
    // 200 leaves about 11 px on either side of the 223 px logo.
    drawTitleWord(p, str(lang.titleWord), 69, 200);
    if (strip)
        drawWallStrip(p, 12, 211, 77);
}

QImage logoImage(const Language &lang, int scale)
{
    QImage img = canvas(kLogoW, kLogoH, scale, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    drawLogo(p, lang, true);
    return img;
}

// ----------------------------------------------------------------- splash

constexpr int kSplashW = 319, kSplashH = 179;

QImage splashImage(const Language &lang, int subtitleSize, int scale)
{
    QImage img = canvas(kSplashW, kSplashH, scale, false);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);

    QLinearGradient sky(0, 0, 0, kSplashH);
    sky.setColorAt(0.0, QColor(44, 66, 94));
    sky.setColorAt(1.0, QColor(20, 30, 44));
    p.fillRect(QRectF(0, 0, kSplashW, kSplashH), sky);

    // The wall growing from the bottom: two whole rows and a third being
    // built, a few bricks carrying letters like in the game.
    constexpr double bw = 24, bh = 12, gap = 2, inner = 2;
    // Seven letters, cycled with n % 7.
    const char16_t *letters = u"asdfjkl";
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        // Rows stack up from the bottom inside a 2 px margin: row 0 at y 165, row 1 at 151, row 2
        // at 137.
        const double y = kSplashH - inner - (row + 1) * (bh + gap) + gap;
        // Odd rows shift left by half a pitch, 13 px.
        const double shift = row % 2 ? (bw + gap) / 2 : 0;
        for (int col = 0;; ++col) {
            const double x = inner + col * (bw + gap) - shift;
            // The third row stops after columns 0 to 4, so it looks half built.
            if (x >= kSplashW - inner || (row == 2 && col == 5))
                break;
            const double x0 = std::max(x, inner), x1 = std::min(x + bw, kSplashW - inner);
            if (x1 - x0 < 4)
                continue; // no slivers at the frame
            const QRectF r(x0, y, x1 - x0, bh);
            drawBrick(p, r, kBrickColours[(col * 2 + row * 3) % 5].darker(112));
            // Only full-width bricks at odd columns of the middle row get a letter; with a 26 px
            // pitch that is columns 1 to 11, six letters taken in the list's order.
            if (row == 1 && r.width() == bw && col % 2 == 1) {
                const QString letter(QChar(letters[n++ % 7]));
                // The baseline sits 9 px below the brick top, inside its 12 px height.
                drawTextLine(p, letter, 10, r.center().x(), y + 9, Qt::white, QColor(0, 0, 0, 90), scale);
            }
        }
    }

    p.save();
    // (319 − 223) / 2 = 48 centres the logo; save and restore keep this translation off the
    // drawing that follows.
    p.translate((kSplashW - kLogoW) / 2, 14);
    drawLogo(p, lang, false);
    p.restore();

    const QString subtitle = str(lang.subtitle);
    drawTextLine(p, subtitle, subtitleSize, kSplashW / 2.0,
                 95 + centredBaseline({subtitle}, subtitleSize, 20, scale), kCaption,
                 kCaptionShadow, scale);
    // A fully transparent shadow colour draws no shadow.
    drawTextLine(p, QStringLiteral("1.6"), 9, kSplashW - 15, 14, QColor(170, 186, 206),
                 QColor(0, 0, 0, 0), scale);

    // A thin bevelled frame.
    p.fillRect(QRectF(0, 0, kSplashW, 1), QColor(120, 144, 176));
    p.fillRect(QRectF(0, 0, 1, kSplashH), QColor(100, 122, 150));
    // Dark bottom and right lines against the lighter top and left give the frame the same bevel
    // as the bricks.
    p.fillRect(QRectF(0, kSplashH - 1, kSplashW, 1), QColor(8, 12, 18));
    p.fillRect(QRectF(kSplashW - 1, 0, 1, kSplashH), QColor(8, 12, 18));
    return img;
}

} // namespace

// Writes each language's seven pictures in kind order; each lambda draws one picture at the scale
// it is handed, and the first failure returns false.
bool writeLanguagePictures(const QDir &out, QStringList &written)
{
    for (int l = 0; l < static_cast<int>(kLanguages.size()); ++l) {
        const Language &lang = kLanguages[static_cast<size_t>(l)];
        const QStringList captions = {str(lang.roundTime), str(lang.totalTime), str(lang.score)};
        // One size is fitted for all three captions, outside the lambdas, so every caption and
        // both scales share it.
        const int captionSize = fitSize(captions, 11, 130, 12);
        for (int k = RoundCaption; k <= ScoreCaption; ++k) {
            if (!saveBothScales(out, pictureName(l, k), written, [&](int scale) {
                    return captionImage(captions, k, captionSize, 130, 12, kCaption, scale);
                }))
                return false;
        }
        if (!saveBothScales(out, pictureName(l, Logo), written,
                            [&](int scale) { return logoImage(lang, scale); }))
            return false;

        const QStringList sound = {str(lang.soundOff), str(lang.soundOn)};
        const int soundSize = fitSize(sound, 12, 90, 17);
        const QColor soundColours[2] = {QColor(244, 168, 156), QColor(170, 236, 138)};
        for (int k = SoundOff; k <= SoundOn; ++k) {
            if (!saveBothScales(out, pictureName(l, k), written, [&](int scale) {
                    // k − SoundOff turns SoundOff and SoundOn into 0 and 1 for both the list and
                    // the colours.
                    return captionImage(sound, k - SoundOff, soundSize, 90, 17, soundColours[k - SoundOff],
                                        scale);
                }))
                return false;
        }

        // A width of 303 leaves 8 px on each side of the splash, and a height of 20 matches the
        // box splashImage gives the subtitle.
        const int subtitleSize = fitSize({str(lang.subtitle)}, 13, kSplashW - 16, 20);
        if (!saveBothScales(out, pictureName(l, Splash), written,
                            [&](int scale) { return splashImage(lang, subtitleSize, scale); }))
            return false;
    }
    return true;
}
