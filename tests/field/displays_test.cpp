// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "field/bitmaps.h"
#include "field/picturefrombytes.h"
#include "field/score.h"
#include "field/digitclock.h"

// Checks which picture each clock and score slot gets, how values the displays cannot show are
// handled, where the pictures are painted, and loading pictures from bytes.
class DisplaysTest : public QObject {
    Q_OBJECT
private slots:
    void clockShowsDigitsInSlots_data();
    void clockShowsDigitsInSlots();
    void clockRejectsTimesItCannotShow();
    void scorePlacesDigitsAndSign_data();
    void scorePlacesDigitsAndSign();
    void scoreOutOfRangeKeepsDisplay();
    void scoreMinusSignGoesAway();
    void digitsAreDrawnAtTheirSlots();
    void picturesFromBytes();
};

void DisplaysTest::clockShowsDigitsInSlots_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<QString>("digits");
    QTest::newRow("zero") << 0 << "000000";
    // Slots are hours, two for minutes, two for seconds and one for tenths: 65432 ms is 0 h 01 min
    // 05 s and 4 tenths.
    QTest::newRow("65 432") << 65432 << "001054";
    // 3 599 999 ms is 59 min 59.999 s, and the tenths slot shows 9, so the digits are cut rather
    // than rounded.
    QTest::newRow("3 599 999") << 3599999 << "059599";
    QTest::newRow("3 600 000") << 3600000 << "100000";
    // 32 767 999 ms is 9 h 06 min 07 s and 9 tenths, the largest time here; one millisecond more
    // is refused in the next test.
    QTest::newRow("32 767 999") << 32767999 << "906079";
}

void DisplaysTest::clockShowsDigitsInSlots()
{
    QFETCH(int, time);
    QFETCH(QString, digits);
    DigitClock clock;
    clock.SetTime(time);
    QCOMPARE(clock.TimeString(), digits);
    for (int slot = 0; slot < DigitClock::SlotCount; ++slot)
        QCOMPARE(clock.SlotPicture(slot), digits.at(slot).digitValue() + 1);
}

void DisplaysTest::clockRejectsTimesItCannotShow()
{
    DigitClock clock;
#ifndef QT_NO_DEBUG
    QSKIP("a debug build stops at the clock's assertion; the refusal is a release build's");
#endif
    // Set from the engine's ticks: a time it cannot show is refused, never thrown.
    clock.SetTime(65432);
    // This time and the negative one are both expected to leave the display at the 65432 reading
    // set just before.
    clock.SetTime(32768000);
    clock.SetTime(-1);
    QCOMPARE(clock.TimeString(), QStringLiteral("001054"));
}

// Slot pictures as a string: '.' blank, '-' the minus sign, a digit for its picture.
static QString Shown(const Score& score)
{
    QString shown = score.SignumPicture() == Score::MinusPicture ? QStringLiteral("-|") : QStringLiteral(".|");
    for (int slot = 0; slot < Score::SlotCount; ++slot) {
        const int picture = score.SlotPicture(slot);
        // Score digit pictures start at 11, so picture 11 prints '0' and 20 prints '9'; picture 0
        // is a blank slot.
        shown += picture == 0 ? QChar(u'.') : picture == Score::MinusPicture ? QChar(u'-') : QChar(u'0' + picture - 11);
    }
    return shown;
}

void DisplaysTest::scorePlacesDigitsAndSign_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown"); // sign place | five slots
    QTest::newRow("0") << 0 << ".|..0..";
    QTest::newRow("7") << 7 << ".|..7..";
    // Digits take slot 2 for one digit, slots 1 to 2 for two, 1 to 3 for three, 0 to 3 for four
    // and 0 to 4 for five; the minus goes in the slot before the first digit, or in the sign place
    // when the digits start at slot 0.
    QTest::newRow("-7") << -7 << ".|.-7..";
    QTest::newRow("12") << 12 << ".|.12..";
    QTest::newRow("-12") << -12 << ".|-12..";
    QTest::newRow("-123") << -123 << ".|-123.";
    QTest::newRow("-1234") << -1234 << "-|1234.";
    QTest::newRow("-12345") << -12345 << "-|12345";
    // 99 998 is the largest value shown; 99 999 and -99 999 are out of range in the next test.
    QTest::newRow("99 998") << 99998 << ".|99998";
}

