// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/mainform.h"
#include "botplayer.h"
#include "brickwallversion.h"
#include "field/score.h"
#include "lang/translations.h"
#include "online/connection.h"
#include "online/gamefinishform.h"
#include "online/sendwindow.h"
#include "online/topresults.h"
#include "online/topresultsrow.h"
#include "peers.h"
#include "results/resultcoding.h"
#include "storage/files.h"
#include "storage/newgameform.h"
#include "storage/resultslock.h"
#include "storage/settings.h"
#include "storage/studentfiles.h"

namespace {

// A data folder whose settings send to `server` (empty: the build's server).
struct DataDir {
    // Drives the online windows against a local peer server with scripted answers: the end-of-game
    // window, the main window's end-of-game flow, the top-20 list, the connection settings window
    // and the busy window of a send. DataDir makes a temporary data folder whose Game.ini names
    // the server. User builds an OnlineContext whose message and OK/Cancel callbacks record each
    // prompt as 'title: text' and answer from a prepared list instead of showing a box. Each test
    // builds a window on these, clicks or types, and compares the recorded prompts, the requests
    // the peer saw and the files left behind.
    QTemporaryDir root;
    // Declared after root, so root already exists when path is taken from it.
    QString path = root.path();

    // Language 0 and match off are set here. When connection is given, it replaces the whole
    // default of no proxy, a timeout of 1 and empty login and password, so a test can store any
    // connection it wants to read back.
    explicit DataDir(const QString& server = {}, const QString& connection = {})
    {
        QFile file(QDir(path).filePath(QStringLiteral("Game.ini")));
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings><language><default>0</default>"
                                  "</language><match><default>false</default><id/></match><connection>"
                                  "<server>%1</server>%2</connection></settings>\n")
                       .arg(server,
                           connection.isEmpty()
                               ? QStringLiteral("<proxy/><timeout>1</timeout><login/><passwd/>")
                               : connection)
                       .toUtf8());
    }
    // Reads settings/connection/<key> back from the file, which is how the tests see what a window
    // saved.
    QString Setting(const char* key) const
    {
        return Settings::ReadSetting(path, QStringLiteral("settings/connection/") + QLatin1String(key));
    }
};

// Answers for the user and keeps what was asked.
struct User {
    QStringList messages;  // "title: text"
    QStringList questions; // "title: text"
    QList<bool> answers;   // taken in order; Cancel when none is left

    // lan defaults to 4, so prompts come in English; today stays null unless a test sets it for
    // rows that depend on the date.
    OnlineContext Context(const QString& dataDir, int lan = 4, QDate today = {})
    {
        OnlineContext c;
        c.dataDir = dataDir;
        c.lan = lan;
        c.today = today;
        c.message = [this](QWidget*, const QString& title, const QString& text) { messages << title + ": " + text; };
        // The question is recorded before the answer is taken, so a question answered with Cancel
        // still shows.
        c.askOkCancel = [this](QWidget*, const QString& title, const QString& text) {
            questions << title + ": " + text;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        return c;
    }
};

// Builds a stored result with a set surname, school and birth year, played at 10:30 on date. major
// and minor default to the running version, and lower values make an older-version result.
std::shared_ptr<Player> Record(const QString& name, int16_t score, int16_t difficulty, QDate date,
    int16_t major = BRICKWALL_VERSION_MAJOR, int16_t minor = BRICKWALL_VERSION_MINOR)
{
    auto p = std::make_shared<Player>();
    p->SetName(name);
    p->SetSurname(QStringLiteral("Dvořák"));
    p->SetSchool(QStringLiteral("ZŠ Brno"));
    p->SetBornYear(2014);
    p->SetScore(score);
    p->SetDifficulty(difficulty);
    p->SetGameDate(Files::OleDate(QDateTime(date, QTime(10, 30, 0))));
    p->SetLanguage(QStringLiteral("EN"));
    p->SetMajorVer(major);
    p->SetMinorVer(minor);
    return p;
}

// The fields a request's Result carried, decoded.
QStringList SentFields(const QString& requestLine)
{
    // A request line reads 'METHOD target ...', so section 1 is the target, whose query holds the
    // coded Result.
    const QUrlQuery query(QUrl(requestLine.section(u' ', 1)).query());
    const QString result = query.queryItemValue(QStringLiteral("Result"), QUrl::FullyDecoded);
    // A Result that does not decode gives an empty list, so the comparisons fail rather than read
    // nothing.
    return ResultCoding::DecodeResult(result).value_or(QStringList());
}

// These are the English end-of-game texts by entry: 0 and 2 serve as message titles, and 4, 5 and
// 7 as texts in the expectations below.
const QStringList kFinishEn = Translations::GameFinishTexts(4).split(u'|');

// Whether a line edit shows all of its text: a text that fits stays where it is wherever the
// cursor goes; one that does not is scrolled to keep the cursor in view, so that the text seen
// with the cursor at its start lies elsewhere than the text seen with the cursor at its end.
bool ShowsWholeText(QLineEdit* box)
{
    // Puts the cursor at one end without selecting and returns the left edge of its rectangle.
    const auto cursorAt = [box](bool atEnd) {
        atEnd ? box->end(false) : box->home(false);
        box->grab(); // the scrolling is worked out as the box paints
        return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    };
    const int start = cursorAt(false);
    // For example, a text 40 pixels wide fits only if the end cursor lies exactly 40 pixels to the
    // right of the start one.
    return cursorAt(true) - start == box->fontMetrics().horizontalAdvance(box->text());
}

} // namespace

class OnlineWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void endOfGameWindowShowsABotPlayedGameAndSendsIt_data();
    void endOfGameWindowShowsABotPlayedGameAndSendsIt();
    void endOfGameWindowIgnoresKeysTypedForTheGame();
    void endOfGameWindowWritesThePupilsPoints();
    void mainWindowEndOfGameFlow();
    void mainWindowStoresTheEndedGameWhileTheSaveWaits();
    void mainWindowGoesWithTheListOverTheEndOfGameWindow();
    void topResultsRowsAndAgeColours();
    void topResultsListFromFile();
    void topResultsSendsMarkedRows();
    void topResultsCancelStopsTheBatch();
    void topResultsNewGameFromMarkedRow();
    void topResultsClosesOnEscOnly();
    void connectionWindowValidation_data();
    void connectionWindowValidation();
    void connectionWindowShowsStoredSettings();
    void busyWindowPaintsAndCancels();
};

void OnlineWindowsTest::endOfGameWindowShowsABotPlayedGameAndSendsIt_data()
{
    // Columns: the peer's mode, the first prompt as 'm: ' for a message or 'q: ' for a question,
    // and how many requests the click must cause, which is also how many prompts it must cause.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("requests");
    QTest::newRow("stored") << "ok" << "m: " + kFinishEn[0] + ": " + kFinishEn[4] << 1;
    // The peer's version mode gives the old-version text, entry 7, as a message.
    QTest::newRow("old version") << "version" << "m: " + kFinishEn[0] + ": " + kFinishEn[7] << 1;
    // The question comes back after OK and the send is tried afresh.
    QTest::newRow("server error") << "status500"
                                  << "q: " + kFinishEn[2] + ": " + kFinishEn[5]
            + "\nError detail: The server answered HTTP 500 Internal Server Error: it broke"
                                  << 2;
    // Refused for good: the server's reason, once, and no offer to send it again.
    QTest::newRow("refused") << "status:400:school must be 1 to 100 characters"
                             << "m: " + kFinishEn[2] + ": The results server refused this result.\nError detail: "
            "The server answered HTTP 400 Bad Request: school must be 1 to 100 characters"
                             << 1;
}

void OnlineWindowsTest::endOfGameWindowShowsABotPlayedGameAndSendsIt()
{
    QFETCH(QString, mode);
    QFETCH(QString, outcome);
    QFETCH(int, requests);

    // With no errors and a set seed the bot's game repeats; it must win and score over 1000, so a
    // real game's figures are shown and sent.
    BotPlayer bot(4, 5, {.msPerKey = 250, .errorRate = 0.0, .seed = 11});
    QVERIFY(bot.Play().won);
    const std::shared_ptr<Player> player = bot.Engine().GetPlayerInfo();
    player->SetName(QStringLiteral("Łucja"));
    player->SetSurname(QStringLiteral("Nováková"));
    player->SetSchool(QStringLiteral("ZŠ Brno"));
    player->SetBornYear(2015);
    player->SetMajorVer(BRICKWALL_VERSION_MAJOR);
    player->SetMinorVer(BRICKWALL_VERSION_MINOR);
    QVERIFY(player->Score() > 1000);

    PeerServer server(mode);
    QVERIFY(server.Started());
    DataDir data(server.BaseUrl());
    User user;
    // OK answers the first retry question and Cancel the second; only the server-error row asks at
    // all.
    user.answers = {true, false};
    GameFinishForm form(player, user.Context(data.path), nullptr);
    QCOMPARE(form.windowTitle(), QStringLiteral("Score - VERKO-RIVADO verze: 1.6"));
    QCOMPARE(form.GameScore()->Value(), player->Score());
    QCOMPARE(form.Label(0)->text(), QStringLiteral("Łucja"));
    QCOMPARE(form.Label(1)->text(), QStringLiteral("Nováková"));
    QCOMPARE(form.Label(2)->text(), QStringLiteral("ZŠ Brno"));
    QCOMPARE(form.Label(3)->text(), QStringLiteral("2015"));
    QCOMPARE(form.Label(4)->text(), QStringLiteral("5"));
    QCOMPARE(form.SendButton()->text(), QStringLiteral("Send results"));
    QCOMPARE(form.TopChartButton()->text(), QStringLiteral("Top 20 scores"));
    QCOMPARE(form.NewGameButton()->text(), QStringLiteral("New game"));
    QCOMPARE(form.size(), QSize(460, 229));

    // The click returns only when the send and all its prompts are over, so nothing below needs to
    // wait.
    QTest::mouseClick(form.SendButton(), Qt::LeftButton);
    QStringList shown;
    for (const QString& m : user.messages)
        shown << "m: " + m;
    for (const QString& q : user.questions)
        shown << "q: " + q;
    // Messages are listed before questions, so the first entry is the message if there is one.
    QCOMPARE(shown.first(), outcome);
    // There is one prompt per request: in the server-error row the question comes after each of
    // the two attempts.
    QCOMPARE(shown.size(), requests);
    const QStringList sent = server.Requests();
    QCOMPARE(sent.size(), requests);
    const QStringList fields = SentFields(sent.first());
    // Fields 0 to 5 are name, surname, school, birth year, score and difficulty, and field 7 is
    // the version; field 6 is not checked.
    QCOMPARE(fields.mid(0, 6), (QStringList{"Łucja", "Nováková", "ZŠ Brno", "2015",
                                   QString::number(player->Score()), "5"}));
    QCOMPARE(fields.value(7), QStringLiteral("1.6"));
    QVERIFY(sent.first().contains(QLatin1String("&Lang=EN&")));
}

