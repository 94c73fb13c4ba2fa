// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "teacherfixtures.h"

#include "server/schoollink.h"
#include "server/schooltoken.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Runs each test on SQLite and on PostgreSQL; Open returns null when PostgreSQL has no test
// cluster.
class SchoolLinkTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        database_ = TeacherDatabase::Open(GetParam());
        if (!database_)
            GTEST_SKIP() << "no PostgreSQL test cluster (run through ctest)";
    }
    TeacherStore& Store() { return *database_->teachers; }
    // Runs the school-link command with a fixed base URL and test clock, returning its exit code
    // and writing what it prints into output.
    int Run(SchoolLinkRequest::Action action, const QString& school, QString* output)
    {
        return RunSchoolLink(Store(), {action, school, QStringLiteral("https://results.example.org/")}, TestNow(), output);
    }
    std::unique_ptr<TeacherDatabase> database_;
};

TEST_P(SchoolLinkTest, ALinkOpensItsSchoolAndOnlyTheTokensHashIsKept)
{
    QString output;
    ASSERT_EQ(Run(SchoolLinkRequest::Action::Make, kTestSchool, &output), 0);
    // A made link is the base URL, school/ and 43 base64url characters, followed by a newline.
    static const QRegularExpression link(QStringLiteral("^https://results\\.example\\.org/school/([A-Za-z0-9_-]{43})\n$"));
    const QRegularExpressionMatch made = link.match(output);
    ASSERT_TRUE(made.hasMatch()) << output.toStdString();
    const QByteArray token = made.captured(1).toLatin1();
    // 43 unpadded base64url characters decode to 32 bytes.
    EXPECT_EQ(QByteArray::fromBase64(token, QByteArray::Base64UrlEncoding).size(), 32) << "256 random bits";

    // The store finds the school by the token's hash, not by the token.
    EXPECT_EQ(Store().SchoolOfToken(SchoolTokenHash(token)), kTestSchool);
    EXPECT_FALSE(Store().SchoolOfToken(token)) << "the token itself must not be what is stored";
    EXPECT_NE(MakeSchoolLink(Store(), kTestSchool), token) << "every link gets its own token";

    // Near and far misses alike open nothing.
    QByteArray nearMiss = token;
    // Changes only the last character.
    nearMiss[42] = nearMiss[42] == 'A' ? 'B' : 'A';
    for (const QByteArray& wrong : {nearMiss, token.left(42), token + 'A', QByteArray("x")})
        EXPECT_FALSE(Store().SchoolOfToken(SchoolTokenHash(wrong))) << wrong.constData();

    // For SQLite, the raw bytes of the database and its write-ahead log are searched: the hash
    // must be there and the token nowhere.
    if (GetParam() == std::string("sqlite")) {
        QByteArray files;
        for (const char* suffix : {"", "-wal"}) {
            QFile file(database_->address + QLatin1String(suffix));
            if (file.open(QIODevice::ReadOnly))
                files += file.readAll();
        }
        EXPECT_TRUE(files.contains(SchoolTokenHash(token)));
        EXPECT_FALSE(files.contains(token));
    }
}

TEST_P(SchoolLinkTest, RevokingEndsEveryLinkOfThatSchoolAndTheListNeverShowsAToken)
{
    const QString other = QStringLiteral("Gymnázium Třebíč");
    const QByteArray first = MakeSchoolLink(Store(), kTestSchool);
    const QByteArray second = MakeSchoolLink(Store(), kTestSchool);
    const QByteArray kept = MakeSchoolLink(Store(), other);

    QString output;
    EXPECT_EQ(Run(SchoolLinkRequest::Action::Revoke, kTestSchool, &output), 0);
    // Both links of the school end while the other school's link stays; a second revoke exits 1.
    EXPECT_EQ(output, QStringLiteral("ended 2 link(s) of ZŠ Úvoz Brno\n"));
    EXPECT_FALSE(Store().SchoolOfToken(SchoolTokenHash(first)));
    EXPECT_FALSE(Store().SchoolOfToken(SchoolTokenHash(second)));
    EXPECT_EQ(Store().SchoolOfToken(SchoolTokenHash(kept)), other);
    EXPECT_EQ(Run(SchoolLinkRequest::Action::Revoke, kTestSchool, &output), 1) << "nothing left to end";

    // The list shows each link's creation time, its school and, once revoked, when it ended, but
    // never a token. Every time shown is the test clock's.
    ASSERT_EQ(Run(SchoolLinkRequest::Action::List, {}, &output), 0);
    EXPECT_EQ(output, QStringLiteral("2026-12-10 12:00  ZŠ Úvoz Brno  (ended 2026-12-10 12:00)\n"
                                     "2026-12-10 12:00  ZŠ Úvoz Brno  (ended 2026-12-10 12:00)\n"
                                     "2026-12-10 12:00  Gymnázium Třebíč\n"));
}

INSTANTIATE_TEST_SUITE_P(Databases, SchoolLinkTest, testing::Values("sqlite", "postgresql"));

TEST(SchoolToken, IsHashedWithSha256)
{
    // SchoolTokenHash gives the SHA-256 digest as lowercase hex.
    EXPECT_EQ(SchoolTokenHash("abc"), QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

TEST(SchoolToken, TheRequestLogShowsPathsWithTheTokenReplaced)
{
    // LoggedPath replaces the segment after /school/ with [token], even an empty one, and keeps
    // the rest. /schools lacks the slash and passes unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"/school/Secret_Token-1", "/school/[token]"},
        {"/school/Secret_Token-1/", "/school/[token]/"},
        {"/school/Secret_Token-1/pupil", "/school/[token]/pupil"},
        {"/school/", "/school/[token]"},
        {"/match/Z1", "/match/Z1"},
        {"/schools", "/schools"},
    };
    for (const auto& [path, logged] : cases)
        EXPECT_EQ(LoggedPath(path), logged) << path;
}

} // namespace
