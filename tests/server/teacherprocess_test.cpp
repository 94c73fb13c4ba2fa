// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The school-link command of brickwall-server and the request log of the pages it opens.
#include "serverfixtures.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the server binary once with the arguments, waits up to 30 seconds, sets *exitCode and
// returns what it printed on standard output.
QString RunCommand(const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.start(QStringLiteral(BRICKWALL_SERVER_BINARY), arguments);
    process.waitForFinished(30000);
    *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Serves the folder's database on a free port until asked to stop; returns its request log.
class Server {
public:
    // Starts the server on a free port and reads its standard output until "listening on port N"
    // appears; when 10 seconds pass with no output, Base() stays empty, which the test checks.
    explicit Server(const QStringList& data)
    {
        process_.start(QStringLiteral(BRICKWALL_SERVER_BINARY), QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} + data);
        static const QRegularExpression listening(QStringLiteral("listening on port (\\d+)"));
        QByteArray out;
        while (base_.empty() && process_.waitForReadyRead(10000)) {
            // Output is gathered across reads, since the line may arrive in pieces.
            out += process_.readAllStandardOutput();
            const QRegularExpressionMatch m = listening.match(QString::fromUtf8(out));
            if (m.hasMatch())
                base_ = "http://127.0.0.1:" + m.captured(1).toStdString();
        }
    }
    // Kills the process if StopAndReadLog has not ended it, so no server outlives the test.
    ~Server() { process_.kill(), process_.waitForFinished(); }
    const std::string& Base() const { return base_; }
    QByteArray StopAndReadLog()
    {
        // terminate asks the server to stop rather than killing it, and the request log is then
        // read from standard error.
        process_.terminate();
        process_.waitForFinished(15000);
        return process_.readAllStandardError();
    }

private:
    QProcess process_;
    std::string base_;
};

TEST(SchoolLinkCommand, PrintsALinkThatOpensThePageUntilRevokedAndTheLogNeverHoldsTheToken)
{
    QTemporaryDir dir;
    const QStringList data = {QStringLiteral("--data-dir"), dir.path()};
    const QString school = QStringLiteral("ZŠ Úvoz Brno");
    int code = -1;
    const QString made = RunCommand(QStringList{QStringLiteral("school-link"), QStringLiteral("--school"), school,
                                        QStringLiteral("--public-url"), QStringLiteral("https://results.example.org")} + data, &code);
    ASSERT_EQ(code, 0);
    // Group 1 is the path to request, group 2 the 43-character token in the URL-safe alphabet; the
    // output must end right after the link.
    static const QRegularExpression link(QStringLiteral("^https://results\\.example\\.org(/school/([A-Za-z0-9_-]{43}))\n$"));
    const QRegularExpressionMatch m = link.match(made);
    ASSERT_TRUE(m.hasMatch()) << made.toStdString();
    const std::string path = m.captured(1).toStdString();
    const QByteArray token = m.captured(2).toLatin1();

    const QString listed = RunCommand(QStringList{QStringLiteral("school-link"), QStringLiteral("--list")} + data, &code);
    EXPECT_TRUE(listed.contains(school));
    // The list names the school but never prints the token.
    EXPECT_FALSE(listed.contains(QString::fromLatin1(token)));

    {
        // In its own scope, so this server is gone before the link is revoked.
        Server server(data);
        ASSERT_FALSE(server.Base().empty());
        EXPECT_EQ(HttpRequest("GET", server.Base() + path).status, 200);
        EXPECT_EQ(HttpRequest("GET", server.Base() + path + "/class").status, 200);
        const QByteArray log = server.StopAndReadLog();
        // The log writes [token] in place of the token.
        EXPECT_TRUE(log.contains("GET /school/[token]/class 200")) << log.constData();
        EXPECT_FALSE(log.contains(token)) << log.constData();
    }

    RunCommand(QStringList{QStringLiteral("school-link"), QStringLiteral("--revoke"), QStringLiteral("--school"), school} + data, &code);
    EXPECT_EQ(code, 0);
    // A fresh server on the same folder: the revocation is kept with the data, not in the first
    // process.
    Server server(data);
    EXPECT_EQ(HttpRequest("GET", server.Base() + path).status, 404);
}

} // namespace
