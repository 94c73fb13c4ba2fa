// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "brickwallversion.h"
#include "online/sendqueue.h"
#include "results/player.h"
#include "storage/files.h"

#include "peers.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace ResultSending;

namespace {

std::shared_ptr<Player> Played(const QString& name, int16_t score, const QDateTime& date = QDateTime::currentDateTime())
{
    auto p = std::make_shared<Player>();
    p->SetName(name);
    p->SetSurname(QStringLiteral("Frontová"));
    p->SetSchool(QStringLiteral("ZŠ Úvoz Brno"));
    p->SetBornYear(2014);
    p->SetScore(score);
    p->SetDifficulty(10);
    // In whole seconds, as every sent or stored date.
    p->SetGameDate(Files::OleDate(QDateTime(date.date(), QTime(date.time().hour(), date.time().minute(), date.time().second()))));
    p->SetLanguage(QStringLiteral("CZ"));
    p->SetMajorVer(BRICKWALL_VERSION_MAJOR);
    p->SetMinorVer(BRICKWALL_VERSION_MINOR);
    return p;
}

SendQueue::Game Game(const QString& name, int16_t score = 500)
{
    return {Played(name, score), QStringLiteral("CZ"), false, {}};
}

QStringList WaitingNames(const SendQueue& queue)
{
    QStringList names;
    for (const SendQueue::Game& game : queue.Waiting())
        names << game.player->Name();
    return names;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const SendOutcome kOk{SendOk, {}};
const SendOutcome kNoServer{SendFailed, QStringLiteral("No connection to the server (refused).")};

} // namespace

TEST(SendQueueLine, AGameComesBackAsItWent)
{
    const QDateTime midnight(QDate(2027, 1, 1), QTime(0, 0));
    struct {
        SendQueue::Game game;
    } cases[] = {
        {Game(QStringLiteral("Al"))},
        // Letters of every language, a match with an identifier that holds blanks and "|", a
        // game at midnight, another language, a score of 0.
        {{Played(QStringLiteral("Čeňa Łucja"), 0, midnight), QStringLiteral("PL"), true, QStringLiteral("Třída 5.B | kolo 2")}},
        {{Played(QStringLiteral("Größe"), 32000), QStringLiteral("DE"), false, QStringLiteral(" ")}},
        // A game's own date has milliseconds.
        {Game(QStringLiteral("Ms"))},
    };
    std::prev(std::end(cases))->game.player->SetGameDate(Files::OleDate(QDateTime(QDate(2026, 12, 4), QTime(20, 15, 33, 999))));
    for (const auto& c : cases) {
        const QByteArray line = SendQueue::LineOf(c.game);
        EXPECT_FALSE(line.contains('\n'));
        const std::optional<SendQueue::Game> back = SendQueue::GameOf(line);
        ASSERT_TRUE(back) << line.constData();
        // The same request as a send at the end of the game: the server takes it as a resend.
        SendSettings settings;
        settings.server = QStringLiteral("http://results.test");
        settings.languageCode = c.game.languageCode;
        EXPECT_EQ(ResultUrl(*back->player, settings), ResultUrl(*c.game.player, settings));
        EXPECT_EQ(back->languageCode, c.game.languageCode);
        EXPECT_EQ(back->match, c.game.match);
        EXPECT_EQ(back->matchId, c.game.matchId);
        // The pupil's name is not there to read and change.
        EXPECT_FALSE(line.contains("Frontov"));
    }
}

TEST(SendQueueLine, LinesThatAreNoGameAreNotRead)
{
    const QByteArray good = SendQueue::LineOf(Game(QStringLiteral("Al")));
    const QList<QByteArray> parts = good.split(' ');
    const auto with = [&](int index, const QByteArray& value) {
        QList<QByteArray> changed = parts;
        changed[index] = value;
        return changed.join(' ');
    };
    const QByteArray cases[] = {
        "",
        with(0, "2"),                  // a later format
        with(1, "cz"),                 // not a language code
        with(2, "yes"),                // not a match flag
        with(3, "*"),                  // not base64
        with(4, ""),                   // no record
        with(4, "%%%"),                // not base64
        good + " extra",               // a field too many
        parts.mid(0, 4).join(' '),     // a field too few
    };
    for (const QByteArray& line : cases)
        EXPECT_FALSE(SendQueue::GameOf(line)) << line.constData();
}

// A run with answers chosen per send: which games leave the file, which stay, where the run ends.
TEST(SendQueueRun, EachAnswerDecidesWhetherTheGameLeavesAndTheRunGoesOn)
{
    const SendOutcome refused{SendFailed, QStringLiteral("The server answered HTTP 400 Bad Request."), true};
    const SendOutcome unwell{SendFailed, QStringLiteral("The server answered HTTP 503.")};
    const SendOutcome proxyLogin{SendFailed, QStringLiteral("The proxy refused the login (HTTP 407).")};
    const SendOutcome earlierProgram{SendFailed, {}, true};
    const SendOutcome negative{SendNegativeScore, {}};
    const struct {
        const char* what;
        std::vector<SendOutcome> answers; // for the games A, B, C in turn
        QStringList tried;
        QStringList left;
        int sent;
        bool error;
    } cases[] = {
        {"all taken", {kOk, kOk, kOk}, {"A", "B", "C"}, {}, 3, false},
        {"no server", {kNoServer}, {"A"}, {"A", "B", "C"}, 0, true},
        {"server unwell at the second", {kOk, unwell}, {"A", "B"}, {"B", "C"}, 1, true},
        {"proxy refuses the login", {proxyLogin}, {"A"}, {"A", "B", "C"}, 0, true},
        {"one result refused", {refused, kOk, kOk}, {"A", "B", "C"}, {"A"}, 2, true},
        {"a game of an earlier program", {kOk, earlierProgram, kOk}, {"A", "B", "C"}, {"B"}, 2, true},
        {"a negative score", {negative, kOk, kOk}, {"A", "B", "C"}, {}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir data;
        SendQueue queue(data.path());
        for (const char* name : {"A", "B", "C"})
            ASSERT_TRUE(queue.Add(Game(QString::fromLatin1(name))));
        QStringList tried;
        queue.SetSender([&](const Player& player, const SendSettings& settings, const std::atomic<bool>*) {
            EXPECT_EQ(settings.server, QStringLiteral("http://results.test"));
            EXPECT_EQ(settings.languageCode, QStringLiteral("CZ"));
            tried << player.Name();
            return c.answers.at(size_t(tried.size() - 1));
        });
        SendSettings connection;
        connection.server = QStringLiteral("http://results.test");
        const SendQueue::Report report = queue.SendWaiting(connection);
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(WaitingNames(queue), c.left);
        EXPECT_EQ(report.sent, c.sent);
        EXPECT_EQ(report.waiting, c.left.size());
        EXPECT_EQ(report.lastError.isEmpty(), !c.error);
        // An empty queue leaves no file behind.
        EXPECT_EQ(QFileInfo::exists(queue.FilePath()), !c.left.isEmpty());
    }
}

TEST(SendQueueRun, EveryGameGoesWithItsOwnLanguageAndMatch)
{
    QTemporaryDir data;
    SendQueue queue(data.path());
    ASSERT_TRUE(queue.Add({Played(QStringLiteral("A"), 1), QStringLiteral("SK"), true, QStringLiteral("kolo 1")}));
    ASSERT_TRUE(queue.Add({Played(QStringLiteral("B"), 2), QStringLiteral("EN"), false, {}}));
    QStringList seen;
    queue.SetSender([&](const Player& player, const SendSettings& s, const std::atomic<bool>*) {
        seen << QStringLiteral("%1 %2 %3 %4").arg(player.Name(), s.languageCode).arg(s.match).arg(s.matchId);
        return kOk;
    });
    SendSettings connection;
    connection.languageCode = QStringLiteral("CZ");
    connection.match = true;
    connection.matchId = QStringLiteral("now");
    queue.SendWaiting(connection);
    EXPECT_EQ(seen, (QStringList{"A SK 1 kolo 1", "B EN 0 "}));
}

TEST(SendQueueRun, ACancelledRunSendsNothingMore)
{
    QTemporaryDir data;
    SendQueue queue(data.path());
    ASSERT_TRUE(queue.Add(Game(QStringLiteral("A"))));
    ASSERT_TRUE(queue.Add(Game(QStringLiteral("B"))));
    std::atomic<bool> cancel{false};
    int sends = 0;
    queue.SetSender([&](const Player&, const SendSettings&, const std::atomic<bool>*) {
        ++sends;
        cancel = true; // the program closes during the first send
        return kOk;
    });
    queue.SendWaiting({}, &cancel);
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(WaitingNames(queue), QStringList{"B"});
}

// Two copies of the game share the data folder: a game the other copy adds while this one sends
// stays, and a line this copy cannot read is never dropped.
TEST(SendQueueRun, WhatAnotherCopyAddsAndWhatCannotBeReadStays)
{
    QTemporaryDir data;
    SendQueue queue(data.path());
    ASSERT_TRUE(queue.Add(Game(QStringLiteral("A"))));
    QByteArray bytes = Bytes(queue.FilePath());
    bytes += "2 a later format\n";
    Put(queue.FilePath(), bytes);
    queue.SetSender([&](const Player& player, const SendSettings&, const std::atomic<bool>*) {
        if (player.Name() == QLatin1String("A")) {
            EXPECT_TRUE(SendQueue(data.path()).Add(Game(QStringLiteral("B"))));
        }
        return kOk;
    });
    const SendQueue::Report report = queue.SendWaiting({});
    EXPECT_EQ(report.sent, 1);
    EXPECT_EQ(WaitingNames(queue), QStringList{"B"});
    EXPECT_TRUE(Bytes(queue.FilePath()).contains("2 a later format\n"));
    EXPECT_EQ(report.waiting, 2);
}

TEST(SendQueueFile, IsOwnerOnlyAndAFileNotOursIsNeitherReadNorWritten)
{
    {
        QTemporaryDir data;
        SendQueue queue(data.path());
        ASSERT_TRUE(queue.Add(Game(QStringLiteral("A"))));
        EXPECT_EQ(QFileInfo(queue.FilePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
    }
    const struct {
        const char* what;
        std::function<void(const QString& dir, const QString& path)> make;
    } cases[] = {
        {"a symbolic link", [](const QString& dir, const QString& path) {
             Put(QDir(dir).filePath("elsewhere"), SendQueue::LineOf(Game(QStringLiteral("Z"))) + '\n');
             QFile::link(QDir(dir).filePath("elsewhere"), path);
         }},
        {"a folder", [](const QString&, const QString& path) { QDir().mkpath(path); }},
        {"too large", [](const QString&, const QString& path) {
             QByteArray big = SendQueue::LineOf(Game(QStringLiteral("Z"))) + '\n';
             big += QByteArray(SendQueue::MaxFileBytes, '#');
             Put(path, big);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir data;
        SendQueue queue(data.path());
        c.make(data.path(), queue.FilePath());
        const QByteArray before = Bytes(QDir(data.path()).filePath("elsewhere")) + Bytes(queue.FilePath());
        const Expected<void> added = queue.Add(Game(QStringLiteral("A")));
        ASSERT_FALSE(added);
        EXPECT_FALSE(added.error().isEmpty());
        EXPECT_TRUE(queue.Waiting().empty());
        int sends = 0;
        queue.SetSender([&](const Player&, const SendSettings&, const std::atomic<bool>*) {
            ++sends;
            return kOk;
        });
        EXPECT_FALSE(queue.SendWaiting({}).lastError.isEmpty());
        EXPECT_EQ(sends, 0);
        EXPECT_EQ(Bytes(QDir(data.path()).filePath("elsewhere")) + Bytes(queue.FilePath()), before);
    }
}

// With the real sending and the real server: a result the server refuses stays and the rest
// go; a server that fails ends the run at once.
TEST(SendQueueServer, ARefusedResultStaysWhileAFailingServerStopsTheRun)
{
#ifndef BRICKWALL_SERVER_BIN
    GTEST_SKIP() << "this build has no brickwall-server";
#endif
    ProjectServer server;
    ASSERT_TRUE(server.Started());
    PeerServer failing(QStringLiteral("status500"));
    ASSERT_TRUE(failing.Started());
    const struct {
        QString server;
        QStringList left;
    } cases[] = {
        {server.BaseUrl(), {"Refused"}},
        {failing.BaseUrl(), {"Refused", "Good"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        QTemporaryDir data;
        SendQueue queue(data.path());
        SendQueue::Game refused = Game(QStringLiteral("Refused"));
        refused.player->SetBornYear(1800);
        ASSERT_TRUE(queue.Add(refused));
        ASSERT_TRUE(queue.Add(Game(QStringLiteral("Good"))));
        SendSettings connection;
        connection.server = c.server;
        const SendQueue::Report report = queue.SendWaiting(connection);
        EXPECT_EQ(WaitingNames(queue), c.left) << report.lastError.toStdString();
        EXPECT_FALSE(report.lastError.isEmpty());
    }
    EXPECT_EQ(failing.Requests().size(), 1);
}

namespace {

// A helper process whose lines are read as they come.
class Child {
public:
    explicit Child(const QStringList& args)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(SENDQUEUE_CHILD), args);
        process_.waitForStarted(-1);
    }
    ~Child()
    {
        Kill();
    }
    // The next line, empty when the process has ended without one.
    QByteArray Line()
    {
        while (!process_.canReadLine()) {
            if (process_.state() != QProcess::Running && !process_.waitForReadyRead(0))
                return {};
            process_.waitForReadyRead(1000);
        }
        return process_.readLine().trimmed();
    }
    void Go()
    {
        process_.write("go\n");
        process_.waitForBytesWritten(5000);
    }
    void Kill()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(process_.processId()), SIGKILL);
        process_.waitForFinished(-1);
    }

private:
    QProcess process_;
};

int Occurrences(const QByteArray& csv, const QString& name)
{
    return int(csv.count(QByteArray(";") + name.toUtf8() + ';'));
}

} // namespace

// The game is killed with SIGKILL at a chosen point of sending three games; the next run sends
// what is left. The server then lists every game once: none lost, none doubled.
TEST(SendQueueKill, AKillAtAnyPointOfASendLosesNoGameAndDoublesNone)
{
#ifndef BRICKWALL_SERVER_BIN
    GTEST_SKIP() << "this build has no brickwall-server";
#endif
    ProjectServer server;
    ASSERT_TRUE(server.Started());
    const struct {
        const char* step;
        int occurrence; // of that step in the run
    } cases[] = {
        {"read", 1},    // before anything went
        {"sent", 1},    // the server has the first game, the file still holds it
        {"removed", 1}, // the first game gone, two to go
        {"sent", 3},    // the last game taken but not yet removed
    };
    const QDateTime now = QDateTime::currentDateTime();
    int caseNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.step)).arg(c.occurrence).toStdString());
        ++caseNumber;
        QTemporaryDir data;
        SendQueue queue(data.path());
        QStringList names;
        for (int i = 0; i < 3; ++i) {
            names << QStringLiteral("Kill%1x%2").arg(caseNumber).arg(i);
            ASSERT_TRUE(queue.Add({Played(names.last(), int16_t(100 + i), now.addSecs(-60 * i)), QStringLiteral("CZ"), false, {}}));
        }

        Child child({QStringLiteral("send"), data.path(), server.BaseUrl()});
        int seen = 0;
        bool killed = false;
        for (QByteArray line = child.Line(); !line.isEmpty() && !line.startsWith("done"); line = child.Line()) {
            if (line == c.step && ++seen == c.occurrence) {
                child.Kill();
                killed = true;
                break;
            }
            child.Go();
        }
        ASSERT_TRUE(killed);

        ResultSending::SendSettings connection;
        connection.server = server.BaseUrl();
        const SendQueue::Report again = queue.SendWaiting(connection);
        EXPECT_EQ(again.waiting, 0) << again.lastError.toStdString();
        EXPECT_FALSE(QFileInfo::exists(queue.FilePath()));
        const QByteArray csv = HttpGet(server.BaseUrl() + QStringLiteral("/results.csv?lang=CZ&period=all"));
        for (const QString& name : names)
            EXPECT_EQ(Occurrences(csv, name), 1) << name.toStdString() << '\n' << csv.constData();
    }
}

