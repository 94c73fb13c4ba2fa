// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// brickwall-server as a service runs it: its version, a configuration file that stops the
// start, the backup command beside a serving process, and the rate limit behind a proxy.
#include "serverfixtures.h"

#include "brickwallversion.h"
#include "server/httpserver.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the program did not end in time or did not exit normally.
struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

// Waits up to 20 s. On a time-out the run comes back with -1 and no output read.
ProgramRun Program(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(BRICKWALL_SERVER_BINARY), arguments);
    ProgramRun run;
    if (!process.waitForFinished(20000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A failed open is recorded as a test failure, but the path is still returned so the test goes on.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return file.fileName();
}

TEST(ServerProgram, TellsItsOwnVersionAndStopsWithTwoOnABadConfigurationLine)
{
    const ProgramRun version = Program({QStringLiteral("--newest-version"), QStringLiteral("9.9"), QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("brickwall-server %1.%2\n").arg(BRICKWALL_VERSION_MAJOR).arg(BRICKWALL_VERSION_MINOR));

    QTemporaryDir dir;
    const QString config = WriteFile(dir, QStringLiteral("server.conf"), "# ok\nlisten = 127.0.0.1:0\nport = 80\n");
    const ProgramRun bad = Program({QStringLiteral("--config"), config, QStringLiteral("--data-dir"), dir.path()});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.err, config + QStringLiteral(":3: unknown option port\n"));
}

// The server keeps its SQLite store in the data directory named by the configuration. A second
// process given the same configuration copies that store while the server runs, and the copy holds
// the one result posted.
TEST(ServerProgram, BacksUpTheDatabaseTheConfigurationNamesWhileItServes)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("state"));
    const QString config = WriteFile(dir, QStringLiteral("server.conf"),
        "listen = 127.0.0.1:0\nrate-limit = 0\ndata-dir = " + data.toUtf8() + "\n");
    QProcess server;
    server.start(QStringLiteral(BRICKWALL_SERVER_BINARY), {QStringLiteral("--config"), config});
    static const QRegularExpression listening(QStringLiteral("listening on port (\\d+)"));
    QString out;
    // Output is read until the listening line appears, or until 10 s pass with nothing new.
    while (!listening.match(out).hasMatch() && server.waitForReadyRead(10000))
        out += QString::fromUtf8(server.readAllStandardOutput());
    const QRegularExpressionMatch port = listening.match(out);
    ASSERT_TRUE(port.hasMatch()) << out.toStdString();
    const std::string base = "http://127.0.0.1:" + port.captured(1).toStdString();
    ASSERT_EQ(HttpRequest("POST", base + "/RegisterResult.aspx?" + SentResult().Query()).status, 200);

    const QString copy = dir.filePath(QStringLiteral("copy.sqlite"));
    const ProgramRun backup = Program({QStringLiteral("--config"), config, QStringLiteral("backup"), copy});
    EXPECT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    EXPECT_EQ(OpenSqliteStore(copy)->Count(), 1);
    server.terminate();
    server.waitForFinished(10000);

    const ProgramRun postgres = Program({QStringLiteral("--database"), QStringLiteral("postgresql://db.example/results"), QStringLiteral("backup"), copy});
    EXPECT_EQ(postgres.exitCode, 2);
    EXPECT_EQ(postgres.err, QStringLiteral("backup copies SQLite; back up PostgreSQL with pg_dump\n"));
}

// Sends a POST with an empty body, plus the X-Forwarded-For header when one is given. The answer's
// body is thrown away. The unary + turns the lambda into a plain function pointer, which
// curl_easy_setopt needs. The result is 0 when there was no answer.
long PostWithForwardedFor(const std::string& url, const std::string& forwardedFor)
{
    CURL* curl = curl_easy_init();
    curl_slist* headers = forwardedFor.empty() ? nullptr : curl_slist_append(nullptr, ("X-Forwarded-For: " + forwardedFor).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return status;
}

TEST(ServerBehindAProxy, CountsEachPupilsPcOnlyWhenTheProxyIsTrusted)
{
    QTemporaryDir dir;
    const std::unique_ptr<ResultStore> store = OpenStore(dir.filePath(QStringLiteral("results.sqlite")));
    for (const bool trusted : {false, true}) {
        ServerConfig config;
        config.listen = QStringLiteral("127.0.0.1:0");
        config.rateLimit = 1;
        config.accessLog = false;
        // 1.6 as both newest and oldest version accepted, matching SentResult's version.
        config.newestVersion = config.oldestAccepted = *ProgramVersion::Parse(QStringLiteral("1.6"));
        QString error;
        config.trustedProxies = *TrustedProxies::Parse(trusted ? QStringLiteral("127.0.0.1") : QString(), &error);
        HttpServer server(*store, config, &TestNow);
        ASSERT_TRUE(server.Start(&error)) << error.toStdString();
        SentResult result;
        int n = 0;
        // Every post gets a new surname built from the round and a counter, so no post repeats an
        // earlier result.
        const auto url = [&] {
            result.surname = QStringLiteral("Pupil%1%2").arg(trusted).arg(++n);
            return "http://127.0.0.1:" + std::to_string(server.Port()) + "/RegisterResult.aspx?" + result.Query();
        };
        // The first post from each counted address is taken.
        EXPECT_EQ(PostWithForwardedFor(url(), "198.51.100.1"), 200);
        EXPECT_EQ(PostWithForwardedFor(url(), "198.51.100.2"), trusted ? 200 : 429);
        EXPECT_EQ(PostWithForwardedFor(url(), "198.51.100.1"), 429);
        // A pupil's PC cannot pass for another by writing the header itself.
        EXPECT_EQ(PostWithForwardedFor(url(), "203.0.113.7, 198.51.100.2"), 429);
    }
}

} // namespace