// Pupils are still typing when a game ends: Space, Enter, Esc and letters leave the window
// open and press nothing; a button takes keys only once the pupil chose it with Tab or a click,
// and the close box still closes the window.
void OnlineWindowsTest::endOfGameWindowIgnoresKeysTypedForTheGame()
{
    DataDir data;
    User user;
    // Created on the heap and watched through a QPointer, so the last step can see the window
    // delete itself on close.
    QPointer<GameFinishForm> form = new GameFinishForm(Record(QStringLiteral("Ema"), 300, 5, QDate::currentDate()),
        user.Context(data.path), nullptr);
    QSignalSpy newGame(form.data(), &GameFinishForm::NewGameRequested);
    QSignalSpy topChart(form.data(), &GameFinishForm::TopChartRequested);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Keys go to the focus widget, or to the window when nothing has focus, as real typing would.
    const auto typed = [&form] { return QApplication::focusWidget() ? QApplication::focusWidget() : form.data(); };
    // No button holds focus at first, so Space or Enter has nothing to press.
    QCOMPARE(QApplication::focusWidget(), form.data());
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A, Qt::Key_Space,
             Qt::Key_Escape})
        QTest::keyClick(typed(), key);
    QVERIFY(form && form->isVisible());
    QCOMPARE(newGame.count() + topChart.count(), 0);
    QVERIFY(user.messages.isEmpty() && user.questions.isEmpty());

    // Tab gives focus to New game first.
    QTest::keyClick(typed(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->NewGameButton());
    // Esc does not close the window, even with a button focused.
    QTest::keyClick(typed(), Qt::Key_Escape);
    QVERIFY(form && form->isVisible());
    QTest::keyClick(typed(), Qt::Key_Space);
    QCOMPARE(newGame.count(), 1);

    // A click focuses the button too, so the next Space presses it again.
    QTest::mouseClick(form->TopChartButton(), Qt::LeftButton);
    QCOMPARE(topChart.count(), 1);
    QTest::keyClick(typed(), Qt::Key_Space);
    QCOMPARE(topChart.count(), 2);

    form->close();
    QTRY_VERIFY(!form);
}

void OnlineWindowsTest::endOfGameWindowWritesThePupilsPoints()
{
    // The pupil's file starts at 120 points. Scores of 120 and 121 are written and 119 is not;
    // with the folder removed, the write fails and a message appears.
    const struct {
        int16_t score;
        bool written;
        bool folderGone; // the file cannot be written
    } cases[] = {{120, true, false}, {121, true, false}, {119, false, false}, {150, false, true}};
    for (const auto& c : cases) {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("students"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/jana.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<student><name>Jana</name><surname>Nová</surname>"
                   "<school>ZŠ</school><birthyear>2015</birthyear><points>120</points></student>\n");
        file.close();
        auto player = Record(QStringLiteral("Jana"), c.score, 5, QDate::currentDate());
        // Open gives an optional, so a file that failed to load leaves no pupil object and the
        // next check stops the case.
        player->SetStuObject(XmlStudentFile::Open(path).value_or(nullptr));
        QVERIFY(player->IsStuObject());
        if (c.folderGone)
            QVERIFY(QDir(folder).removeRecursively());

        User user;
        DataDir data;
        // The points are written while the window is built, so the outcome is known once the
        // constructor returns; language 0 makes the failure message Czech.
        GameFinishForm form(player, user.Context(data.path, 0), nullptr);
        if (c.folderGone) {
            QCOMPARE(user.messages.size(), 1);
            QVERIFY2(user.messages.first().startsWith(QStringLiteral("Skóre: Body se nepodařilo zapsat")),
                qPrintable(user.messages.first()));
            continue;
        }
        QVERIFY(user.messages.isEmpty());
        // Read back from disk: the game's score when it was written, the first 120 otherwise.
        QCOMPARE(XmlStudentFile::Open(path).value()->Points(), c.written ? c.score : 120);
    }
}

// A game ends in the main window: its result is stored, the end-of-game window opens, its
// top-20 button opens the list with the result in it, and closing it closes the list and clears
// the pending end of game.
void OnlineWindowsTest::mainWindowEndOfGameFlow()
{
    DataDir data;
    MainForm window(data.path, 1);
    User user;
    // Prompts go to user, so no modal box blocks the test.
    window.SetOnlinePrompts(user.Context(QString()));
    window.SetLan(4);
    auto player = Record(QStringLiteral("Petr"), 0, 5, QDate::currentDate());
    window.Engine().SetPlayerInfo(player);
    // Four steps of the start lights start the round.
    for (int i = 0; i < 4; ++i)
        window.Engine().AdvanceStartLights();
    window.Engine().TypeCharacter(QChar(1));
    window.Engine().TypeCharacter(QChar(1)); // two wrong keys: below -50, the game ends
    QVERIFY(!window.Engine().GameActive());
    QVERIFY(window.Engine().EndOfGamePending());

    QPointer<QWidget> finish = window.GameFinishWindow();
    QVERIFY(finish);
    QCOMPARE(finish->findChild<Score*>()->Value(), player->Score());
    // Two wrong keys leave -100, as the stored-save test checks.
    QVERIFY(player->Score() < -50);

    qobject_cast<GameFinishForm*>(finish.data())->TopChartButton()->click();
    QPointer<TopResults> list = qobject_cast<TopResults*>(window.TopResultsWindow());
    QVERIFY(list);
    // The list fills after opening, so QTRY waits for the stored result.
    QTRY_COMPARE(int(list->Results().size()), 1);
    // Text 0 of a row is its rank and text 1 the first name.
    QCOMPARE(list->Item(0)->Texts().value(1), QStringLiteral("Petr"));

    // Sending a negative score only says so.
    qobject_cast<GameFinishForm*>(finish.data())->SendButton()->click();
    // A negative score gives only a message, titled with the game title.
    QCOMPARE(user.messages, QStringList{"VERKO-RIVADO: < 0 !!!"});

    // A second game played with the first game's window still open: that window goes, the new
    // one is pending.
    window.Engine().SetPlayerInfo(Record(QStringLiteral("Pavla"), 0, 5, QDate::currentDate()));
    for (int i = 0; i < 4; ++i)
        window.Engine().AdvanceStartLights();
    window.Engine().TypeCharacter(QChar(1));
    window.Engine().TypeCharacter(QChar(1));
    // The first game's windows are deleted once the second game ends, and QTRY lets the deletions
    // happen.
    QTRY_VERIFY(!finish);
    QTRY_VERIFY(!list);
    finish = window.GameFinishWindow();
    QVERIFY(finish);
    QCOMPARE(qobject_cast<GameFinishForm*>(finish.data())->Label(0)->text(), QStringLiteral("Pavla"));
    QVERIFY(window.Engine().EndOfGamePending());

    window.OpenTopResultsWindow();
    list = qobject_cast<TopResults*>(window.TopResultsWindow());
    // A list opened from the menu while an end of game is pending also goes with the end-of-game
    // window.
    finish->close();
    QTRY_VERIFY(!finish);
    QTRY_VERIFY(!list);
    QVERIFY(!window.Engine().EndOfGamePending());

    // The menu's entries are live now.
    window.OpenTopResultsWindow();
    QVERIFY(window.TopResultsWindow());
    window.OpenConnectionWindow();
    QVERIFY(qobject_cast<Connection*>(window.ConnectionWindow()));
}

