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
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(ServerProcess, StopsCleanlyOnSigtermAndDeletesAPupilOnRequest)
{
    QTemporaryDir dir;
    const QStringList data = {QStringLiteral("--data-dir"), dir.path()};
    {
        ServerProcess server(data);
        ASSERT_FALSE(server.Base().empty());
        EXPECT_EQ(HttpRequest("POST", server.Base() + "/RegisterResult.aspx?" + SentResult().Query()).status, 200);
        server.Process().terminate();
        ASSERT_TRUE(server.Process().waitForFinished(10000));
        EXPECT_EQ(server.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(server.Process().exitCode(), 0);
        // No child's name in the log.
        EXPECT_FALSE(server.Process().readAllStandardError().contains("Nov"));
    }
    QProcess remove;
    remove.start(QStringLiteral(BRICKWALL_SERVER_BINARY), QStringList{QStringLiteral("delete"), QStringLiteral("--name"), QStringLiteral("Jan"),
        QStringLiteral("--surname"), QStringLiteral("Novák"), QStringLiteral("--school"), QStringLiteral("ZŠ Brno")} + data);
    ASSERT_TRUE(remove.waitForFinished(10000));
    EXPECT_EQ(remove.exitCode(), 0);
    EXPECT_EQ(remove.readAllStandardOutput(), "removed 1 result(s)\n");
    EXPECT_EQ(OpenSqliteStore(dir.filePath(QStringLiteral("results.sqlite")))->Count(), 0);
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
    EXPECT_EQ(answered, kSenders * kEach);
    EXPECT_EQ(OpenPostgresStore(database->Address())->Count(), kSenders * kEach);
}

} // namespace
