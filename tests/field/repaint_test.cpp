// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QPaintEvent>
#include <QtTest>

#include "field/line.h"
#include "field/linewidget.h"
#include "field/randomindex.h"
#include "field/score.h"
#include "field/digitclock.h"

namespace {

// Keeps the regions a widget is asked to paint.
class PaintRecorder : public QObject {
public:
    // The filter is installed on construction, so only paints after this point are recorded.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Regions add up, so several paint events after one change yield the whole repainted
            // area.
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        // Returning false lets the widget paint as it normally would.
        return false;
    }
};

} // namespace

// A change repaints the places that changed and nothing else.
class RepaintTest : public QObject {
    Q_OBJECT
private slots:
    void clearedBrickRepaintsItsCellOnly();
    void clockRepaintsChangedDigitsOnly_data();
    void clockRepaintsChangedDigitsOnly();
    void scoreRepaintsChangedPlacesOnly_data();
    void scoreRepaintsChangedPlacesOnly();

private:
    // Shows the widget in a window of its own and waits until its first paint is done.
    static void ShowSettled(QWidget& window)
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Processing pending events finishes the first paint, so a recorder installed afterwards
        // does not count it.
        QCoreApplication::processEvents();
    }
};

void RepaintTest::clearedBrickRepaintsItsCellOnly()
{
    Line line;
    RandomGenerator random(5);
    // Two tokens with different pictures fill the line at random; cell 3 is cleared next.
    line.GenerateContent({QStringLiteral("203*a*"), QStringLiteral("151*MEZ*")}, random);
    QWidget window;
    auto* widget = new LineWidget(line, &window);
    ShowSettled(window);
    PaintRecorder recorder(widget);

    // An empty token clears cell 3 alone, so Refresh must repaint only that cell's rectangle.
    line.SetCharToField(3, {});
    widget->Refresh();
    QTRY_VERIFY(recorder.paints > 0);
    QCOMPARE(recorder.painted, QRegion(LineWidget::CellRect(3)));

    // Nothing changed, nothing painted.
    recorder.painted = {};
    recorder.paints = 0;
    widget->Refresh();
    // A fixed wait is used because no paint is expected, and QTRY waits only for something that
    // happens.
    QTest::qWait(30);
    QCOMPARE(recorder.paints, 0);

    // A whole new line repaints every cell whose brick differs.
    line.EmptyContent();
    widget->Refresh();
    QTRY_VERIFY(recorder.paints > 0);
    QRegion expected;
    for (int i = 0; i < Line::FieldCount; ++i) {
        if (i != 3)
            expected += LineWidget::CellRect(i);
    }
    QCOMPARE(recorder.painted, expected);
}

void RepaintTest::clockRepaintsChangedDigitsOnly_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("places");
    // Each row lists the slots whose digit differs: 65.9 s to 66.0 s changes the seconds' units
    // and the tenths, while 65432 to 65499 stays at 4 tenths and repaints nothing.
    QTest::newRow("a tenth") << 65432 << 65532 << QList<int>{5};
    QTest::newRow("a second") << 65932 << 66032 << QList<int>{4, 5};
    QTest::newRow("ten seconds") << 69932 << 70032 << QList<int>{3, 4, 5};
    QTest::newRow("an hour") << 3599999 << 3600000 << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("same tenth") << 65432 << 65499 << QList<int>{};
}

void RepaintTest::clockRepaintsChangedDigitsOnly()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, places);
    // The x of each clock slot, the positions used in the displays test; each slot is 10 by 19.
    static constexpr int kSlotX[] = {1, 14, 24, 38, 48, 61};
    QWidget window;
    auto* clock = new DigitClock(&window);
    clock->SetTime(from);
    ShowSettled(window);
    PaintRecorder recorder(clock);

    clock->SetTime(to);
    QRegion expected;
    for (int slot : places)
        expected += QRect(kSlotX[slot], 0, 10, 19);
    if (expected.isEmpty()) {
        QTest::qWait(30);
        QCOMPARE(recorder.paints, 0);
    } else {
        QTRY_VERIFY(recorder.paints > 0);
        QCOMPARE(recorder.painted, expected);
    }
}

void RepaintTest::scoreRepaintsChangedPlacesOnly_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("places");
    QTest::addColumn<bool>("signum");
    QTest::newRow("12 to 13") << 12 << 13 << QList<int>{2} << false;
    // 12 to -12 keeps the digits in slots 1 and 2 and adds the minus in slot 0; -123 to -1234
    // shifts the digits left and moves the minus to the sign place.
    QTest::newRow("12 to -12") << 12 << -12 << QList<int>{0} << false;
    QTest::newRow("-123 to -1234") << -123 << -1234 << QList<int>{0, 1, 2, 3} << true;
    // An out-of-range score keeps the display, so nothing is repainted.
    QTest::newRow("out of range") << 12 << 99999 << QList<int>{} << false;
}

void RepaintTest::scoreRepaintsChangedPlacesOnly()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, places);
    QFETCH(bool, signum);
    QWidget window;
    auto* score = new Score(&window);
    score->SetScore(from);
    ShowSettled(window);
    PaintRecorder recorder(score);

    score->SetScore(to);
    QRegion expected;
    for (int slot : places)
        expected += Score::SlotRect(slot);
    // The sign place is the 9 by 26 rectangle at the widget's left, the size of the minus picture.
    if (signum)
        expected += QRect(0, 0, 9, 26);
    if (expected.isEmpty()) {
        QTest::qWait(30);
        QCOMPARE(recorder.paints, 0);
    } else {
        QTRY_VERIFY(recorder.paints > 0);
        QCOMPARE(recorder.painted, expected);
    }
}

QTEST_MAIN(RepaintTest)
#include "repaint_test.moc"
