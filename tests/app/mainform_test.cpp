#include <QInputMethodEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/mainform.h"
#include "app/playfield.h"

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void typedTextComesFromKeysAndInputMethodCommits();
    void startRegistersThePracticePlayerAndKeepsFocusOnTheGame();
    void controlCharactersOtherThanEnterAreNotKeys();
};

void MainFormTest::typedTextComesFromKeysAndInputMethodCommits()
{
    PlayField field;
    QSignalSpy typed(&field, &PlayField::TextTyped);

    QTest::keyClick(&field, Qt::Key_A, Qt::NoModifier);
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Shift); // no text: not a key of the game
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ž"));
    QCoreApplication::sendEvent(&field, &commit);

    QCOMPARE(typed.count(), 3);
    QCOMPARE(typed.at(0).at(0).toString(), QStringLiteral("a"));
    QCOMPARE(typed.at(1).at(0).toString(), QStringLiteral("\r"));
    QCOMPARE(typed.at(2).at(0).toString(), QStringLiteral("ž"));
    QVERIFY(field.inputMethodQuery(Qt::ImEnabled).toBool());
}

void MainFormTest::startRegistersThePracticePlayerAndKeepsFocusOnTheGame()
{
    QTemporaryDir data;
    MainForm window(data.path(), 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.pbStart_Click();
    QVERIFY(window.Engine().GameActive());
    QCOMPARE(window.Engine().GetPlayerInfo()->Difficulty(), int16_t{5});
    QVERIFY(window.Engine().TimerStartOn());
    QCOMPARE(QApplication::focusWidget(), window.centralWidget());
}

void MainFormTest::controlCharactersOtherThanEnterAreNotKeys()
{
    QTemporaryDir data;
    MainForm window(data.path(), 1);
    window.pbStart_Click();
    for (int i = 0; i < 4; ++i)
        window.Engine().timerStart_Timer();
    QVERIFY(window.Engine().TimerMainOn());

    window.TypeText(QStringLiteral("\t\x1b"));
    QCOMPARE(window.Engine().CurrentScore(), int16_t{0});
    window.TypeText(QStringLiteral("\r"));
    QCOMPARE(window.Engine().CurrentScore(), int16_t{-50}); // clock still 0: any key is wrong
}

QTEST_MAIN(MainFormTest)
#include "mainform_test.moc"