// The top-20 list opened from the end-of-game window is that window's child: the main window's
// end deletes both, each once.
void OnlineWindowsTest::mainWindowGoesWithTheListOverTheEndOfGameWindow()
{
    DataDir data;
    // Created on the heap, so the test picks the moment of deletion.
    auto* window = new MainForm(data.path, 1);
    User user;
    window->SetOnlinePrompts(user.Context(QString()));
    window->Engine().SetPlayerInfo(Record(QStringLiteral("Petr"), 0, 5, QDate::currentDate()));
    for (int i = 0; i < 4; ++i)
        window->Engine().AdvanceStartLights();
    window->Engine().TypeCharacter(QChar(1));
    window->Engine().TypeCharacter(QChar(1));
    QPointer<QWidget> finish = window->GameFinishWindow();
    QVERIFY(finish);
    qobject_cast<GameFinishForm*>(finish.data())->TopChartButton()->click();
    QPointer<QWidget> list = window->TopResultsWindow();
    // The list's parent is the end-of-game window, so deleting that window deletes the list.
    QVERIFY(list && list->parent() == finish.data());

    delete window;
    // Both are gone right after delete, with no turn of the event loop, so the deletions run
    // inside the main window's destruction.
    QVERIFY(!finish && !list);
}

// Another copy holds the results lock when a game ends, and the pupil presses New game (which
// clears the player's score) before the save got its turn: the file gets the score shown.
void OnlineWindowsTest::mainWindowStoresTheEndedGameWhileTheSaveWaits()
{
    DataDir data;
    // A second ResultsLock on the same lock file holds it, as another running copy would.
    ResultsLock otherCopy(QDir(data.path).filePath(QLatin1String(Files::LockFileName)));
    QCOMPARE(otherCopy.Lock(0), ResultsLock::Outcome::Locked);
    MainForm window(data.path, 1);
    User user;
    window.SetOnlinePrompts(user.Context(QString()));
    window.SetLan(4);
    auto player = Record(QStringLiteral("Petr"), 0, 5, QDate::currentDate());
    window.Engine().SetPlayerInfo(player);
    for (int i = 0; i < 4; ++i)
        window.Engine().AdvanceStartLights();
    window.Engine().TypeCharacter(QChar(1));
    window.Engine().TypeCharacter(QChar(1));
    QVERIFY(!window.Engine().GameActive());
    QCOMPARE(player->Score(), int16_t{-100});
    // 100 ms on, the results file still does not exist, because the save waits for the lock.
    QTest::qWait(100);
    QVERIFY(!QFile::exists(QDir(data.path).filePath(QLatin1String(Files::ResultsFileName))));

    auto* finish = qobject_cast<GameFinishForm*>(window.GameFinishWindow());
    QVERIFY(finish);
    finish->NewGameButton()->click();
    // New game has reset the live player's score to 0 while the save still waits.
    QCOMPARE(window.Engine().GetPlayerInfo()->Score(), int16_t{0});
    // Releasing the lock lets the waiting save run.
    otherCopy.Unlock();

    const auto stored = [&data] {
        return Files::LoadCurrentLanguageResults(data.path, QStringLiteral("EN"), QDate::currentDate()).list;
    };
    QTRY_COMPARE(int(stored().size()), 1);
    QCOMPARE(stored().front()->Name(), QStringLiteral("Petr"));
    // The file holds -100, the score at the end of the game, not the 0 that New game set.
    QCOMPARE(stored().front()->Score(), int16_t{-100});
    // New game opened a registration window in the main window's tree, which is deleted here.
    delete window.findChild<NewGameForm*>();
}

