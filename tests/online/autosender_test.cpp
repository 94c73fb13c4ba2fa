// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's side of sending by itself: what the settings switch on, and a game that ends while
// a send is under way.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "brickwallversion.h"
#include "online/autosender.h"
#include "online/sendqueue.h"
#include "peers.h"
#include "results/player.h"
#include "storage/files.h"

namespace {

// Checks AutoSender, which sends a finished game to the results server without being asked when
// the settings switch it on. Each test writes a Game.ini naming a local peer server and hands
// games to the sender. It then waits until the sender is no longer busy and counts the requests
// the peer saw and what the SendQueue still holds. WriteSettings writes that file with a match
// marked on under id 'kolo 2', no proxy or login, a timeout of 1, and the autosend element as
// given, which may be empty.
void WriteSettings(const QString& dir, const QString& server, const QString& autosend)
{
    QFile file(QDir(dir).filePath(QStringLiteral("Game.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<settings><match><default>true</default><id>kolo 2</id></match><connection>"
                              "<server>%1</server>%2<proxy/><timeout>1</timeout><login/><passwd/></connection></settings>\n")
                   .arg(server, autosend)
                   .toUtf8());
}

// Builds a finished game of the running version, in Slovak and dated now; the score is the only
// value the rows vary.
Player Finished(const QString& name, int16_t score = 321)
{
    Player p;
    p.SetName(name);
    p.SetSurname(QStringLiteral("Samočinná"));
    p.SetSchool(QStringLiteral("ZŠ Úvoz Brno"));
    p.SetBornYear(2014);
    p.SetScore(score);
    p.SetDifficulty(10);
    p.SetGameDate(Files::OleDate(QDateTime::currentDateTime()));
    p.SetLanguage(QStringLiteral("SK"));
    p.SetMajorVer(BRICKWALL_VERSION_MAJOR);
    p.SetMinorVer(BRICKWALL_VERSION_MINOR);
    return p;
}

} // namespace

class AutoSenderTest : public QObject {
    Q_OBJECT
private slots:
    void onlyTheSettingSendsAndOnlyGamesAServerTakes_data();
    void onlyTheSettingSendsAndOnlyGamesAServerTakes();
    void aGameEndingDuringASendGoesRightAfterIt();
};

void AutoSenderTest::onlyTheSettingSendsAndOnlyGamesAServerTakes_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("requests");
    // A missing element counts as off. A score of 0 is sent, while a negative one is neither sent
    // nor queued.
    QTest::newRow("no element") << QString() << 321 << 0;
    QTest::newRow("off") << QStringLiteral("<autosend>false</autosend>") << 321 << 0;
    QTest::newRow("on") << QStringLiteral("<autosend>true</autosend>") << 321 << 1;
    QTest::newRow("on, a score of 0") << QStringLiteral("<autosend>true</autosend>") << 0 << 1;
    QTest::newRow("on, a negative score") << QStringLiteral("<autosend>true</autosend>") << -5 << 0;
}

void AutoSenderTest::onlyTheSettingSendsAndOnlyGamesAServerTakes()
{
    QFETCH(QString, element);
    QFETCH(int, score);
    QFETCH(int, requests);
    PeerServer peer(QStringLiteral("ok"));
    QVERIFY(peer.Started());
    QTemporaryDir data;
    WriteSettings(data.path(), peer.BaseUrl(), element);
    AutoSender sender(data.path());
    sender.GameFinished(Finished(QStringLiteral("Ema"), int16_t(score)));
    // QTRY retries until the send, which runs on the event loop, is over.
    QTRY_VERIFY(!sender.Busy());
    QTRY_COMPARE(peer.Requests().size(), requests);
    QVERIFY(SendQueue(data.path()).Waiting().empty());
    if (requests) {
        // The game's own language, and the match of the settings when the game ended.
        const QString request = peer.Requests().front();
        // The match id is percent-encoded in the query, so 'kolo 2' goes as kolo%202.
        QVERIFY2(request.contains(QLatin1String("&Lang=SK&Match=true&MatchId=kolo%202&")), qPrintable(request));
    }
}

// A game ends while the start's send still waits for the server: it is not left for the next
// game, it goes as soon as that send is over.
void AutoSenderTest::aGameEndingDuringASendGoesRightAfterIt()
{
    // The slow peer holds its answer back, so the first send is still under way when the later
    // game ends.
    PeerServer peer(QStringLiteral("slow:1"));
    QVERIFY(peer.Started());
    QTemporaryDir data;
    WriteSettings(data.path(), peer.BaseUrl(), QStringLiteral("<autosend>true</autosend>"));
    // A game queued before the sender exists, for SendWaiting to send.
    QVERIFY(SendQueue(data.path()).Add({std::make_shared<Player>(Finished(QStringLiteral("Earlier"))), QStringLiteral("SK"), false, {}}));
    AutoSender sender(data.path());
    QSignalSpy runs(&sender, &AutoSender::Finished);
    sender.SendWaiting();
    QTRY_COMPARE(peer.Requests().size(), 1);
    sender.GameFinished(Finished(QStringLiteral("Later")));
    QVERIFY(sender.Busy());
    // Finished comes once per run: first for the queued game's run, then for the later game's; ten
    // seconds cover the slow peer's two answers.
    QTRY_COMPARE_WITH_TIMEOUT(runs.size(), 2, 10000);
    QVERIFY(!sender.Busy());
    QCOMPARE(peer.Requests().size(), 2);
    QVERIFY(SendQueue(data.path()).Waiting().empty());
}

// GUI-less, because the sender needs an event loop but no widgets.
QTEST_GUILESS_MAIN(AutoSenderTest)
#include "autosender_test.moc"
