// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/mainform.h"
#include "app/playfield.h"
#include "app/splashform.h"
#include "app/startinglanguage.h"
#include "field/bitmaps.h"
#include "field/picturebutton.h"
#include "lang/aboutform.h"
#include "lang/languageform.h"
#include "storage/newgameform.h"
#include "storage/settings.h"

namespace {

// A data folder whose settings start the game in Czech.
struct CzechDataDir : QTemporaryDir {
    // A settings file made for the cs_CZ locale, which the tests below see as language 0.
    CzechDataDir() { Settings::EnsureSettingsFile(path(), QStringLiteral("cs_CZ")); }
};

// Registers a player and runs the start lights into the first round.
void StartRound(MainForm& window)
{
    // Difficulty 5 is enough for a round. The four steps run the lights through by hand, without
    // waiting on the start timer, after which the main clock is on.
    auto player = std::make_shared<Player>();
    player->SetDifficulty(5);
    window.Engine().SetPlayerInfo(player);
    for (int i = 0; i < 4; ++i)
        window.Engine().AdvanceStartLights();
}

QString MenuTitle(MainForm& window, const char* name)
{
    // Looks a menu up by object name. A missing name would dereference null and crash the test.
    return window.findChild<QMenu*>(QLatin1String(name))->title();
}

qint64 PictureKey(MainForm& window, const char* name)
{
    // Compares pixmaps by cache key: equal keys mean the label holds the same pixmap object, not
    // just alike pixels.
    return window.findChild<QLabel*>(QLatin1String(name))->pixmap().cacheKey();
}

} // namespace

// QTEST_MAIN runs each private slot in turn. A slot ending in _data gives the rows its namesake is
// run once for.
class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void typedTextComesFromKeysAndInputMethodCommits();
    void backdropShowsEveryPixelAsDrawn();
    void startOpensRegistrationThenPlaysWithFocusOnTheGame();
    void controlCharactersOtherThanEnterAreNotKeys();
    void captionInEachLanguage_data();
    void captionInEachLanguage();
    void languageWindowSwitchesTheProgram();
    void languageWindowCloseBoxKeepsTheLanguage();
    void endQuestionNoResumesClocksWithoutTheQuestionTime();
    void endQuestionYesClosesTheWindow();
    void endQuestionDuringLightsFreezesThem_data();
    void endQuestionDuringLightsFreezesThem();
    void questionButtonsSpeakTheGamesLanguage_data();
    void questionButtonsSpeakTheGamesLanguage();
    void unwritableDataFolderStartsInTheLocalesLanguage();
    void soundSwitchSwapsPicturesAndPlaysItsSound();
    void aboutWindowShowsDescriptionAndClosesOnEsc();
    void splashOpensMainWindowOnKeyOrAfterSixteenSeconds();
};

void MainFormTest::typedTextComesFromKeysAndInputMethodCommits()
{
    PlayField field;
    QSignalSpy typed(&field, &PlayField::TextTyped);

    // 'a' gives "a", Return gives "\r", and Shift carries no text, so it sends no signal. The
    // input-method commit below is the third signal.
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
    // With ImEnabled reported, an input method sends its commits to the field.
    QVERIFY(field.inputMethodQuery(Qt::ImEnabled).toBool());
}

void MainFormTest::backdropShowsEveryPixelAsDrawn()
{
    // Kept in a packed form of its own, converted a band of rows at a time: a height that is
    // no whole number of bands and no two rows alike show a band out of place.
    QImage picture(53, 77, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 3, (x * 7 + y * 11) % 256));
    PlayField field;
    field.resize(picture.size());
    field.SetBackground(picture);

    // The grab is converted to RGB32 so that QImage comparison is not upset by a differing format.
    const QImage shown = field.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, picture);
}