void OnlineWindowsTest::topResultsRowsAndAgeColours()
{
    // A set today makes each age in days exact.
    const QDate today(2026, 12, 31);
    // Age bands in days: 0 to 30 plain, 31 to 60 rgb(255, 128, 64), 61 to 90 rgb(255, 0, 0), and
    // over 90 or in the future plain again; the coloured bands use white text.
    const struct {
        int days;
        const char* background; // empty: the row's own colours
    } cases[] = {{0, ""}, {30, ""}, {31, "rgb(255, 128, 64)"}, {60, "rgb(255, 128, 64)"}, {61, "rgb(255, 0, 0)"},
                 {90, "rgb(255, 0, 0)"}, {91, ""}, {-1, ""}};
    TopResultsRow item;
    // A fresh row hides its check box, which shows once the row is filled and numbered.
    QVERIFY(item.CheckBox()->isHidden());
    for (const auto& c : cases) {
        item.SetPlayerInfo(*Record(QStringLiteral("Eva"), 10, 3, today.addDays(-c.days)), today);
        const QString style = item.DateLabel()->styleSheet();
        // An empty expectation means the date label has no style sheet at all.
        if (*c.background == 0)
            QVERIFY2(style.isEmpty(), qPrintable(QString::number(c.days)));
        else
            QVERIFY2(style.contains(QLatin1String(c.background)) && style.contains(QLatin1String("color: rgb(255, 255, 255)")),
                qPrintable(QString::number(c.days) + " " + style));
    }
    item.SetOrder(3);
    // The last case was days -1, a day after today, so the date reads 1.1.2027. The texts run
    // rank, name, surname, school, birth year, difficulty 3, score 10, date and language.
    QCOMPARE(item.Texts(), (QStringList{"3.", "Eva", "Dvořák", "ZŠ Brno", "2014", "3", "10", "1.1.2027", "EN"}));
    QVERIFY(!item.CheckBox()->isHidden());
}

void OnlineWindowsTest::topResultsListFromFile()
{
    const QDate today(2026, 12, 31);
    User user;
    {
        // A new installation has no results file: an empty list and no message.
        DataDir data;
        TopResults list(user.Context(data.path, 4, today), nullptr);
        QCOMPARE(list.windowTitle(), QStringLiteral("Top 20 scores - VERKO-RIVADO verze: 1.6"));
        QCOMPARE(list.Header(0)->text(), QStringLiteral("First name"));
        QCOMPARE(list.Header(6)->text(), QStringLiteral("Date"));
        QCOMPARE(list.SendSelectedButton()->text(), QStringLiteral("Send the selected"));
        QCOMPARE(list.RefreshButton()->text(), QStringLiteral("Automatize update"));
        list.show();
        QTest::qWait(50);
        // A missing file is no error, so no message appears after the window showed.
        QVERIFY(user.messages.isEmpty());
        QVERIFY(list.isVisible());
        // Row 0 exists even with no results, with its check box hidden.
        QVERIFY(list.Item(0)->CheckBox()->isHidden());
    }
    {
        // A results file that cannot be read: the read-error message, and the window closes.
        DataDir data;
        // A folder in place of the results file makes the read fail.
        QVERIFY(QDir(data.path).mkdir(QLatin1String(Files::ResultsFileName)));
        QPointer<TopResults> list = new TopResults(user.Context(data.path, 4, today), nullptr);
        list->show();
        // The window closes itself after showing once the read fails, and QTRY waits for its
        // deletion.
        QTRY_VERIFY(!list);
        QCOMPARE(user.messages, QStringList{"Top 20 scores: Error reading data file"});
    }
    {
        DataDir data;
        Files::ResultList results;
        // 25 results run from P0 at 1000 down to P24 at 976; only the 20 best are listed, ranked
        // 1. to 20.
        for (int i = 0; i < 25; ++i)
            results.push_back(Record(QStringLiteral("P%1").arg(i), int16_t(1000 - i), 5, today.addDays(-i)));
        QCOMPARE(Files::SaveResults(data.path, results, {}), Files::Status::Ok);
        TopResults list(user.Context(data.path, 4, today), nullptr);
        list.LoadList();
        QCOMPARE(int(list.Results().size()), 20);
        QCOMPARE(list.Item(0)->Texts().mid(0, 2), (QStringList{"1.", "P0"}));
        QCOMPARE(list.Item(19)->Texts().mid(0, 2), (QStringList{"20.", "P19"}));
    }
}

