// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "brickwallversion.h"
#include "online/sendresult.h"
#include "results/player.h"
#include "storage/files.h"

#include "peers.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

using namespace ResultSending;

namespace {

// Builds a record stamped with the build's own major and minor version, so that it passes
// SendResult's version check unless a test sets older ones. The game date goes in through
// Files::OleDate, as a Player holds it.
Player Record(const QString& name, const QString& surname, const QString& school, int16_t born, int16_t score,
    int16_t difficulty, const QDateTime& date)
{
    Player p;
    p.SetName(name);
    p.SetSurname(surname);
    p.SetSchool(school);
    p.SetBornYear(born);
    p.SetScore(score);
    p.SetDifficulty(difficulty);
    p.SetGameDate(Files::OleDate(date));
    p.SetMajorVer(BRICKWALL_VERSION_MAJOR);
    p.SetMinorVer(BRICKWALL_VERSION_MINOR);
    return p;
}

Player SimpleRecord()
{
    // Fixed values, so that the exact URL in the first case of RecordsGiveExactUrls stays the same
    // on every run.
    return Record(QStringLiteral("Al"), QStringLiteral("Bo"), QStringLiteral("ZS 1"), 2014, 350, 12,
        QDateTime(QDate(2026, 12, 4), QTime(20, 15, 33)));
}

// Only the server and the language code are set; every other field, proxy and limits included,
// keeps the defaults SendSettings gives it.
SendSettings Direct(const QString& server)
{
    SendSettings s;
    s.server = server;
    s.languageCode = QStringLiteral("CZ");
    return s;
}

// Short limits in milliseconds, so that the servers that never answer, or answer too slowly, end
// each case within seconds.
SendLimits Short()
{
    return {2000, 1000, 1000};
}

} // namespace

// Each URL is compared whole, so a change to the order of the keys, the separators, the masking of
// the fields or the escaping of the query fails here.
TEST(ResultUrl, RecordsGiveExactUrls)
{
    const struct {
        Player player;
        QString lang;
        bool match;
        QString matchId;
        const char* url;
    } cases[] = {
        {SimpleRecord(), "CZ", false, "",
         "http://h.test:81/RegisterResult.aspx?Result=230203%7C229200%7C253244135150%7C149151150147%7C148146151%7C"
         "150149%7C147137150149137149151149145135149151157150146157148148%7C150137145%7C"
         "&GameID=1&Lang=CZ&Match=false&MatchId=&Date=4.12.2026&Time=20%3A15%3A33"},
        // Empty fields stand as bare separators; a game ended at midnight is sent at 0:00:00; the
        // match id is percent-encoded, so it cannot add keys of its own.
        {Record("", "Bo", "", 2015, 0, 60, QDateTime(QDate(2027, 1, 1), QTime(0, 0))), "EN", true,
         QStringLiteral("Třída 5.B&x=1"),
         "http://h.test:81/RegisterResult.aspx?Result=%7C229200%7C%7C149151150146%7C151%7C145151%7C"
         "150137150137149151149144%7C150137145%7C"
         "&GameID=1&Lang=EN&Match=true&MatchId=T%C5%99%C3%ADda%205.B%26x%3D1&Date=1.1.2027&Time=0%3A00%3A00"},
        // Letters of the five languages go as their Windows-1250 bytes combined with the mask.
        {Record(QStringLiteral("Čeňa Ů"), QStringLiteral("Größe Łódź"), QStringLiteral("Ľťň ŽŠ"), 2013, 7, 1,
             QDateTime(QDate(2026, 3, 9), QTime(7, 5, 9))),
         "PL", false, "",
         "http://h.test:81/RegisterResult.aspx?Result=111194085198135126%7C224213081120194135004084195056%7C"
         "027058085135041045%7C149151150148%7C144%7C150%7C158137148137149151149145135144157151146157151158%7C"
         "150137145%7C&GameID=1&Lang=PL&Match=false&MatchId=&Date=9.3.2026&Time=7%3A05%3A09"},
    };
    for (const auto& c : cases) {
        // A fresh settings value per case, so that the match flag and match id of one case cannot
        // carry over to the next.
        SendSettings s = Direct(QStringLiteral("http://h.test:81/"));
        s.languageCode = c.lang;
        s.match = c.match;
        s.matchId = c.matchId;
        // The expected strings are plain ASCII after percent-encoding, so reading them as Latin-1
        // gives the exact text ResultUrl must produce.
        EXPECT_EQ(ResultUrl(c.player, s), QString::fromLatin1(c.url));
    }
}