// Games are added one after another to a queue of some hundred games while the process is
// killed at some moment, many times: the file that is left reads whole, and every game that was
// there or that the process had added is in it.
TEST(SendQueueKill, AKillWhileAddingLeavesAWholeFileWithEveryAddedGame)
{
    QByteArray waiting;
    for (int i = 0; i < 300; ++i)
        waiting += SendQueue::LineOf(Game(QStringLiteral("Old%1").arg(i))) + '\n';
    for (int acknowledged = 1; acknowledged <= 16; ++acknowledged) {
        SCOPED_TRACE(acknowledged);
        QTemporaryDir data;
        Put(SendQueue(data.path()).FilePath(), waiting);
        Child child({QStringLiteral("add"), data.path(), QStringLiteral("400"), QStringLiteral("Add")});
        for (int added = 0; added < acknowledged; ++added) {
            const QByteArray line = child.Line();
            ASSERT_TRUE(line.startsWith("added")) << line.constData();
        }
        child.Kill();

        const QByteArray bytes = Bytes(SendQueue(data.path()).FilePath());
        ASSERT_TRUE(bytes.endsWith('\n'));
        QStringList names;
        for (const QByteArray& line : bytes.split('\n')) {
            if (line.isEmpty())
                continue;
            const std::optional<SendQueue::Game> game = SendQueue::GameOf(line);
            ASSERT_TRUE(game) << line.constData();
            names << game->player->Name();
        }
        ASSERT_GE(names.size(), 300 + acknowledged);
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i], i < 300 ? QStringLiteral("Old%1").arg(i) : QStringLiteral("Add%1").arg(i - 300));
    }
}

// Killed while the server has the first request and has not answered: every game still waits.
TEST(SendQueueKill, AKillWhileTheServerHoldsItsAnswerKeepsEveryGame)
{
    PeerServer peer(QStringLiteral("silent"));
    ASSERT_TRUE(peer.Started());
    QTemporaryDir data;
    SendQueue queue(data.path());
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(queue.Add(Game(QString::fromLatin1(name))));

    Child child({QStringLiteral("send"), data.path(), peer.BaseUrl()});
    ASSERT_EQ(child.Line(), "read");
    child.Go();
    QDeadlineTimer deadline(10000);
    while (peer.Requests().isEmpty() && !deadline.hasExpired()) {
    }
    ASSERT_EQ(peer.Requests().size(), 1);
    child.Kill();
    EXPECT_EQ(WaitingNames(queue), (QStringList{"A", "B", "C"}));
}