void OnlineWindowsTest::topResultsSendsMarkedRows()
{
    const QDate today = QDate::currentDate();
    // Prompts name a row's date as DateText gives it, so the expectations build it the same way.
    const QString date = Files::DateText(Files::OleDate(QDateTime(today, QTime(10, 30, 0))));
    // Old carries major 1 and minor 5, an older version, so it is refused before any request: the
    // refused-for-good case marks three rows and sees only two requests.
    Files::ResultList results{Record(QStringLiteral("Old"), 900, 5, today, 1, 5), // older version: never sent
        Record(QStringLiteral("New"), 800, 5, today), Record(QStringLiteral("Neg"), -20, 5, today),
        Record(QStringLiteral("Last"), 700, 5, today)};
    // A row as prompts name it: first name and surname, then score and date.
    const auto row = [&date](const char* name, int score) {
        return QStringLiteral("%1 Dvořák, %2, %3").arg(QLatin1String(name)).arg(score).arg(date);
    };
    const QString refused = kFinishEn[2] + ": The results server refused this result.\n";
    const QString tryAgain = kFinishEn[2] + ": " + kFinishEn[5] + "\n";
    const QString sentAll = kFinishEn[0] + ": " + kFinishEn[4];
    // Per case: the peer's mode, which of the four rows are marked, the prepared answers, the
    // exact prompts, the request count and which rows stay marked.
    const struct {
        const char* what;
        const char* server; // the peer's mode
        QList<bool> marked;
        QList<bool> answers;
        QStringList messages;
        QStringList questions;
        int requests;
        QList<bool> markedAfter; // rows not sent stay marked for a later try
    } cases[] = {
        {"each row once", "ok", {false, true, false, true}, {}, {sentAll}, {}, 2, {false, false, false, false}},
        // A row refused for good: the reason once, the row unmarked, the batch goes on; no summary.
        {"refused for good", "script:400,200", {true, true, false, true}, {},
            {refused + row("Old", 900) + "\nError detail: The result comes from an older version of the game, "
                                          "which the results list no longer takes.",
                refused + row("New", 800) + "\nError detail: The server answered HTTP 400 Bad Request: reason 400"},
            {}, 2, {false, false, false, false}},
        // A passing failure: the question names the row and the reason; OK tries that row again.
        {"try the row again", "script:503,200", {false, true, false, true}, {true}, {sentAll},
            {tryAgain + row("New", 800) + "\nError detail: The server answered HTTP 503 Service Unavailable: reason 503"},
            3, {false, false, false, false}},
        // Cancel in the question stops the whole batch: the later row is not tried.
        {"cancel stops the batch", "script:503,200", {false, true, false, true}, {false}, {},
            {tryAgain + row("New", 800) + "\nError detail: The server answered HTTP 503 Service Unavailable: reason 503"},
            1, {false, true, false, true}},
        // A negative score last: its own message and no summary.
        {"negative score", "ok", {false, true, true, false}, {}, {"VERKO-RIVADO: < 0 !!!"}, {}, 1,
            {false, false, false, false}},
        {"nothing marked", "ok", {false, false, false, false}, {}, {}, {}, 0, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        // In script mode the peer answers successive requests with the listed statuses, as the
        // expected 400, 503 and 200 outcomes show.
        PeerServer server(QLatin1String(c.server));
        QVERIFY(server.Started());
        DataDir data(server.BaseUrl());
        QCOMPARE(Files::SaveResults(data.path, results, {}), Files::Status::Ok);
        User user;
        user.answers = c.answers;
        TopResults list(user.Context(data.path, 4, today), nullptr);
        list.LoadList();
        QCOMPARE(int(list.Results().size()), 4);
        // Neg is pinned to row 2, so the marks below line up with the rows as saved.
        QCOMPARE(list.Results().at(2)->Name(), QStringLiteral("Neg"));
        const int listed[] = {0, 1, 2, 3};
        for (int k = 0; k < 4; ++k)
            list.Item(listed[k])->SetSelected(c.marked.at(k));
        // The click returns once the whole batch is over.
        list.SendSelectedButton()->click();
        QCOMPARE(user.messages, c.messages);
        QCOMPARE(user.questions, c.questions);
        QCOMPARE(server.Requests().size(), c.requests);
        QList<bool> after;
        for (int k = 0; k < 4; ++k)
            after << list.Item(listed[k])->Selected();
        QVERIFY2(after == c.markedAfter, c.what);
    }
}

// Cancel in the busy window stops the whole batch, not only the row on its way.
void OnlineWindowsTest::topResultsCancelStopsTheBatch()
{
    const QDate today = QDate::currentDate();
    PeerServer server(QStringLiteral("slow:20"));
    QVERIFY(server.Started());
    DataDir data(server.BaseUrl());
    Files::ResultList results{Record(QStringLiteral("One"), 800, 5, today), Record(QStringLiteral("Two"), 700, 5, today)};
    QCOMPARE(Files::SaveResults(data.path, results, {}), Files::Status::Ok);
    User user;
    OnlineContext context = user.Context(data.path, 4, today);
    // A short busyDelayMs lets the busy window show while the slow peer is still waiting.
    context.busyDelayMs = 50;
    TopResults list(context, nullptr);
    list.LoadList();
    list.Item(0)->SetSelected(true);
    list.Item(1)->SetSelected(true);
    QTimer canceller;
    // Polls for a visible busy window with Cancel enabled and clicks it; the timer can fire
    // because the send keeps serving events.
    connect(&canceller, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* busy = qobject_cast<SendingWindow*>(w); busy && busy->isVisible() && busy->CancelButton()->isEnabled())
                busy->CancelButton()->click();
        }
    });
    canceller.start(100);
    list.SendSelectedButton()->click();
    canceller.stop();
    // Only the first row reached the peer, and the cancel gave no prompt and left both rows marked
    // for a later try.
    QCOMPARE(server.Requests().size(), 1);
    QVERIFY(user.messages.isEmpty() && user.questions.isEmpty());
    QVERIFY(list.Item(0)->Selected() && list.Item(1)->Selected());
}

void OnlineWindowsTest::topResultsNewGameFromMarkedRow()
{
    const QDate today = QDate::currentDate();
    DataDir data;
    Files::ResultList results{Record(QStringLiteral("Top"), 900, 60, today), Record(QStringLiteral("Mid"), 800, 12, today)};
    QCOMPARE(Files::SaveResults(data.path, results, {}), Files::Status::Ok);
    User user;
    TopResults list(user.Context(data.path, 4, today), nullptr);
    list.LoadList();
    // With no row marked there is no player.
    QVERIFY(!list.PlayerOfFirstMarkedRow());
    // Players taken from rows come back with score 0 and the row's name and birth year; the
    // difficulty stays 60 for Top but goes from 12 to 13 for Mid.
    const struct {
        int row;
        const char* name;
        int16_t difficulty;
    } cases[] = {{0, "Top", 60}, {1, "Mid", 13}};
    for (const auto& c : cases) {
        // Row 1 is always marked and row 0 only in the first case, so the first marked row decides
        // which player comes back.
        list.Item(0)->SetSelected(c.row == 0);
        list.Item(1)->SetSelected(true);
        const auto player = list.PlayerOfFirstMarkedRow();
        QVERIFY(player);
        QCOMPARE(player->Name(), QLatin1String(c.name));
        QCOMPARE(player->Difficulty(), c.difficulty);
        QCOMPARE(player->Score(), int16_t{0});
        QCOMPARE(player->BornYear(), int16_t{2014});
    }

    // Through the main window, while a round runs: that game stops and the registration window
    // opens for the listed player.
    MainForm window(data.path, 1);
    window.SetOnlinePrompts(user.Context(QString()));
    window.SetLan(4);
    window.Engine().SetPlayerInfo(Record(QStringLiteral("Running"), 0, 5, today));
    for (int i = 0; i < 4; ++i)
        window.Engine().AdvanceStartLights();
    // The main timer runs, so the game is under way when the list opens.
    QVERIFY(window.Engine().TimerMainOn());
    window.OpenTopResultsWindow();
    QPointer<TopResults> open = qobject_cast<TopResults*>(window.TopResultsWindow());
    // The list fills after opening, and QTRY waits for both rows.
    QTRY_COMPARE(int(open->Results().size()), 2);
    open->Item(1)->SetSelected(true);
    open->NewGameButton()->click();
    QTRY_VERIFY(!open);
    // New game from the list stopped both timers and the game.
    QVERIFY(!window.Engine().TimerMainOn() && !window.Engine().TimerRoundOn() && !window.Engine().GameActive());
    QCOMPARE(window.Engine().GetPlayerInfo()->Name(), QStringLiteral("Mid"));
    auto* registration = window.findChild<NewGameForm*>();
    QVERIFY(registration);
    // The registration window opens filled with the listed player's name.
    QCOMPARE(registration->NameEdit()->text(), QStringLiteral("Mid"));
}

