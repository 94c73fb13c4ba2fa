// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The configuration file as the program reads it: through the same option parser as the
// command line, which wins.
#include "server/serveroptions.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    std::optional<ServerOptions> options;
    QString message;
};

Outcome Parse(const QTemporaryDir& dir, const QByteArray& file, const QStringList& commandLine = {})
{
    const QString path = dir.filePath(QStringLiteral("brickwall-server.conf"));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file);
    out.close();
    Outcome outcome;
    bool failed = false;
    outcome.options = ParseServerOptions(
        QStringList{QStringLiteral("brickwall-server"), QStringLiteral("--config"), path, QStringLiteral("--data-dir"), dir.path()} + commandLine,
        &outcome.message, &failed);
    EXPECT_EQ(failed, !outcome.options) << outcome.message.toStdString();
    return outcome;
}

TEST(ConfigFile, GoodLinesSetTheOptionsAndTheCommandLineWins)
{
    QTemporaryDir dir;
    const QByteArray file =
        "# the school's server\n"
        "\n"
        "listen = [::]:8443\n"
        "  rate-limit=25  \n"
        "keep-days = 365\n"
        "trusted-proxies = 192.0.2.10, 2001:db8::/32\n"
        "full-names = yes\n"
        "no-access-log = no\n"
        "newest-version = 1.7\n";
    const Outcome fromFile = Parse(dir, file);
    ASSERT_TRUE(fromFile.options) << fromFile.message.toStdString();
    EXPECT_EQ(fromFile.options->config.listen, QStringLiteral("[::]:8443"));
    EXPECT_EQ(fromFile.options->config.rateLimit, 25);
    EXPECT_EQ(fromFile.options->keepDays, 365);
    EXPECT_TRUE(fromFile.options->config.style.fullNames);
    EXPECT_TRUE(fromFile.options->config.accessLog);
    EXPECT_EQ(fromFile.options->config.newestVersion.Text(), QStringLiteral("1.7"));
    EXPECT_EQ(fromFile.options->config.trustedProxies.ClientOf("192.0.2.10", "203.0.113.5"), "203.0.113.5");
    EXPECT_EQ(fromFile.options->database, dir.filePath(QStringLiteral("results.sqlite")));

    const Outcome overridden = Parse(dir, file, {QStringLiteral("--rate-limit"), QStringLiteral("0"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")});
    ASSERT_TRUE(overridden.options) << overridden.message.toStdString();
    EXPECT_EQ(overridden.options->config.rateLimit, 0);
    EXPECT_EQ(overridden.options->config.listen, QStringLiteral("127.0.0.1:0"));
    EXPECT_EQ(overridden.options->keepDays, 365);

    // Without a file the defaults hold: two school years, no trusted proxy.
    const Outcome empty = Parse(dir, "# nothing set\n");
    ASSERT_TRUE(empty.options);
    EXPECT_EQ(empty.options->keepDays, 730);
    EXPECT_EQ(empty.options->config.rateLimit, 600);
    EXPECT_TRUE(empty.options->config.trustedProxies.Empty());
}

TEST(ConfigFile, ABadLineIsNamedWithWhatIsWrong)
{
    const struct {
        QByteArray file;
        QString message; // after "FILE:"
    } cases[] = {
        {"listen = 127.0.0.1:8080\nport = 80\n", "2: unknown option port"},
        {"name = Jan\n", "1: unknown option name"},
        {"config = /etc/other.conf\n", "1: unknown option config"},
        {"rate-limit = many\n", "1: rate-limit takes a whole number from 0 to 1000000"},
        {"rate-limit = -1\n", "1: rate-limit takes a whole number from 0 to 1000000"},
        // A comment takes a line of its own: a "#" after a value is part of the value.
        {"keep-days = 365 # a year\n", "1: keep-days takes a whole number from 1 to 36500"},
        {"keep-days = 0\n", "1: keep-days takes a whole number from 1 to 36500"},
        {"threads = 257\n", "1: threads takes a whole number from 0 to 256"},
        {"full-names = true\n", "1: full-names takes yes or no"},
        {"newest-version = 1\n", "1: newest-version is written major.minor, as 1.6"},
        {"trusted-proxies = proxy.school.example\n", "1: trusted-proxies takes IP addresses or networks separated by commas"},
        {"listen =\n", "1: listen needs a value"},
        {"# comment\nlisten 127.0.0.1:8080\n", "2: write an option as name = value"},
        {"database = postgresql://results:secret@db.example/results\n",
            "1: database must not carry a password; put it in ~/.pgpass or the file PGPASSFILE names"},
        {"database = postgresql://db.example/results?password=secret\n",
            "1: database must not carry a password; put it in ~/.pgpass or the file PGPASSFILE names"},
        {"database = /var/lib/results.sqlite\n", "1: database takes a postgresql:// address"},
        {"rate-limit = 10\nlisten = [::]:8080\nrate-limit = 20\n", "3: rate-limit is set on line 1 already"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const Outcome outcome = Parse(dir, c.file);
        EXPECT_FALSE(outcome.options) << c.file.toStdString();
        EXPECT_EQ(outcome.message, dir.filePath(QStringLiteral("brickwall-server.conf:")) + c.message) << c.file.toStdString();
    }
}

TEST(ConfigFile, AMissingFileStopsTheStartAndValuesTheFileCannotCheckAreCheckedAfter)
{
    QTemporaryDir dir;
    QString message;
    bool failed = false;
    EXPECT_FALSE(ParseServerOptions({QStringLiteral("brickwall-server"), QStringLiteral("--config"), dir.filePath(QStringLiteral("none.conf"))}, &message, &failed));
    EXPECT_TRUE(failed);
    EXPECT_TRUE(message.startsWith(QStringLiteral("cannot read the configuration file %1").arg(dir.filePath(QStringLiteral("none.conf"))))) << message.toStdString();

    const Outcome halfTls = Parse(dir, "tls-cert = /etc/ssl/certs/server.pem\n");
    EXPECT_FALSE(halfTls.options);
    EXPECT_EQ(halfTls.message, QStringLiteral("HTTPS needs both --tls-cert and --tls-key"));
    const Outcome badNetwork = Parse(dir, "trusted-proxies = 10.0.0.0/33\n");
    EXPECT_FALSE(badNetwork.options);
    EXPECT_EQ(badNetwork.message, QStringLiteral("--trusted-proxies: 10.0.0.0/33 is no IP address or network"));
}

TEST(ServerOptions, UnderSystemdTheDataFolderIsTheUnitsStateDirectory)
{
    QTemporaryDir dir;
    const QString state = dir.filePath(QStringLiteral("state"));
    qputenv("STATE_DIRECTORY", (state + QStringLiteral(":/var/lib/other")).toUtf8());
    QString message;
    bool failed = false;
    const std::optional<ServerOptions> options = ParseServerOptions({QStringLiteral("brickwall-server")}, &message, &failed);
    const std::optional<ServerOptions> given = ParseServerOptions(
        {QStringLiteral("brickwall-server"), QStringLiteral("--data-dir"), dir.path()}, &message, &failed);
    const std::optional<ServerOptions> keepNothing = ParseServerOptions(
        {QStringLiteral("brickwall-server"), QStringLiteral("--keep-days"), QStringLiteral("0")}, &message, &failed);
    qunsetenv("STATE_DIRECTORY");
    ASSERT_TRUE(options && given);
    EXPECT_EQ(options->database, state + QStringLiteral("/results.sqlite"));
    EXPECT_EQ(given->database, dir.filePath(QStringLiteral("results.sqlite")));
    EXPECT_FALSE(keepNothing);
    EXPECT_EQ(message, QStringLiteral("--keep-days takes 1 to 36500"));
}

} // namespace
