// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A whole round trip: a game registered and played to its end in the main window by typed keys,
// "Send results" pressed in the end-of-game window, and the result on the results server's list
// page; directly and through a proxy with a login.
//
// With BRICKWALL_SCREENSHOT_DIR set (run under a real X server), the screen is saved there when
// the end-of-game window is up, and the list page beside it.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "app/mainform.h"
#include "lang/translations.h"
#include "online/autosender.h"
#include "online/gamefinishform.h"
#include "online/sendqueue.h"
#include "peers.h"
#include "storage/newgameform.h"

namespace {

struct User {
    QStringList messages;
    OnlineContext Prompts()
    {
        OnlineContext c;
        c.message = [this](QWidget*, const QString& title, const QString& text) { messages << title + ": " + text; };
        c.askOkCancel = [this](QWidget*, const QString& title, const QString& text) {
            messages << "question " + title + ": " + text;
            return false;
        };
        return c;
    }
};

void WriteSettings(const QString& dir, const QString& server, const QString& proxy = {}, const QString& login = {},
    const QString& password = {})
{
    QFile file(QDir(dir).filePath(QStringLiteral("Game.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings><language><default>4</default>"
                              "</language><match><default>false</default><id/></match><connection><server>%1</server>"
                              "<proxy>%2</proxy><timeout>1</timeout><login>%3</login><passwd>%4</passwd>"
                              "</connection></settings>\n")
                   .arg(server, proxy, login, password)
                   .toUtf8());
}

void Register(MainForm& window, const QString& surname)
{
    window.StartGame();
    auto* form = window.findChild<NewGameForm*>();
    QVERIFY(form);
    form->NameEdit()->setText(QStringLiteral("Łucja"));
    form->SurnameEdit()->setText(surname);
    form->SchoolEdit()->setText(QStringLiteral("ZŠ Brno"));
    form->BornYearEdit()->setText(QStringLiteral("2014"));
    form->Difficulties()->setCurrentIndex(0);
    form->RegisterPlayer();
    QVERIFY(window.Engine().GameActive());
}

// Types the right keys into the play field until the game ends; the start lights are ticked on
// at once rather than waited for.
void PlayToTheEnd(MainForm& window)
{
    GameEngine& engine = window.Engine();
    QWidget* field = window.centralWidget();
    // The engine ends every game itself (a line timer, the idle rule), so no clock guards this.
    while (engine.GameActive()) {
        if (engine.TimerStartOn()) {
            engine.AdvanceStartLights();
        } else if (!engine.TimerMainOn() || engine.GameTime() == 0) {
            QTest::qWait(10); // the round's clocks take their first ticks
        } else {
            const QChar key = engine.RightKey();
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(key), Qt::NoModifier);
            QTest::qWait(60); // a quick pupil, not an instant one
        }
    }
    QVERIFY(!engine.GameActive());
}

void SaveScreen(const QString& name)
{
    const QString dir = qEnvironmentVariable("BRICKWALL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(500);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

void SavePage(const QString& name, const QString& html)
{
    const QString dir = qEnvironmentVariable("BRICKWALL_SCREENSHOT_DIR");
    QFile file(QDir(dir).filePath(name + QStringLiteral(".html")));
    if (!dir.isEmpty() && file.open(QIODevice::WriteOnly))
        file.write(html.toUtf8());
}

// Plays one game and presses "Send results" `sends` times; returns the game's score.
int PlayAndSend(const QString& dataDir, const QString& surname, User& user, const QString& screenshot, int sends = 1)
{
    MainForm window(dataDir, 7);
    window.SetOnlinePrompts(user.Prompts());
    window.show();
    Register(window, surname);
    PlayToTheEnd(window);
    auto* finish = qobject_cast<GameFinishForm*>(window.GameFinishWindow());
    if (!finish)
        return -100000;
    finish->show();
    SaveScreen(screenshot);
    for (int i = 0; i < sends; ++i)
        QTest::mouseClick(finish->SendButton(), Qt::LeftButton);
    return window.Engine().GetPlayerInfo()->Score();
}

const QString kSent = QStringLiteral("Score: Your results sent successfully.");

} // namespace

class RoundTripTest : public QObject {
    Q_OBJECT
private slots:
    void playedGameReachesTheListPage();
    void throughAProxyWithLogin();
    void oldVersionReplyShowsTheMessage();
    void sentByItselfOnceTheServerIsUp();
};

void RoundTripTest::playedGameReachesTheListPage()
{
#ifndef BRICKWALL_SERVER_BIN
    QSKIP("this build has no brickwall-server");
#endif
    ProjectServer server;
    QVERIFY(server.Started());
    QTemporaryDir data;
    WriteSettings(data.path(), server.BaseUrl());
    User user;
    // Sent twice: the server keeps one.
    const int score = PlayAndSend(data.path(), QStringLiteral("Okružní"), user, QStringLiteral("roundtrip-finish"), 2);
    QVERIFY2(score > 1000, qPrintable(QString::number(score)));
    QCOMPARE(user.messages, (QStringList{kSent, kSent}));

    const QString page = server.ListPage();
    SavePage(QStringLiteral("roundtrip-list"), page);
    QVERIFY2(page.contains(QStringLiteral("Okružní")), qPrintable(page.left(2000)));
    QVERIFY(page.contains(QString::number(score)));
    QCOMPARE(page.count(QStringLiteral("Okružní")), 1);
}

void RoundTripTest::throughAProxyWithLogin()
{
#ifndef BRICKWALL_SERVER_BIN
    QSKIP("this build has no brickwall-server");
#endif
    ProjectServer server;
    QVERIFY(server.Started());
    Tinyproxy proxy(QStringLiteral("ucitel"), QStringLiteral("Tajne-7"));
    QVERIFY(proxy.Started());
    QTemporaryDir data;
    WriteSettings(data.path(), server.BaseUrl(), proxy.Address(), QStringLiteral("ucitel"), QStringLiteral("Tajne-7"));
    User user;
    const int score = PlayAndSend(data.path(), QStringLiteral("Proxyová"), user, QStringLiteral("proxy-finish"));
    QCOMPARE(user.messages, QStringList{kSent});
    const QString page = server.ListPage();
    SavePage(QStringLiteral("proxy-list"), page);
    QVERIFY(page.contains(QStringLiteral("Proxyová")));
    QVERIFY(page.contains(QString::number(score)));
}

void RoundTripTest::oldVersionReplyShowsTheMessage()
{
#ifndef BRICKWALL_SERVER_BIN
    QSKIP("this build has no brickwall-server");
#endif
    ProjectServer server({QStringLiteral("--oldest-version"), QStringLiteral("1.7"), QStringLiteral("--newest-version"),
        QStringLiteral("1.7")});
    QVERIFY(server.Started());
    QTemporaryDir data;
    WriteSettings(data.path(), server.BaseUrl());
    User user;
    PlayAndSend(data.path(), QStringLiteral("Starší"), user, QStringLiteral("old-finish"));
    QCOMPARE(user.messages, QStringList{"Score: " + Translations::GameFinishTexts(4).split(u'|').value(7)});
    QVERIFY(!server.ListPage().contains(QStringLiteral("Starší")));
}

// A technician's Game.ini sends every game by itself. The server is down when the game ends: the
// pupil is asked nothing and the game waits in the queue. The next start, with the server up,
// sends it, and the list shows it once.
void RoundTripTest::sentByItselfOnceTheServerIsUp()
{
#ifndef BRICKWALL_SERVER_BIN
    QSKIP("this build has no brickwall-server");
#endif
    QTemporaryDir data;
    const auto settingsFor = [&](const QString& server) {
        WriteSettings(data.path(), server);
        QFile file(QDir(data.path()).filePath(QStringLiteral("Game.ini")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray text = file.readAll().replace("<proxy>", "<autosend>TRUE</autosend><proxy>");
        file.resize(0);
        file.write(text);
    };
    settingsFor(QStringLiteral("http://127.0.0.1:%1").arg(FreePort()));
    User user;
    {
        MainForm window(data.path(), 7);
        window.SetOnlinePrompts(user.Prompts());
        window.show();
        Register(window, QStringLiteral("Samočinná"));
        PlayToTheEnd(window);
        QVERIFY(window.GameFinishWindow());
        QTRY_VERIFY(!window.GameSender()->Busy());
    }
    QCOMPARE(user.messages, QStringList());
    const std::vector<SendQueue::Game> waiting = SendQueue(data.path()).Waiting();
    QCOMPARE(waiting.size(), size_t(1));
    QCOMPARE(waiting.front().player->Surname(), QStringLiteral("Samočinná"));

    ProjectServer server;
    QVERIFY(server.Started());
    settingsFor(server.BaseUrl());
    for (int start = 0; start < 2; ++start) {
        MainForm window(data.path(), 7);
        QTRY_VERIFY(!window.GameSender()->Busy());
    }
    QVERIFY(SendQueue(data.path()).Waiting().empty());
    const QString page = server.ListPage();
    QCOMPARE(page.count(QStringLiteral("Samočinná")), 1);
    QVERIFY(page.contains(QString::number(waiting.front().player->Score())));
}

QTEST_MAIN(RoundTripTest)
#include "roundtrip_test.moc"