void OnlineWindowsTest::topResultsClosesOnEscOnly()
{
    DataDir data;
    User user;
    QPointer<TopResults> list = new TopResults(user.Context(data.path), nullptr);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    // Focus goes on a row's check box, where typed keys would land.
    list->Item(0)->CheckBox()->setFocus();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_Q})
        QTest::keyClick(list->focusWidget() ? list->focusWidget() : list.data(), key);
    QVERIFY(list);
    QTest::keyClick(list->focusWidget() ? list->focusWidget() : list.data(), Qt::Key_Escape);
    // Esc closes the list and deletes it.
    QTRY_VERIFY(!list);
}

void OnlineWindowsTest::connectionWindowValidation_data()
{
    // Five boxes, four address parts and then the port; stored is the expected proxy setting, with
    // the parts joined by dots and the port after a colon.
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("stored"); // empty: refused with the address message
    QTest::newRow("address") << QStringList{"192", "168", "0", "1", "8080"} << "192.168.0.1:8080";
    // Parts run from 0 to 255 and the port from 1 to 65535, so 256, -1, port 0 and port 65536 are
    // refused.
    QTest::newRow("edges") << QStringList{"0", "255", "10", "9", "65535"} << "0.255.10.9:65535";
    QTest::newRow("port 1") << QStringList{"10", "0", "0", "1", "1"} << "10.0.0.1:1";
    QTest::newRow("256") << QStringList{"256", "168", "0", "1", "8080"} << "";
    QTest::newRow("-1") << QStringList{"192", "-1", "0", "1", "8080"} << "";
    QTest::newRow("letters") << QStringList{"192", "168", "a", "1", "8080"} << "";
    // A trailing blank in a part is refused, not trimmed.
    QTest::newRow("blank inside") << QStringList{"192", "16 ", "0", "1", "8080"} << "";
    QTest::newRow("empty part") << QStringList{"192", "168", "", "1", "8080"} << "";
    QTest::newRow("empty port") << QStringList{"192", "168", "0", "1", ""} << "";
    QTest::newRow("port letters") << QStringList{"192", "168", "0", "1", "http"} << "";
    QTest::newRow("port 0") << QStringList{"192", "168", "0", "1", "0"} << "";
    QTest::newRow("port 65536") << QStringList{"192", "168", "0", "1", "65536"} << "";
    // Stored without leading zeros, which the transfer library would read as octal.
    QTest::newRow("leading zeros") << QStringList{"127", "000", "000", "010", "08080"} << "127.0.0.10:8080";
    // Zeros are dropped part by part: 000 and 00 give 0, 001 gives 1, 099 gives 99 and 00001 gives
    // 1.
    QTest::newRow("all zeros") << QStringList{"000", "00", "001", "099", "00001"} << "0.0.1.99:1";
}

void OnlineWindowsTest::connectionWindowValidation()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, stored);
    DataDir data;
    User user;
    QPointer<Connection> form = new Connection(user.Context(data.path), nullptr);
    // The password box hides what is typed.
    QVERIFY(form->PasswordBox()->echoMode() == QLineEdit::Password);
    // Proxy is chosen first, so the boxes, login and password take input.
    form->ProxyOption()->click();
    for (int i = 0; i < 5; ++i)
        form->ProxyBox(i)->setText(boxes.at(i));
    form->LoginBox()->setText(QStringLiteral("jan"));
    form->PasswordBox()->setText(QStringLiteral("tajne"));
    // Timeout index 2 stores 10.
    form->TimeoutList()->setCurrentIndex(2);
    form->SaveConnection();
    if (stored.isEmpty()) {
        QCOMPARE(user.messages, QStringList{"VERKO-RIVADO: Submitted Proxy address invalid"});
        QVERIFY(form);
        // A refused save writes nothing: proxy stays empty and timeout stays at the DataDir
        // default of 1.
        QCOMPARE(data.Setting("proxy"), QString());
        QCOMPARE(data.Setting("timeout"), QStringLiteral("1"));
        delete form;
        return;
    }
    QVERIFY(user.messages.isEmpty());
    // A valid save closes and deletes the window.
    QTRY_VERIFY(!form);
    QCOMPARE(data.Setting("proxy"), stored);
    QCOMPARE(data.Setting("login"), QStringLiteral("jan"));
    QCOMPARE(data.Setting("passwd"), QStringLiteral("tajne"));
    QCOMPARE(data.Setting("timeout"), QStringLiteral("10"));
}