// The setting is a whole number of minutes turned into the connect limit. "5" gives 5 × 60000 =
// 300000 ms, and an empty setting counts as one minute. 35791 gives 2147460000, which still fits a
// signed 32-bit int, while 35792 would give 2147520000 and is refused like zero, negatives and
// text.
TEST(ResultUrl, TimeOutSettingGivesTheLimits)
{
    const struct {
        const char* setting;
        int connectMs; // 0: refused
    } cases[] = {{"", 60000}, {"1", 60000}, {"5", 300000}, {"15", 900000}, {"35791", 2147460000},
                 {"35792", 0}, {"0", 0}, {"-1", 0}, {"abc", 0}, {"5 min", 0}};
    for (const auto& c : cases) {
        const auto limits = LimitsFor(QString::fromLatin1(c.setting));
        // A zero in the table marks a refused setting: the result then holds no limits but an
        // error text that is not empty.
        if (c.connectMs == 0) {
            ASSERT_FALSE(limits) << c.setting;
            EXPECT_FALSE(limits.error().isEmpty()) << c.setting;
            continue;
        }
        ASSERT_TRUE(limits) << c.setting;
        EXPECT_EQ(limits->connectMs, c.connectMs) << c.setting;
        // Only the connect limit follows the setting; the send and receive limits stay at 30000 ms
        // whatever it says.
        EXPECT_EQ(limits->sendMs, 30000);
        EXPECT_EQ(limits->receiveMs, 30000);
    }
}