void MainFormTest::startOpensRegistrationThenPlaysWithFocusOnTheGame()
{
    CzechDataDir data;
    MainForm window(data.path(), 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // StartGame only opens registration; the game becomes active after a player is registered.
    window.StartGame();
    QVERIFY(!window.Engine().GameActive());
    QPointer<NewGameForm> form = window.findChild<NewGameForm*>();
    QVERIFY(form);
    form->NameEdit()->setText(QStringLiteral("Jana"));
    form->SurnameEdit()->setText(QStringLiteral("Nováková"));
    form->SchoolEdit()->setText(QStringLiteral("ZŠ Brno"));
    form->BornYearEdit()->setText(QStringLiteral("2016"));
    // Index 1 of the difficulty list is difficulty 15, as checked below.
    form->Difficulties()->setCurrentIndex(1);
    // Registering starts the game and the start lights. The form goes away through the event loop,
    // hence the waiting checks.
    form->RegisterPlayer();

    QVERIFY(window.Engine().GameActive());
    QCOMPARE(window.Engine().GetPlayerInfo()->Difficulty(), int16_t{15});
    QVERIFY(window.Engine().TimerStartOn());
    QTRY_VERIFY(!form);
    // Focus must come back to the playing field so typed keys reach the game.
    QTRY_COMPARE(QApplication::focusWidget(), window.centralWidget());
}

void MainFormTest::controlCharactersOtherThanEnterAreNotKeys()
{
    CzechDataDir data;
    MainForm window(data.path(), 1);
    StartRound(window);
    QVERIFY(window.Engine().TimerMainOn());

    // Tab and Escape are ignored, leaving the score at 0. The printable "~" is judged and costs 50
    // points here.
    window.TypeText(QStringLiteral("\t\x1b"));
    QCOMPARE(window.Engine().CurrentScore(), int16_t{0});
    window.TypeText(QStringLiteral("~"));
    QCOMPARE(window.Engine().CurrentScore(), int16_t{-50}); // a printable key is judged
}

void MainFormTest::captionInEachLanguage_data()
{
    QTest::addColumn<int>("lan");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("gameMenu");
    QTest::newRow("CZ") << 0 << "VERKO-DEVED verze: 1.6" << "Hra";
    QTest::newRow("DE") << 1 << "VERKO-DOVID verze: 1.6" << "Spiel";
    QTest::newRow("PL") << 2 << "VERKO-Vudez verze: 1.6" << "Gra";
    QTest::newRow("SK") << 3 << "VERKO-ZAZUR verze: 1.6" << "Hra";
    QTest::newRow("EN") << 4 << "VERKO-RIVADO verze: 1.6" << "Game";
}

void MainFormTest::captionInEachLanguage()
{
    QFETCH(int, lan);
    QFETCH(QString, caption);
    QFETCH(QString, gameMenu);
    CzechDataDir data;
    MainForm window(data.path(), 1);
    // SetLan changes the caption and the menus of a window already built.
    window.SetLan(static_cast<int16_t>(lan));
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(MenuTitle(window, "Game"), gameMenu);
}

void MainFormTest::languageWindowSwitchesTheProgram()
{
    CzechDataDir data;
    MainForm window(data.path(), 1);
    window.show();
    QCOMPARE(window.Lan(), int16_t{0});
    const qint64 czechLogo = PictureKey(window, "pbLogo");

    window.OpenLanguageWindow();
    auto* form = window.findChild<LanguageForm*>();
    QVERIFY(form);
    QCOMPARE(form->Languages()->currentIndex(), 0);
    form->Languages()->setCurrentIndex(4);
    // setCurrentIndex does not emit activated(), which Qt emits only for the user's choice, so the
    // test emits it as a user would.
    emit form->Languages()->activated(4);
    QCOMPARE(form->Heading()->text(), QStringLiteral("Language"));
    QCOMPARE(window.Lan(), int16_t{0}); // nothing outside the window changes yet

    // Only Continue hands the choice to the main window.
    form->ContinueButton()->click();
    QCOMPARE(window.Lan(), int16_t{4});
    QCOMPARE(MenuTitle(window, "Help"), QStringLiteral("Help"));
    QCOMPARE(window.windowTitle(), QStringLiteral("VERKO-RIVADO verze: 1.6"));
    QVERIFY(PictureKey(window, "pbLogo") != czechLogo);
    // Pictures of a language are numbered 10000 + 40 * language + offset. For English (4) the logo
    // is 10163 and the round time is 10160.
    QCOMPARE(PictureKey(window, "pbLogo"), Bitmap(10000 + 40 * 4 + 3).cacheKey());
    QCOMPARE(PictureKey(window, "pbRoundTime"), Bitmap(10000 + 40 * 4).cacheKey());
}

void MainFormTest::languageWindowCloseBoxKeepsTheLanguage()
{
    CzechDataDir data;
    MainForm window(data.path(), 1);
    window.SetLan(4);
    window.show();
    window.OpenLanguageWindow();
    auto* form = window.findChild<LanguageForm*>();
    QCOMPARE(form->windowTitle(), QStringLiteral("Language - VERKO-Rivado verze: 1.6"));
    QCOMPARE(form->ContinueButton()->text(), QStringLiteral("Continue"));

    form->Languages()->setCurrentIndex(1);
    emit form->Languages()->activated(1);
    QCOMPARE(form->Heading()->text(), QStringLiteral("Sprache"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Sprache"));
    QCOMPARE(form->ContinueButton()->text(), QStringLiteral("Fortsetzen"));
    // The close box discards the choice: the program stays in English.
    form->close();
    QCOMPARE(window.Lan(), int16_t{4});
    QCOMPARE(MenuTitle(window, "Game"), QStringLiteral("Game"));
}

void MainFormTest::endQuestionNoResumesClocksWithoutTheQuestionTime()
{
    CzechDataDir data;
    MainForm window(data.path(), 1);
    StartRound(window);
    GameEngine& engine = window.Engine();
    // Two ticks 120 ms apart make the game time positive before the question.
    engine.TickGameClock();
    QTest::qWait(120);
    engine.TickGameClock();
    const int32_t before = engine.GameTime();
    QVERIFY(before > 0);

    QString askedTitle;
    bool clocksStoppedWhileAsking = false;
    window.SetYesNoQuestion([&](const QString& title, const QString&) {
        askedTitle = title;
        clocksStoppedWhileAsking = !engine.TimerMainOn() && !engine.TimerRoundOn();
        QTest::qWait(400); // the player thinks about it
        return false;
    });
    window.Quit();
    QCOMPARE(askedTitle, QStringLiteral("VERKO-DEVED"));
    QVERIFY(clocksStoppedWhileAsking);
    QVERIFY(engine.TimerMainOn() && engine.TimerRoundOn());
    QVERIFY(engine.GameActive());
    engine.TickGameClock();
    // The 400 ms spent on the question are left out, so less than 100 ms has passed since the last
    // reading.
    QVERIFY2(engine.GameTime() - before < 100, "the time of the question must not count");
}

void MainFormTest::endQuestionYesClosesTheWindow()
{
    CzechDataDir data;
    MainForm window(data.path(), 1);
    window.show();
    StartRound(window);
    int asked = 0;
    window.SetYesNoQuestion([&](const QString&, const QString&) {
        ++asked;
        return true;
    });
    // Yes is asked exactly once and hides the window.
    window.Quit();
    QCOMPARE(asked, 1);
    QVERIFY(!window.isVisible());

    // Without a game the program ends without asking.
    MainForm idle(data.path(), 2);
    idle.show();
    // The comma expression counts the call and then answers No.
    idle.SetYesNoQuestion([&](const QString&, const QString&) { return ++asked, false; });
    idle.close();
    QCOMPARE(asked, 1);
    QVERIFY(!idle.isVisible());
}

void MainFormTest::endQuestionDuringLightsFreezesThem_data()
{
    QTest::addColumn<bool>("fromCloseBox");
    QTest::newRow("menu") << false;
    QTest::newRow("close box") << true;
}

void MainFormTest::endQuestionDuringLightsFreezesThem()
{
    QFETCH(bool, fromCloseBox);
    CzechDataDir data;
    MainForm window(data.path(), 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    GameEngine& engine = window.Engine();
    auto player = std::make_shared<Player>();
    player->SetDifficulty(5);
    engine.SetPlayerInfo(player);
    // No StartRound here: the real start timer runs, and the test waits until the first light is
    // on.
    QTRY_COMPARE(engine.StartPhase(), int16_t{2}); // the first light is on
    // The picture of the lights is kept to show that it has not moved after the wait.
    const int lights = engine.LightsPicture();

    bool frozen = false;
    window.SetYesNoQuestion([&](const QString&, const QString&) {
        QTest::qWait(1600); // two steps of the lights
        frozen = engine.StartPhase() == 2 && engine.LightsPicture() == lights && !engine.TimerMainOn()
            && engine.GameActive();
        return false;
    });
    // The close box and the menu must both ask, and both must stop the lights.
    if (fromCloseBox)
        window.close();
    else
        window.Quit();
    QVERIFY2(frozen, "the lights went on under the question");
    QVERIFY(window.isVisible());
    QVERIFY(engine.GameActive());
    QCOMPARE(engine.StartPhase(), int16_t{2});
    QVERIFY(engine.TimerStartOn());
    QVERIFY(!engine.TimerMainOn());
    // After No the lights go on from where they were into the round.
    QTRY_VERIFY_WITH_TIMEOUT(engine.TimerMainOn(), 4000);
    QVERIFY(engine.GameActive());
}

void MainFormTest::questionButtonsSpeakTheGamesLanguage_data()
{
    QTest::addColumn<int>("lan");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::newRow("CZ") << 0 << "Ano" << "Ne";
    QTest::newRow("DE") << 1 << "Ja" << "Nein";
    QTest::newRow("PL") << 2 << "Tak" << "Nie";
    QTest::newRow("SK") << 3 << "Áno" << "Nie";
    QTest::newRow("EN") << 4 << "Yes" << "No";
}

// The real question box, asked after the language was switched.
void MainFormTest::questionButtonsSpeakTheGamesLanguage()
{
    QFETCH(int, lan);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    CzechDataDir data;
    MainForm window(data.path(), 1);
    window.show();
    // Switching to another language first makes the box's texts come from a language change, not
    // from start-up.
    window.SetLan(lan == 0 ? 4 : 0);
    window.SetLan(static_cast<int16_t>(lan));
    StartRound(window);

    QString shownYes;
    QString shownNo;
    // The single shot fires inside the event loop of the modal box opened by Quit. It reads both
    // button texts and then answers No.
    QTimer::singleShot(0, &window, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // '&' marks the keyboard shortcut in a button's text and is removed before comparing.
        shownYes = box->button(QMessageBox::Yes)->text().remove(u'&');
        shownNo = box->button(QMessageBox::No)->text().remove(u'&');
        box->button(QMessageBox::No)->click();
    });
    window.Quit();
    QCOMPARE(shownYes, yes);
    QCOMPARE(shownNo, no);
    QVERIFY(window.isVisible());
}

// A data folder that cannot be written holds no settings file; the locale decides.
void MainFormTest::unwritableDataFolderStartsInTheLocalesLanguage()
{
    QTemporaryDir parent;
    // A plain file named "file" makes "file/Data" impossible to create, even for root.
    QFile blocker(parent.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString dataDir = parent.filePath(QStringLiteral("file/Data")); // below a file: never made
    QVERIFY(!Settings::EnsureSettingsFile(dataDir, QStringLiteral("de_DE.UTF-8")));

    // The expected language follows the system locale. Czech is also the language when no setting
    // exists, so with a Czech locale the two cases cannot be told apart.
    const int16_t expected = Settings::LanguageForLocale(QLocale::system().name());
    if (expected == 0)
        QSKIP("the system locale is Czech, the language of a missing setting");
    MainForm window(dataDir, 1);
    QCOMPARE(window.Lan(), expected);

    struct Case {
        const char* locale;
        int16_t lan;
    };
    // Without a settings file, German of any country gives 1, Polish 2 and Slovak 3. Any other
    // locale, "C" included, gives English, 4.
    for (const Case c : {Case{"de_AT.UTF-8", 1}, Case{"pl_PL", 2}, Case{"sk_SK", 3}, Case{"fr_FR", 4}, Case{"C", 4}})
        QCOMPARE(StartingLanguage(dataDir, QLatin1String(c.locale)), c.lan);
    // A settings file that exists has the last word, even against the locale.
    QTemporaryDir written;
    QVERIFY(Settings::EnsureSettingsFile(written.path(), QStringLiteral("pl_PL")));
    // The pl_PL settings file gives Polish (2) although the locale is German.
    QCOMPARE(StartingLanguage(written.path(), QStringLiteral("de_DE")), int16_t{2});
}

void MainFormTest::soundSwitchSwapsPicturesAndPlaysItsSound()
{
    CzechDataDir data;
    MainForm window(data.path(), 1);
    auto* sound = window.findChild<PictureButton*>(QStringLiteral("pbSound"));
    // With sound on the button shows picture 10005 and the gramophone picture 54. Off, they are
    // 10004 and 55.
    QCOMPARE(sound->Picture().cacheKey(), Bitmap(10000 + 5).cacheKey());
    QCOMPARE(PictureKey(window, "pbGramophon"), Bitmap(54).cacheKey());

    window.ToggleSound();
    QVERIFY(!window.Engine().SoundOn());
    QCOMPARE(sound->Picture().cacheKey(), Bitmap(10000 + 4).cacheKey());
    QCOMPARE(PictureKey(window, "pbGramophon"), Bitmap(55).cacheKey());

    window.ToggleSound();
    QVERIFY(window.Engine().SoundOn());
    QCOMPARE(PictureKey(window, "pbGramophon"), Bitmap(54).cacheKey());
}

void MainFormTest::aboutWindowShowsDescriptionAndClosesOnEsc()
{
    CzechDataDir data;
    MainForm window(data.path(), 1);
    window.show();
    window.OpenAboutWindow();
    QPointer<AboutForm> about = window.findChild<AboutForm*>();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowActive(about));
    // The description holds at least one blank line, so it has more than one paragraph.
    QVERIFY(about->About()->text().contains(QStringLiteral("\n\n")));
    // Keys go where a real key would: the focus widget of the window.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // When nothing has focus, the key goes to the dialog itself.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : about.data();
        QTest::keyClick(target, key, modifiers);
    };
    // A, Return, keypad Enter and Space must all leave the window open. Only Escape and the close
    // button close it.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_A, Qt::NoModifier}, std::pair{Qt::Key_Return, Qt::NoModifier},
                                         std::pair{Qt::Key_Enter, Qt::KeypadModifier}, std::pair{Qt::Key_Space, Qt::NoModifier}}) {
        press(key, modifiers);
        QVERIFY2(about && about->isVisible(), qPrintable(QKeySequence(key).toString()));
    }
    press(Qt::Key_Escape);
    // The window is destroyed after closing, which clears the QPointer. QTRY waits for that
    // deletion.
    QTRY_VERIFY(!about);

    window.OpenAboutWindow();
    about = window.findChild<AboutForm*>();
    QVERIFY(about);
    QTest::mouseClick(about->CloseButton(), Qt::LeftButton);
    QTRY_VERIFY(!about);
}

void MainFormTest::splashOpensMainWindowOnKeyOrAfterSixteenSeconds()
{
    int opened = 0;
    QPointer<SplashForm> splash = new SplashForm(0, [&] { ++opened; });
    splash->show();
    // Seven clock steps leave the splash open; the eighth opens the main window, once.
    for (int i = 0; i < 7; ++i)
        splash->AdvanceSplashClock();
    QCOMPARE(opened, 0);
    splash->AdvanceSplashClock();
    QCOMPARE(opened, 1);
    // After opening, the splash destroys itself.
    QTRY_VERIFY(!splash);

    splash = new SplashForm(4, [&] { ++opened; });
    splash->show();
    // The first Space opens the main window. The second must not open it again, so the count stays
    // 2.
    QTest::keyClick(splash, Qt::Key_Space);
    QTest::keyClick(splash, Qt::Key_Space);
    QCOMPARE(opened, 2);
}

QTEST_MAIN(MainFormTest)
#include "mainform_test.moc"