void DisplaysTest::scorePlacesDigitsAndSign()
{
    QFETCH(int, value);
    QFETCH(QString, shown);
    Score score;
    score.SetScore(value);
    QCOMPARE(Shown(score), shown);
}

void DisplaysTest::scoreOutOfRangeKeepsDisplay()
{
    Score score;
    score.SetScore(-42);
    // The out-of-range value is stored, as Value reports, but the slots keep showing the last
    // value that fit, -42.
    for (int value : {99999, -99999}) {
        score.SetScore(value);
        QCOMPARE(score.Value(), value);
        QCOMPARE(Shown(score), QStringLiteral(".|-42.."));
    }
}

void DisplaysTest::scoreMinusSignGoesAway()
{
    Score score;
    score.SetScore(-12);
    // Turning positive must blank the minus from slot 0 here, and from the sign place in the
    // second pair.
    score.SetScore(12);
    QCOMPARE(Shown(score), QStringLiteral(".|.12.."));
    score.SetScore(-1234);
    score.SetScore(1234);
    QCOMPARE(Shown(score), QStringLiteral(".|1234."));
}

// What a display paints, on a transparent ground.
static QImage Painted(QWidget& display)
{
    QImage image(display.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // render draws the widget and its children into the transparent image, so the result holds
    // only what the display paints.
    display.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// The same pictures placed by hand where the display's slots are.
static QImage Placed(QSize size, const QPixmap& background, const QList<std::pair<int, int>>& pictures)
{
    // Same size, format and transparent ground as Painted, so the two images can be compared pixel
    // for pixel.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, background);
    for (const auto& [x, picture] : pictures)
        painter.drawPixmap(x, 0, CustomPicture(picture));
    return image;
}

void DisplaysTest::digitsAreDrawnAtTheirSlots()
{
    // 1:23:45,6: every clock slot shows another digit (digit d is picture d + 1).
    DigitClock clock;
    // This is 1 h 23 min 45 s 600 ms, so the digits 1 to 6 show as pictures 2 to 7 at the six slot
    // x positions.
    clock.SetTime(((1 * 60 + 23) * 60 + 45) * 1000 + 600);
    QCOMPARE(Painted(clock), Placed(clock.size(), {}, {{1, 2}, {14, 3}, {24, 4}, {38, 5}, {48, 6}, {61, 7}}));

    // Score digits d are pictures d + 11, the minus sign 30; the sign place is at x = 0.
    const QPixmap wood = Bitmap(QStringLiteral("ScoreBackground"));
    // Each case lists the x and picture of every painted place: slots sit 16 px apart from x = 9,
    // so -7 puts the minus at 25 and picture 18 at 41, and 908 fills slots 1 to 3.
    const struct {
        int value;
        QList<std::pair<int, int>> pictures;
    } scores[] = {
        {-12345, {{0, 30}, {9, 12}, {25, 13}, {41, 14}, {57, 15}, {73, 16}}},
        {-7, {{25, 30}, {41, 18}}},
        {908, {{25, 20}, {41, 11}, {57, 19}}},
    };
    for (const auto& c : scores) {
        Score score;
        score.SetScore(c.value);
        QVERIFY2(Painted(score) == Placed(score.size(), wood, c.pictures), qPrintable(QString::number(c.value)));
    }
}

void DisplaysTest::picturesFromBytes()
{
    // The minus is narrower than a score digit; picture 1, a clock digit, is smaller both ways.
    QCOMPARE(CustomPicture(30).size(), QSize(9, 26));
    QCOMPARE(CustomPicture(11).size(), QSize(16, 26));
    QCOMPARE(CustomPicture(1).size(), QSize(10, 16));
    // Bytes of no known picture format, and an empty array, both give a null pixmap rather than an
    // error.
    QVERIFY(PictureFromBytes(QByteArray("no picture here")).isNull());
    QVERIFY(PictureFromBytes({}).isNull());

    // A GIF keeps its transparent colour.
    QFile gif(QFINDTESTDATA("fixtures/transparent.gif"));
    QVERIFY(gif.open(QIODevice::ReadOnly));
    const QImage image = PictureFromBytes(gif.readAll()).toImage();
    QCOMPARE(image.size(), QSize(4, 4));
    // Alpha 0 at one pixel and 255 at another shows the transparency came through as alpha, not as
    // a flat colour.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(1, 1)), 255);
}

QTEST_MAIN(DisplaysTest)
#include "displays_test.moc"