TEST(ResultUrl, SettingsFileNamesServerAndConnection)
{
    QTemporaryDir dir;
    // Rewrites Game.ini from scratch each time. The QFile is closed when the lambda returns, so
    // the data is on disk before ReadSendSettings reads it. An ASSERT here ends only the lambda,
    // not the test.
    const auto write = [&dir](const char* connection) {
        QFile file(dir.filePath(QStringLiteral("Game.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("<?xml version=\"1.0\"?><settings><match><default>TRUE</default><id>M7</id></match>"
                              "<connection>")
            + connection + "</connection></settings>");
    };
    write("<proxy>10.0.0.1:3128</proxy><timeout>5</timeout><login>jan</login><passwd>pw</passwd>");
    // The language code comes from the caller, not from the file.
    SendSettings s = ReadSendSettings(dir.path(), QStringLiteral("SK"));
    EXPECT_EQ(s.server, DefaultServer());
    EXPECT_TRUE(s.server.startsWith(QLatin1String("https://")));
    EXPECT_EQ(s.languageCode, QStringLiteral("SK"));
    EXPECT_TRUE(s.match);
    EXPECT_EQ(s.matchId, QStringLiteral("M7"));
    EXPECT_EQ(s.proxy, QStringLiteral("10.0.0.1:3128"));
    EXPECT_EQ(s.timeout, QStringLiteral("5"));
    EXPECT_EQ(s.login, QStringLiteral("jan"));
    EXPECT_EQ(s.password, QStringLiteral("pw"));

    // The second file has no proxy or match entries and pads the server with spaces, which must be
    // trimmed off.
    write("<server> http://127.0.0.1:8080 </server>");
    s = ReadSendSettings(dir.path(), QStringLiteral("CZ"));
    EXPECT_EQ(s.server, QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_TRUE(s.proxy.isEmpty());

    // A folder without Game.ini gives the default server and no match.
    s = ReadSendSettings(dir.filePath(QStringLiteral("none")), QStringLiteral("CZ"));
    EXPECT_EQ(s.server, DefaultServer());
    EXPECT_FALSE(s.match);
}

// The transfer library reads an address part with a leading zero as octal ("010" is 8): every
// number of a proxy goes out without them, however the settings file holds it.
TEST(ResultUrl, ProxyNumbersLoseTheirLeadingZeros)
{
    const struct {
        const char* stored;
        const char* used;
    } cases[] = {
        {"127.000.000.010:08080", "127.0.0.10:8080"},
        {"010.001.020.000:00001", "10.1.20.0:1"},
        {"192.168.0.1:3128", "192.168.0.1:3128"},
        {"0.0.0.0:65535", "0.0.0.0:65535"},
        // Not an address and port: left for the library to refuse as it is.
        {"proxy.school:3128", "proxy.school:3128"},
        {"1.2.3.4", "1.2.3.4"},
        {"1.2.3.0004:80", "1.2.3.0004:80"},
        {"", ""},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        QFile file(dir.filePath(QStringLiteral("Game.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("<?xml version=\"1.0\"?><settings><connection><proxy>") + c.stored
            + "</proxy></connection></settings>");
        // Closed before reading so that the written bytes are flushed; the same file is truncated
        // and written again in the next case.
        file.close();
        EXPECT_EQ(ReadSendSettings(dir.path(), QStringLiteral("CZ")).proxy, QString::fromLatin1(c.used)) << c.stored;
    }
}

// Records that must not go out make no request and leave the caller's response tail alone.
TEST(SendResult, RefusedRecordsMakeNoRequest)
{
    // The server answers "ok" to anything; here it only proves that no request ever reaches it.
    PeerServer server(QStringLiteral("ok"));
    ASSERT_TRUE(server.Started());
    const struct {
        int16_t score, major, minor;
        SendCode code;
    } cases[] = {
        {-1, 1, 6, SendNegativeScore},
        {-5000, 1, 6, SendNegativeScore},
        {100, 1, 5, SendFailed},
        {100, 0, 9, SendFailed},
        {100, 0, 0, SendFailed},
    };
    // Negative scores and records of versions 1.5 or 0.x are refused before any request, as the
    // table's codes show.
    for (const auto& c : cases) {
        Player p = SimpleRecord();
        p.SetScore(c.score);
        p.SetMajorVer(c.major);
        p.SetMinorVer(c.minor);
        QString tail = QStringLiteral("kept");
        const SendOutcome outcome = SendResult(p, tail, Direct(server.BaseUrl()));
        EXPECT_EQ(outcome.code, c.code) << c.score << " " << c.major << "." << c.minor;
        // An older version's record can never go: it is refused for good, with a reason.
        const bool older = c.code == SendFailed;
        EXPECT_EQ(outcome.RefusedForGood, older) << c.score << " " << c.major << "." << c.minor;
        EXPECT_EQ(outcome.ErrorDetail.contains(QLatin1String("older version")), older);
        EXPECT_EQ(tail, QStringLiteral("kept"));
    }
    // Checked once after the loop: none of the five records may have reached the server.
    EXPECT_TRUE(server.Requests().isEmpty());

    Player p = SimpleRecord();
    QString tail;
    SendSettings s = Direct(server.BaseUrl());
    // A time-out that is not a number fails the send before any connection, with a detail that
    // names the time-out.
    s.timeout = QStringLiteral("five");
    const SendOutcome outcome = SendResult(p, tail, s);
    EXPECT_EQ(outcome.code, SendFailed);
    EXPECT_TRUE(outcome.ErrorDetail.contains(QLatin1String("time-out")));
    EXPECT_TRUE(server.Requests().isEmpty());
}

// Versions are compared as a pair: a newer major with a smaller minor is newer.
TEST(SendResult, CurrentAndNewerVersionsAndScoreZeroAreSent)
{
    PeerServer server(QStringLiteral("ok"));
    ASSERT_TRUE(server.Started());
    const struct {
        int16_t score, major, minor;
    } cases[] = {{0, 1, 6}, {100, 2, 5}, {100, 1, 7}, {100, 2, 0}};
    for (const auto& c : cases) {
        Player p = SimpleRecord();
        p.SetScore(c.score);
        p.SetMajorVer(c.major);
        p.SetMinorVer(c.minor);
        QString tail = QStringLiteral("old");
        const SendOutcome outcome = SendResult(p, tail, Direct(server.BaseUrl()));
        EXPECT_EQ(outcome.code, SendOk) << outcome.ErrorDetail.toStdString();
        // On success with a plain "ok" body the tail is emptied, even though it held text before
        // the call.
        EXPECT_TRUE(tail.isEmpty());
    }
    const QStringList requests = server.Requests();
    ASSERT_EQ(requests.size(), 4);
    Player first = SimpleRecord();
    first.SetScore(0);
    // The server records each request as its method and path. The expected line is therefore POST
    // followed by what ResultUrl builds after the base URL, so the result travels in the query.
    const QString expectedPath = ResultUrl(first, Direct(server.BaseUrl())).mid(server.BaseUrl().size());
    EXPECT_EQ(requests.at(0).toStdString(), (QStringLiteral("POST ") + expectedPath).toStdString());
}

// Every way a server can misbehave ends with a code, a worded detail and no hang.
TEST(SendResult, MisbehavingServersEndWithTheRightCode)
{
    // Each mode makes the peer server misbehave in one way, and tail is what the caller's string
    // holds afterwards. The tail is what follows the first "version:" in the body, matched with
    // its case: "a version:1.7 version:2" leaves "1.7 version:2", while "Version:3" leaves it
    // empty.
    const struct {
        const char* mode;
        SendCode code;
        const char* tail;   // the tail after the call
        const char* detail; // part of the detail; "" for success
        bool forGood = false;
    } cases[] = {
        {"ok", SendOk, "", ""},
        {"version", SendOk, "2.0", ""},
        {"body:version:", SendOk, "", ""},
        {"body:ab", SendOk, "", ""},
        {"body:Version:3", SendOk, "", ""},
        {"body:a version:1.7 version:2", SendOk, "1.7 version:2", ""},
        {"status500", SendFailed, "kept", "The server answered HTTP 500 Internal Server Error: it broke"},
        // A refusal shows the server's reason; a 4xx is for good, except a time-out or a rate limit.
        {"status:400:school must be 1 to 100 characters", SendFailed, "kept",
            "The server answered HTTP 400 Bad Request: school must be 1 to 100 characters", true},
        {"status:404:", SendFailed, "kept", "The server answered HTTP 404 Not Found.", true},
        {"status:499:x", SendFailed, "kept", "HTTP 499", true},
        {"status:408:slow", SendFailed, "kept", "HTTP 408 Request Timeout: slow"},
        {"status:429:too many", SendFailed, "kept", "HTTP 429 Too Many Requests: too many"},
        {"status:503:busy", SendFailed, "kept", "HTTP 503 Service Unavailable: busy"},
        {"status:399:x", SendFailed, "kept", "HTTP 399"},
        {"status:500:x", SendFailed, "kept", "HTTP 500", false},
        // Only a plain-text body is a reason: a page of markup is not shown.
        {"html:403", SendFailed, "kept", "The server answered HTTP 403 Forbidden.", true},
        // A redirect is reported, never followed (the one request below).
        {"redirect", SendFailed, "kept", "The server answered HTTP 307 Temporary Redirect."},
        {"big", SendFailed, "kept", "64 KiB"},
        {"size:65536", SendOk, "", ""},
        {"size:65537", SendFailed, "kept", "64 KiB"},
        {"close", SendFailed, "kept", "Sending failed"},
        {"silent", SendFailed, "kept", "did not answer in time"},
        {"trickle", SendFailed, "kept", "did not answer in time"},
    };
    // Each case starts its own server, so the request count below belongs to that case alone.
    for (const auto& c : cases) {
        PeerServer server(QString::fromLatin1(c.mode));
        ASSERT_TRUE(server.Started()) << c.mode;
        SendSettings s = Direct(server.BaseUrl());
        // With Short limits, the silent and trickle modes end within those limits instead of
        // hanging.
        s.limits = Short();
        QString tail = QStringLiteral("kept");
        const SendOutcome outcome = SendResult(SimpleRecord(), tail, s);
        EXPECT_EQ(outcome.code, c.code) << c.mode << ": " << outcome.ErrorDetail.toStdString();
        EXPECT_EQ(tail, QString::fromLatin1(c.tail)) << c.mode;
        // For the success cases the expected part is empty, which any detail contains. The size
        // cases show the 64 KiB limit admits 65536 bytes and refuses 65537.
        EXPECT_TRUE(outcome.ErrorDetail.contains(QLatin1String(c.detail))) << c.mode << ": "
                                                                          << outcome.ErrorDetail.toStdString();
        EXPECT_EQ(outcome.RefusedForGood, c.forGood) << c.mode;
        // Exactly one request in every mode: nothing is retried, and the redirect is not followed.
        EXPECT_EQ(server.Requests().size(), 1) << c.mode;
    }
}

// The reason shown is one line of plain text that cannot hide or reorder what the user reads.
TEST(SendResult, ServerReasonIsOneCleanBoundedLine)
{
    // A body of exactly MaxReasonLength characters is kept whole. One character more is cut to
    // MaxReasonLength - 1 and ended with an ellipsis, so the reason never grows past
    // MaxReasonLength.
    const QString longest(MaxReasonLength, u'r');
    const struct {
        QByteArray body;
        QString reason;
    } cases[] = {
        {"school must be 1 to 100 characters\nsecond line", QStringLiteral("school must be 1 to 100 characters")},
        {"  padded\t \r\n", QStringLiteral("padded")},
        {"\nthe first line is empty", QString()},
        {"", QString()},
        {"a\x1b[31mred\x07", QStringLiteral("a[31mred")},
        {"left\xe2\x80\xaeright\xe2\x80\x8b", QStringLiteral("leftright")},
        {QByteArray("a\0b", 3), QStringLiteral("ab")},
        {longest.toUtf8(), longest},
        {longest.toUtf8() + "s", longest.first(MaxReasonLength - 1) + QChar(0x2026)},
    };
    // Only the first line counts, trimmed. Escape, bell and NUL are dropped while the printable
    // rest of an escape sequence stays, and direction overrides and zero-width characters are
    // removed.
    for (const auto& c : cases)
        EXPECT_EQ(ServerReason(c.body), c.reason) << c.body.toStdString();
}

TEST(SendResult, NoServerListeningIsAFailure)
{
    QString tail;
    // FreePort gives a port nothing listens on, so the connection is refused at once.
    const SendOutcome outcome = SendResult(SimpleRecord(), tail,
        Direct(QStringLiteral("http://127.0.0.1:%1").arg(FreePort())));
    EXPECT_EQ(outcome.code, SendFailed);
    EXPECT_TRUE(outcome.ErrorDetail.contains(QLatin1String("No connection"))) << outcome.ErrorDetail.toStdString();
}

TEST(SendResult, CancelEndsTheExchangeAtOnce)
{
    // The silent server never answers, so only the cancel flag can end the call before its limits
    // run out.
    PeerServer server(QStringLiteral("silent"));
    ASSERT_TRUE(server.Started());
    std::atomic<bool> cancel = false;
    std::thread canceller([&cancel] {
        // The flag is set 300 ms into the exchange, while SendResult is still waiting on the
        // server.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    QString tail = QStringLiteral("kept");
    const SendOutcome outcome = SendResult(SimpleRecord(), tail, Direct(server.BaseUrl()), &cancel);
    // Joined before the checks, so the thread never outlives the flag it writes to.
    canceller.join();
    EXPECT_EQ(outcome.code, SendCancelled);
    EXPECT_EQ(outcome.ErrorDetail, QStringLiteral("Sending was cancelled."));
    // A cancel leaves the tail as it was, like a failure does.
    EXPECT_EQ(tail, QStringLiteral("kept"));
}

// Through a real proxy that asks for a Basic login; no detail ever shows the login or password.
TEST(SendResult, ThroughAProxyWithLogin)
{
    PeerServer server(QStringLiteral("ok"));
    ASSERT_TRUE(server.Started());
    // A proxy run for the test that asks for this login and password.
    Tinyproxy proxy(QStringLiteral("pupil7"), QStringLiteral("Heslo-42"));
    ASSERT_TRUE(proxy.Started());
    const struct {
        const char* login;
        const char* password;
        SendCode code;
    } cases[] = {
        {"pupil7", "Heslo-42", SendOk},
        {"pupil7", "wrong-pass", SendFailed},
        {"intruder9", "Heslo-42", SendFailed},
        {"", "", SendFailed},
    };
    for (const auto& c : cases) {
        SendSettings s = Direct(server.BaseUrl());
        s.proxy = proxy.Address();
        s.login = QString::fromLatin1(c.login);
        s.password = QString::fromLatin1(c.password);
        // Five seconds each, enough for the proxy's exchange on top of the server's.
        s.limits = SendLimits{5000, 5000, 5000};
        QString tail = QStringLiteral("kept");
        const SendOutcome outcome = SendResult(SimpleRecord(), tail, s);
        EXPECT_EQ(outcome.code, c.code) << c.login << ": " << outcome.ErrorDetail.toStdString();
        if (c.code == SendFailed) {
            // "HTTP 40" covers both a 401 and a 407 from the proxy.
            EXPECT_TRUE(outcome.ErrorDetail.contains(QLatin1String("proxy refused the login (HTTP 40")))
                << outcome.ErrorDetail.toStdString();
            EXPECT_EQ(tail, QStringLiteral("kept"));
        }
        // Every secret used in any case is checked against every detail, not only the case's own.
        for (const char* secret : {"pupil7", "Heslo-42", "wrong-pass", "intruder9"})
            EXPECT_FALSE(outcome.ErrorDetail.contains(QLatin1String(secret))) << secret;
    }
    // Only the case with the right login gets past the proxy, so the server sees one request
    // across all four.
    EXPECT_EQ(server.Requests().size(), 1);
}

// Without a proxy in the settings the environment's proxy variables count, as for any other
// program; a proxy in the settings wins over them.
TEST(SendResult, TheEnvironmentsProxyWhenTheSettingsNameNone)
{
    PeerServer server(QStringLiteral("ok"));
    ASSERT_TRUE(server.Started());
    Tinyproxy proxy(QStringLiteral("pupil7"), QStringLiteral("Heslo-42"));
    ASSERT_TRUE(proxy.Started());
    // The server's host, for no_proxy to name it.
    const QString host = QUrl(server.BaseUrl()).host();
    const QString unused = QStringLiteral("http://127.0.0.1:9"); // nothing listens on the discard port
    const struct {
        const char* what;
        QString httpProxy;
        QString noProxy;
        QString settingsProxy;
        bool viaProxy; // the proxy answered (and turned away a missing login)
    } cases[] = {
        {"the environment's proxy", QStringLiteral("http://") + proxy.Address(), {}, {}, true},
        {"its login in the variable", QStringLiteral("http://pupil7:Heslo-42@") + proxy.Address(), {}, {}, false},
        {"no_proxy names the server", QStringLiteral("http://") + proxy.Address(), host, {}, false},
        {"the settings' proxy wins", unused, {}, proxy.Address(), true},
        {"no variable: direct", {}, {}, {}, false},
    };
    // Every spelling of the proxy variables is cleared first, so a proxy set on the machine
    // running the tests cannot change the outcome. The values are saved to be put back at the end.
    const QByteArray names[] = {"http_proxy", "no_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"};
    std::vector<std::optional<QByteArray>> saved;
    for (const QByteArray& name : names)
        saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    for (const QByteArray& name : names)
        qunsetenv(name);
    // An empty value unsets the variable, so a case without a proxy keeps none from the case
    // before.
    const auto put = [](const char* name, const QString& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put("http_proxy", c.httpProxy);
        put("no_proxy", c.noProxy);
        SendSettings s = Direct(server.BaseUrl());
        s.proxy = c.settingsProxy;
        s.limits = SendLimits{5000, 5000, 5000};
        QString tail;
        const SendOutcome outcome = SendResult(SimpleRecord(), tail, s);
        // A proxy reached without a login turns the send away with "proxy refused the login". A
        // login carried in the variable gets through, and a direct send succeeds.
        if (c.viaProxy) {
            EXPECT_EQ(outcome.code, SendFailed);
            EXPECT_TRUE(outcome.ErrorDetail.contains(QLatin1String("proxy refused the login"))) << outcome.ErrorDetail.toStdString();
        } else {
            EXPECT_EQ(outcome.code, SendOk) << outcome.ErrorDetail.toStdString();
        }
    }
    // Puts back each variable as it was, unset where it had no value before.
    for (size_t i = 0; i < std::size(names); ++i) {
        if (saved[i])
            qputenv(names[i], *saved[i]);
        else
            qunsetenv(names[i]);
    }
}

// Certificates are verified; a bundle of our own makes a server with its own authority trusted.
TEST(SendResult, HttpsVerifiesTheCertificate)
{
    // A certificate and key made for the test, signed by an authority of its own.
    const auto certificate = MakeTestCertificate();
    ASSERT_TRUE(certificate->ok);
    PeerServer server(QStringLiteral("ok"),
        {QStringLiteral("--cert"), certificate->certFile, QStringLiteral("--key"), certificate->keyFile});
    ASSERT_TRUE(server.Started());
    SendSettings s = Direct(server.BaseUrl(QStringLiteral("https")));
    s.limits = Short();
    QString tail;
    // Without caFile the handshake fails on the certificate, and the detail says so.
    SendOutcome outcome = SendResult(SimpleRecord(), tail, s);
    EXPECT_EQ(outcome.code, SendFailed);
    EXPECT_TRUE(outcome.ErrorDetail.contains(QLatin1String("certificate"))) << outcome.ErrorDetail.toStdString();

    // The server's own certificate file serves as the bundle of trusted authorities.
    s.caFile = certificate->certFile;
    outcome = SendResult(SimpleRecord(), tail, s);
    EXPECT_EQ(outcome.code, SendOk) << outcome.ErrorDetail.toStdString();
    // The failed handshake delivered no request, so the server has seen only the second send.
    EXPECT_EQ(server.Requests().size(), 1);
}

#ifdef BRICKWALL_SERVER_BIN
// The results server's own refusal reaches the pupil with its reason, as a refusal for good.
TEST(SendResult, TheResultsServersReasonIsShown)
{
    // The real results server, built into this test only when BRICKWALL_SERVER_BIN is defined.
    ProjectServer server;
    ASSERT_TRUE(server.Started());
    SendSettings s = Direct(server.BaseUrl());
    s.matchId = QString(51, u'm'); // typed into the settings file by hand
    QString tail = QStringLiteral("kept");
    const SendOutcome outcome = SendResult(SimpleRecord(), tail, s);
    EXPECT_EQ(outcome.code, SendFailed);
    // The detail is the server's whole reason, and the 400 makes it a refusal for good.
    EXPECT_EQ(outcome.ErrorDetail, QStringLiteral("The server answered HTTP 400 Bad Request: MatchId must be at most 50 characters"));
    EXPECT_TRUE(outcome.RefusedForGood);
    EXPECT_EQ(tail, QStringLiteral("kept"));
}

// Several copies of the game send at the same moment to the real results server: every result
// is answered as stored and is listed once, also the one that two copies send alike.
TEST(SendResult, SeveralCopiesSendingAtTheSameMoment)
{
    ProjectServer server;
    ASSERT_TRUE(server.Started());
    // Each record gets the next second after this base time, so all seven differ in date as well
    // as surname.
    const QDateTime now = QDateTime::currentDateTime().addSecs(-600);
    std::vector<Player> records;
    for (int i = 0; i < 7; ++i) {
        records.push_back(Record(QStringLiteral("Kopie"), QStringLiteral("Soubezna%1").arg(QChar(u'A' + i)),
            QStringLiteral("ZŠ Brno"), 2014, int16_t(100 + i), 12, now.addSecs(i)));
    }
    // The eighth record is the first one again, sent alike by two copies; the server must still
    // list it once.
    records.push_back(records.front());
    std::vector<SendOutcome> outcomes(records.size());
    // Each thread counts itself ready and then yields until all eight have, so the sends start
    // together.
    std::atomic<int> ready = 0;
    std::vector<std::thread> copies;
    for (size_t i = 0; i < records.size(); ++i) {
        copies.emplace_back([&, i] {
            ++ready;
            while (ready < int(records.size()))
                std::this_thread::yield();
            QString tail;
            // Each thread writes only its own slot, and outcomes was sized before the threads
            // began, so no two threads touch the same element.
            outcomes[i] = SendResult(records[i], tail, Direct(server.BaseUrl()));
        });
    }
    for (std::thread& copy : copies)
        copy.join();
    for (size_t i = 0; i < outcomes.size(); ++i)
        EXPECT_EQ(outcomes[i].code, SendOk) << i << ": " << outcomes[i].ErrorDetail.toStdString();
    // The listing of all periods for the language; each surname from A to G must appear exactly
    // once, the duplicate included.
    const QString listed = QString::fromUtf8(HttpGet(server.BaseUrl() + QStringLiteral("/results.csv?lang=CZ&period=all")));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(listed.count(QStringLiteral("Soubezna%1").arg(QChar(u'A' + i))), 1) << i << "\n" << listed.toStdString();
}
#endif
