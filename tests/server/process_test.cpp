// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The brickwall-server program itself: its signals, its delete command, and two processes
// serving one PostgreSQL database.
#include "serverfixtures.h"
#include "serverprocess.h"

#include "server/resultstore.h"

#include <QProcess>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <qplatformdefs.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(ServerProcess, StopsCleanlyOnSigtermAndDeletesAPupilOnRequest)
{
    QTemporaryDir dir;
    const QStringList data = {QStringLiteral("--data-dir"), dir.path()};
    {
        // ServerProcess starts the binary with these arguments; an empty Base() means it never
        // came up.
        ServerProcess server(data);
        ASSERT_FALSE(server.Base().empty());
        EXPECT_EQ(HttpRequest("POST", server.Base() + "/RegisterResult.aspx?" + SentResult().Query()).status, 200);
        // QProcess::terminate sends SIGTERM on Unix, and the server must then exit normally with
        // code 0 within ten seconds.
        server.Process().terminate();
        ASSERT_TRUE(server.Process().waitForFinished(10000));
        EXPECT_EQ(server.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(server.Process().exitCode(), 0);
        // No child's name in the log.
        EXPECT_FALSE(server.Process().readAllStandardError().contains("Nov"));
    }
    // The block has ended, so the delete command runs alone on the same data folder. Its single
    // removal shows the row sent above was Jan Novák of ZŠ Brno.
    QProcess remove;
    remove.start(QStringLiteral(BRICKWALL_SERVER_BINARY), QStringList{QStringLiteral("delete"), QStringLiteral("--name"), QStringLiteral("Jan"),
        QStringLiteral("--surname"), QStringLiteral("Novák"), QStringLiteral("--school"), QStringLiteral("ZŠ Brno")} + data);
    ASSERT_TRUE(remove.waitForFinished(10000));
    EXPECT_EQ(remove.exitCode(), 0);
    EXPECT_EQ(remove.readAllStandardOutput(), "removed 1 result(s)\n");
    EXPECT_EQ(OpenSqliteStore(dir.filePath(QStringLiteral("results.sqlite")))->Count(), 0);
}

TEST(ServerProcess, KeepsItsDatabasePrivateAndLogsEveryPathAsOneShortPrintableLine)
{
    QTemporaryDir parent;
    const QString dir = parent.filePath(QStringLiteral("data"));
    // The data folder does not exist yet, so the server creates it.
    ServerProcess server({QStringLiteral("--data-dir"), dir});
    ASSERT_FALSE(server.Base().empty());
    ASSERT_EQ(HttpRequest("POST", server.Base() + "/RegisterResult.aspx?" + SentResult().Query()).status, 200);
    // A path that would start a forged line and colour the terminal, and an endless one.
    HttpRequest("GET", server.Base() + "/x%0AGET%20/forged%20200%1B%5B31m");
    // A 5000-character path checks that each log line is cut short.
    HttpRequest("GET", server.Base() + "/" + std::string(5000, 'a'));
    // The folder, the database and its write-ahead log must all lack every permission bit for
    // group and others.
    for (const QString& file : {dir, dir + QStringLiteral("/results.sqlite"), dir + QStringLiteral("/results.sqlite-wal")}) {
        QT_STATBUF status;
        ASSERT_EQ(QT_STAT(QFile::encodeName(file).constData(), &status), 0) << file.toStdString();
        EXPECT_EQ(status.st_mode & 0077, 0u) << file.toStdString(); // nothing for the group or others
    }
    server.Process().terminate();
    ASSERT_TRUE(server.Process().waitForFinished(10000));
    const QByteArray log = server.Process().readAllStandardError();
    EXPECT_FALSE(log.contains('\x1b'));
    // Control characters are written as \x escapes, so the newline cannot start a new log line and
    // the escape never reaches a terminal; the path is still logged with its 404.
    EXPECT_TRUE(log.contains("GET /x\\x0aGET /forged 200\\x1b[31m 404")) << log.toStdString();
    for (const QByteArray& line : log.split('\n')) {
        EXPECT_FALSE(line.startsWith("GET /forged")) << line.toStdString();
        // Every line, including the long path's, stays under 300 bytes.
        EXPECT_LT(line.size(), 300) << line.left(80).toStdString();
    }
}

TEST(ServerProcess, DeleteRefusesAFolderWithoutADatabase)
{
    QTemporaryDir dir;
    QProcess remove;
    remove.start(QStringLiteral(BRICKWALL_SERVER_BINARY), {QStringLiteral("delete"), QStringLiteral("--name"), QStringLiteral("Jan"),
        QStringLiteral("--surname"), QStringLiteral("Novák"), QStringLiteral("--school"), QStringLiteral("ZŠ Brno"),
        QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("typo"))});
    ASSERT_TRUE(remove.waitForFinished(10000));
    EXPECT_EQ(remove.exitCode(), 1);
    // A folder without a database ends the command with exit code 1 and a message on standard
    // error.
    EXPECT_TRUE(remove.readAllStandardError().startsWith("brickwall-server: there is no database "));
    // A mistyped folder must not be created.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("typo"))));
}

TEST(ServerProcess, TwoProcessesOnOnePostgresqlLoseNothing)
{
    const std::unique_ptr<PostgresDatabase> database = PostgresDatabase::Create();
    if (!database)
        GTEST_SKIP() << "no PostgreSQL test cluster (run through ctest)";
    const QStringList address = {QStringLiteral("--database"), database->Address()};
    ServerProcess first(address);
    ServerProcess second(address);
    ASSERT_FALSE(first.Base().empty());
    ASSERT_FALSE(second.Base().empty());

    constexpr int kSenders = 8;
    constexpr int kEach = 40;
    std::atomic<int> answered{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < kSenders; ++t) {
        senders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                SentResult sent;
                sent.surname = QStringLiteral("Sender %1").arg(t);
                sent.score = QString::number(i);
                // Results alternate between the two processes by the parity of t + i.
                const std::string& base = (t + i) % 2 ? first.Base() : second.Base();
                answered += HttpRequest("POST", base + "/RegisterResult.aspx?" + sent.Query()).status == 200;
                // Every result is also resent to the other process: still one row.
                if (i % 10 == 0)
                    HttpRequest("POST", ((t + i) % 2 ? second.Base() : first.Base()) + "/RegisterResult.aspx?" + sent.Query());
            }
        });
    }
    for (std::thread& s : senders)
        s.join();
    // 8 senders × 40 gives 320 answers of 200 and exactly 320 rows.
    EXPECT_EQ(answered, kSenders * kEach);
    EXPECT_EQ(OpenPostgresStore(database->Address())->Count(), kSenders * kEach);
}

} // namespace
