// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QImage>
#include <QtTest>
#include <map>

#include "field/bitmaps.h"
#include "field/field.h"
#include "field/picturefrombytes.h"

// Looks at the pictures as a pupil sees them.
class ArtTest : public QObject {
    Q_OBJECT
private slots:
    void everyBrickIsOneColourWithItsCell();
    void clockAndScoreFivesHaveSquareCorners_data();
    void clockAndScoreFivesHaveSquareCorners();
};

static QRgb MostCommonColour(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    return std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
}

// The brick picture's ground is the colour of the cell it sits in, so no square of another
// colour shows inside a brick.
void ArtTest::everyBrickIsOneColourWithItsCell()
{
    for (int id = 101; id <= 243; ++id) {
        const std::optional<Rgb> cell = BrickColor(id);
        QVERIFY(cell);
        const QImage picture = Bitmap(id).toImage();
        QCOMPARE(picture.size(), QSize(19, 27));
        const QRgb ground = MostCommonColour(picture);
        const QString shown = QStringLiteral("%1: %2,%3,%4").arg(id).arg(qRed(ground)).arg(qGreen(ground)).arg(qBlue(ground));
        QVERIFY2(ground == qRgb(cell->r, cell->g, cell->b), qPrintable(shown));
    }
}

void ArtTest::clockAndScoreFivesHaveSquareCorners_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<QPoint>("topLeft");  // outer corner of the top bar and the stem
    QTest::addColumn<QPoint>("middle");   // outer corner where the stem meets the middle bar
    QTest::newRow("clock") << 6 << QPoint(1, 2) << QPoint(1, 8);
    QTest::newRow("score") << 16 << QPoint(1, 2) << QPoint(1, 13);
}

// A 5 whose stem meets its bars in round corners reads as an S.
void ArtTest::clockAndScoreFivesHaveSquareCorners()
{
    QFETCH(int, picture);
    QFETCH(QPoint, topLeft);
    QFETCH(QPoint, middle);
    const QImage five = CustomPicture(picture).toImage();
    QCOMPARE(qAlpha(five.pixel(topLeft)), 255);
    QCOMPARE(qAlpha(five.pixel(middle)), 255);
}

QTEST_MAIN(ArtTest)
#include "art_test.moc"