void OnlineWindowsTest::connectionWindowShowsStoredSettings()
{
    User user;
    {
        DataDir data({}, QStringLiteral("<proxy>10.1.2.3:3128</proxy><timeout>15</timeout><login>jan</login>"
                                        "<passwd>pw</passwd>"));
        QPointer<Connection> form = new Connection(user.Context(data.path, 0), nullptr);
        QCOMPARE(form->windowTitle(), QStringLiteral("Nastavení připojení - VERKO-DEVED verze: 1.6"));
        QVERIFY(form->ProxyOption()->isChecked());
        QCOMPARE(form->ProxyBox(3)->text(), QStringLiteral("3"));
        QCOMPARE(form->ProxyBox(4)->text(), QStringLiteral("3128"));
        QCOMPARE(form->LoginBox()->text(), QStringLiteral("jan"));
        QVERIFY(form->PasswordBox()->isEnabled());
        QCOMPARE(form->TimeoutList()->currentIndex(), 3);
        QCOMPARE(form->TimeoutList()->itemText(3), QStringLiteral("15 min"));
        // With language 0 the labels are Czech.
        QCOMPARE(form->Label(4)->text(), QStringLiteral("Jméno"));

        // The port box shows five digits in full.
        form->ProxyBox(4)->setText(QStringLiteral("65535"));
        QVERIFY(ShowsWholeText(form->ProxyBox(4)));

        // Standard connection: proxy, login and password all stored empty.
        form->StandardOption()->click();
        QVERIFY(!form->ProxyBox(0)->isEnabled() && !form->PasswordBox()->isEnabled());
        QVERIFY(form->Label(2)->isEnabled() && !form->Label(0)->isEnabled());
        form->SaveConnection();
        QTRY_VERIFY(!form);
        QCOMPARE(data.Setting("proxy"), QString());
        QCOMPARE(data.Setting("login"), QString());
        QCOMPARE(data.Setting("passwd"), QString());
        // The timeout chosen earlier survives the switch to standard.
        QCOMPARE(data.Setting("timeout"), QStringLiteral("15"));
    }
    {
        // An address stored with leading zeros (by an earlier version, or by hand) shows without.
        DataDir data({}, QStringLiteral("<proxy>127.000.000.010:03128</proxy><timeout>1</timeout><login/><passwd/>"));
        Connection form(user.Context(data.path), nullptr);
        QStringList shown;
        for (int i = 0; i < 5; ++i)
            shown << form.ProxyBox(i)->text();
        QCOMPARE(shown, (QStringList{"127", "0", "0", "10", "3128"}));
    }
    {
        // A timeout of 7, which the list does not offer, selects index 0.
        DataDir data({}, QStringLiteral("<proxy/><timeout>7</timeout><login/><passwd/>"));
        Connection form(user.Context(data.path), nullptr);
        QVERIFY(form.StandardOption()->isChecked());
        QCOMPARE(form.TimeoutList()->currentIndex(), 0);
        // With no proxy stored, the standard option is chosen and the boxes are disabled.
        QVERIFY(!form.ProxyBox(0)->isEnabled());
    }
    {
        // No settings file: the choice cannot be stored; the window says so and stays.
        QTemporaryDir empty;
        user.messages.clear();
        QPointer<Connection> form = new Connection(user.Context(empty.path()), nullptr);
        form->SaveConnection();
        QCOMPARE(user.messages.size(), 1);
        QVERIFY(form);
        // A failed save leaves the window open, so it is deleted by hand.
        delete form;
    }
}

// While a send runs, this thread keeps serving its events (a timer keeps firing); a slow send
// shows the busy window, and Cancel there ends the send as cancelled.
void OnlineWindowsTest::busyWindowPaintsAndCancels()
{
    PeerServer server(QStringLiteral("slow:20"));
    QVERIFY(server.Started());
    DataDir data(server.BaseUrl());
    User user;
    OnlineContext context = user.Context(data.path);
    // The busy window shows after 100 ms, and the cancel comes at 700 ms.
    context.busyDelayMs = 100;

    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // Ticks every 20 ms to show that the event loop keeps running while the send waits.
    ticker.start(20);
    // At 700 ms, finds the visible busy window among the top-level widgets, checks that it is a
    // fixed-size dialog and presses Cancel.
    QTimer::singleShot(700, [] {
        auto* busy = qApp->findChild<SendingWindow*>();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* s = qobject_cast<SendingWindow*>(w); s && s->isVisible())
                busy = s;
        }
        QVERIFY(busy);
        QVERIFY(busy->CancelButton());
        // A fixed-size dialog: no resize grip, no maximise button.
        QCOMPARE(busy->minimumSize(), busy->maximumSize());
        QVERIFY(busy->width() >= 280);
        QVERIFY(!busy->isSizeGripEnabled());
        QVERIFY(!busy->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        busy->CancelButton()->click();
    });
    // Passed by reference, so a cancelled send must leave it as it was.
    QString tail = QStringLiteral("kept");
    // SendFromWindow waits for the send to end but serves events meanwhile, which is how the
    // single-shot timer can cancel it.
    const auto outcome = SendFromWindow(nullptr, context, *Record(QStringLiteral("Ann"), 5, 5, QDate::currentDate()), tail);
    QCOMPARE(outcome.code, ResultSending::SendCancelled);
    QCOMPARE(outcome.ErrorDetail, QStringLiteral("Sending was cancelled."));
    QCOMPARE(tail, QStringLiteral("kept"));
    // The window's own timers went on while it waited (the cancel itself came from one).
    QVERIFY(ticks > 0);
}

// QTEST_MAIN rather than the GUI-less form, since these tests show widgets and read focus.
QTEST_MAIN(OnlineWindowsTest)
#include "onlinewindows_test.moc"
