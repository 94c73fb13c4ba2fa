#include <QBuffer>
#include <QImage>
#include <QtTest>

#include "field/picturefrombytes.h"
#include "field/score.h"
#include "field/watches.h"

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
    void picturesFromBytes();
};

void DisplaysTest::clockShowsDigitsInSlots_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<QString>("digits");
    QTest::newRow("zero") << 0 << "000000";
    QTest::newRow("65 432") << 65432 << "001054";
    QTest::newRow("3 599 999") << 3599999 << "059599";
    QTest::newRow("3 600 000") << 3600000 << "100000";
    QTest::newRow("32 767 999") << 32767999 << "906079";
}

void DisplaysTest::clockShowsDigitsInSlots()
{
    QFETCH(int, time);
    QFETCH(QString, digits);
    Watches clock;
    clock.SetTime(time);
    QCOMPARE(clock.TimeString(), digits);
    for (int slot = 0; slot < Watches::SlotCount; ++slot)
        QCOMPARE(clock.SlotPicture(slot), digits.at(slot).digitValue() + 1);
}

void DisplaysTest::clockRejectsTimesItCannotShow()
{
    Watches clock;
    clock.SetTime(65432);
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, clock.SetTime(32768000));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, clock.SetTime(-1));
    QCOMPARE(clock.TimeString(), QStringLiteral("001054"));
}

// Slot pictures as a string: '.' blank, '-' the minus sign, a digit for its picture.
static QString Shown(const Score& score)
{
    QString shown = score.SignumPicture() == Score::MinusPicture ? QStringLiteral("-|") : QStringLiteral(".|");
    for (int slot = 0; slot < Score::SlotCount; ++slot) {
        const int picture = score.SlotPicture(slot);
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
    QTest::newRow("-7") << -7 << ".|.-7..";
    QTest::newRow("12") << 12 << ".|.12..";
    QTest::newRow("-12") << -12 << ".|-12..";
    QTest::newRow("-123") << -123 << ".|-123.";
    QTest::newRow("-1234") << -1234 << "-|1234.";
    QTest::newRow("-12345") << -12345 << "-|12345";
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
    score.SetScore(12);
    QCOMPARE(Shown(score), QStringLiteral(".|.12.."));
    score.SetScore(-1234);
    score.SetScore(1234);
    QCOMPARE(Shown(score), QStringLiteral(".|1234."));
}

void DisplaysTest::picturesFromBytes()
{
    QCOMPARE(CustomPicture(30).size(), QSize(9, 26));
    QCOMPARE(CustomPicture(11).size(), QSize(16, 26));
    QCOMPARE(CustomPicture(1).size(), QSize(10, 16));
    QVERIFY(PictureFromBytes(QByteArray("no picture here")).isNull());
    QVERIFY(PictureFromBytes({}).isNull());

    // A GIF keeps its transparent colour.
    QFile gif(QFINDTESTDATA("fixtures/transparent.gif"));
    QVERIFY(gif.open(QIODevice::ReadOnly));
    const QImage image = PictureFromBytes(gif.readAll()).toImage();
    QCOMPARE(image.size(), QSize(4, 4));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(1, 1)), 255);
}

QTEST_MAIN(DisplaysTest)
#include "displays_test.moc"
