// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "teacherfixtures.h"

#include "server/httpserver.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A second school; its pupils, one of them named "=1+1", must never show on the first school's
// pages, and the CSV test reaches them through a link of their own.
const QString kOtherSchool = QStringLiteral("ZŠ Jiná");

// Percent-encodes the text as UTF-8, so a surname with diacritics such as "Nováková" can stand in
// a query string.
std::string Encoded(const QString& text)
{
    return QUrl::toPercentEncoding(text).toStdString();
}

// A server with the teachers' pages over a school of three pupils and one pupil of another
// school; today is 10 December 2026.
class TeacherPagesTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // Runs once for each database kind in the suite's parameter; Open gives null when the
        // PostgreSQL cluster is not there, and the skip then ends the test before its body.
        database_ = TeacherDatabase::Open(GetParam());
        if (!database_)
            GTEST_SKIP() << "no PostgreSQL test cluster (run through ctest)";
        // Anna Nováková plays three times (100, 300, 250), Cecílie Adamcová twice and Bořek Černý
        // once; the two players of kOtherSchool give the pages something to leave out.
        const QString anna = QStringLiteral("Anna"), novakova = QStringLiteral("Nováková");
        // Stored out of order, as results arrive from many PCs.
        database_->results->StoreBatch({
            Played(anna, novakova, 2012, 250, 4, "2026-12-08 10:00"),
            Played(QStringLiteral("Cecílie"), QStringLiteral("Adamcová"), 2011, 200, 2, "2026-10-02 10:00"),
            Played(anna, novakova, 2012, 100, 3, "2026-11-01 10:00"),
            Played(QStringLiteral("Bořek"), QStringLiteral("Černý"), 2012, 500, 1, "2026-12-09 10:00"),
            Played(anna, novakova, 2012, 300, 4, "2026-12-01 10:00"),
            Played(QStringLiteral("Cecílie"), QStringLiteral("Adamcová"), 2011, 400, 2, "2026-10-01 10:00"),
            Played(QStringLiteral("Dan"), QStringLiteral("Zelený"), 2012, 900, 9, "2026-12-09 10:00", kOtherSchool),
            Played(QStringLiteral("=1+1"), QStringLiteral("Zelený"), 2012, 900, 9, "2026-12-09 10:00", kOtherSchool),
        });
        token_ = MakeSchoolLink(*database_->teachers, kTestSchool).toStdString();
        ServerConfig config;
        config.listen = QStringLiteral("127.0.0.1:0");
        config.accessLog = false;
        // The server is handed TestNow as its clock and the teacher store that answers the school
        // paths.
        server_ = std::make_unique<HttpServer>(*database_->results, config, &TestNow, database_->teachers.get());
        QString error;
        ASSERT_TRUE(server_->Start(&error)) << error.toStdString();
        base_ = "http://127.0.0.1:" + std::to_string(server_->Port());
    }
    HttpReply Get(const std::string& path) { return HttpRequest("GET", base_ + path); }
    std::string School() const { return "/school/" + token_; }

    std::unique_ptr<TeacherDatabase> database_;
    std::string token_;
    // Declared after database_, so it is destroyed first and never outlives the stores it was
    // given.
    std::unique_ptr<HttpServer> server_;
    std::string base_;
};

// The surnames in the order the table lists them.
std::string Order(const std::string& body)
{
    // Holds the offset of each surname found, so sorting the pairs orders the surnames as they
    // appear in the body.
    std::vector<std::pair<size_t, std::string>> found;
    const size_t table = body.find("<tbody>");
    // Zelený belongs to the other school; listing it here makes any leak show up in the order.
    for (const char* surname : {"Adamcová", "Černý", "Nováková", "Zelený"}) {
        // Only the first occurrence after "<tbody>" counts, so text above the table cannot set the
        // order; without a tbody, table is npos and nothing is taken.
        const size_t at = body.find(surname, table);
        if (table != std::string::npos && at != std::string::npos)
            found.emplace_back(at, surname);
    }
    std::sort(found.begin(), found.end());
    std::string order;
    for (const auto& [at, surname] : found)
        order += (order.empty() ? "" : ",") + surname;
    return order;
}

TEST_P(TeacherPagesTest, TheSchoolPageListsItsOwnPupilsWithFullNamesSortedByEveryColumn)
{
    const HttpReply page = Get(School() + "?lang=CZ");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("Anna Nováková"), std::string::npos);
    // Games, best, last, level and date of the last game of Cecílie Adamcová.
    EXPECT_NE(page.body.find("<td class=\"n\">2</td><td class=\"n wide\">400</td><td class=\"n wide\">200</td><td class=\"n wide\">2</td><td class=\"date\">2. 10. 2026</td>"),
        std::string::npos);
    // Sorting comes from the query string on the server, and the page carries no script.
    EXPECT_EQ(page.body.find("<script"), std::string::npos);

    // Numeric columns run high to low unless desc=0: best gives Černý 500, Adamcová 400, Nováková
    // 300; last gives 500, 250, 200; games 1, 2, 3 reversed; date with desc=0 runs 2 Oct, 8 Dec, 9
    // Dec. born=2012 leaves out Adamcová, born 2011.
    const std::pair<const char*, const char*> sorts[] = {
        {"", "Adamcová,Černý,Nováková"}, // by surname in the language's own order: Č after C
        {"?sort=name&desc=1", "Nováková,Černý,Adamcová"},
        {"?sort=born", "Černý,Nováková,Adamcová"},
        {"?sort=games", "Nováková,Adamcová,Černý"},
        {"?sort=best", "Černý,Adamcová,Nováková"},
        {"?sort=best&desc=0", "Nováková,Adamcová,Černý"},
        {"?sort=last", "Černý,Nováková,Adamcová"},
        {"?sort=level", "Nováková,Adamcová,Černý"},
        {"?sort=date&desc=0", "Adamcová,Nováková,Černý"},
        {"?born=2012", "Černý,Nováková"},
        {"?born=2012&sort=best&desc=0", "Nováková,Černý"},
    };
    for (const auto& [query, order] : sorts) {
        const HttpReply sorted = Get(School() + query + (*query ? "&" : "?") + "lang=CZ");
        EXPECT_EQ(Order(sorted.body), order) << query;
    }
}

TEST_P(TeacherPagesTest, AWrongOrRevokedTokenIsAnsweredLikeAnUnknownPage)
{
    std::string nearMiss = token_;
    // Changes the last character to one it surely is not, so the token is wrong by exactly one
    // character.
    nearMiss.back() = nearMiss.back() == 'A' ? 'B' : 'A';
    // Each of these, from a token wrong by one character to a pupil with no games, must get the
    // very same 404 body, so the reply tells nothing about how close a guess came.
    for (const std::string& path : {"/school/" + nearMiss, "/school/" + token_.substr(0, 20), std::string("/school/"),
             std::string("/school//pupil"), School() + "/nothing", School() + "/pupil?name=Nobody&surname=X&born=2012"}) {
        const HttpReply reply = Get(path);
        EXPECT_EQ(reply.status, 404) << path;
        EXPECT_EQ(reply.body, "not found\n") << path;
    }
    // The link works before it is revoked, so the 404 after it comes from RevokeLinks alone.
    ASSERT_EQ(Get(School()).status, 200);
    database_->teachers->RevokeLinks(kTestSchool, TestNow());
    EXPECT_EQ(Get(School()).status, 404);
    EXPECT_EQ(Get(School() + "/games.csv").status, 404);
}

TEST_P(TeacherPagesTest, APupilsPageShowsEveryGameThePlotAndBothChanges)
{
    const std::string pupil = School() + "/pupil?name=Anna&surname=" + Encoded(QStringLiteral("Nováková")) + "&born=2012";
    const HttpReply czech = Get(pupil + "&lang=CZ");
    ASSERT_EQ(czech.status, 200);
    // Anna's games are 100 on 1 Nov, 300 on 1 Dec and 250 on 8 Dec: from the first, 100 to 250 is
    // +150 over 3 games; in the 28 days before 10 Dec only 300 and 250 count, so 250 − 300 = −50
    // over 2.
    for (const char* expected : {"Změna od první hry (1. 11. 2026)", "+150</span> (z 100 na 250, 3 her)", // since 1 November
             "\u2212" "50</span> (z 300 na 250, 2 her)",                                                  // since 13 November
             "<svg", "obtížnost 3", "obtížnost 4", ">Datum</text>", "8. 12. 2026 10:00"}) {
        EXPECT_NE(czech.body.find(expected), std::string::npos) << expected;
    }
    EXPECT_EQ(czech.body.find("Černý"), std::string::npos) << "one pupil's games only";

    const HttpReply english = Get(pupil + "&lang=EN");
    for (const char* expected : {"Change since the first game (1 Nov 2026)", ">Date</text>", "level 4", "8 Dec 2026 10:00"})
        EXPECT_NE(english.body.find(expected), std::string::npos) << expected;
}

TEST_P(TeacherPagesTest, TheClassPlotHasABarForEachWeekInWhichTheSelectedPupilsPlayed)
{
    // born=2012 selects Anna and Bořek; Dan, also born 2012, is of the other school and stays out.
    const HttpReply page = Get(School() + "/class?born=2012&lang=EN");
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("Year of birth: 2012"), std::string::npos);
    EXPECT_NE(page.body.find(">Week of</text>"), std::string::npos);
    // Weeks of 26 October, 30 November and 7 December, and the legend's sample bar.
    size_t bars = 0;
    // Counts every "<rect" in the body: Anna's 1 Nov game, a Sunday, falls in the week of 26 Oct,
    // her 1 Dec game in the week of 30 Nov, and her 8 Dec and Bořek's 9 Dec games share the week
    // of 7 Dec.
    for (size_t at = page.body.find("<rect"); at != std::string::npos; at = page.body.find("<rect", at + 1))
        ++bars;
    EXPECT_EQ(bars, 4u);
    EXPECT_EQ(page.body.find("<script"), std::string::npos);
}

TEST_P(TeacherPagesTest, TheCsvHoldsEveryGameOfTheSchoolOnly)
{
    const HttpReply csv = Get(School() + "/games.csv?lang=EN");
    ASSERT_EQ(csv.status, 200);
    EXPECT_EQ(csv.contentType, "text/csv; charset=utf-8");
    // rfind at position 0 is a starts-with test: the body must open with the UTF-8 byte order mark
    // and then the header row.
    EXPECT_EQ(csv.body.rfind("\xEF\xBB\xBF" "First name,Surname,Year of birth,Date,Level,Score,Language,Competition\r\n", 0), 0u);
    // The English CSV separates with commas and writes the date with seconds; the Competition
    // field is empty for a game of no match.
    EXPECT_NE(csv.body.find("Anna,Nováková,2012,2026-12-08 10:00:00,4,250,CZ,\r\n"), std::string::npos);
    // Seven line ends: the header and the school's six games (Anna 3, Cecílie 2, Bořek 1).
    EXPECT_EQ(std::count(csv.body.begin(), csv.body.end(), '\n'), 7);
    EXPECT_EQ(csv.body.find("Zelený"), std::string::npos);

    // The other school's CSV: a name that a spreadsheet would take for a formula stays text.
    const std::string other = "/school/" + MakeSchoolLink(*database_->teachers, kOtherSchool).toStdString();
    // The Czech CSV separates with semicolons, and the name "=1+1" is written with a leading
    // apostrophe.
    EXPECT_NE(Get(other + "/games.csv?lang=CZ").body.find("\r\n'=1+1;Zelený;2012;"), std::string::npos);
}

TEST_P(TeacherPagesTest, ACompetitionPageReloadsItselfAndCountsEveryResultItHolds)
{
    std::vector<Submission> results;
    for (int i = 0; i < 102; ++i)
        results.push_back(Played(QStringLiteral("Žák%1").arg(i), QStringLiteral("Soutěžní"), 2012, 100 + i, 5, "2026-12-10 09:00", kTestSchool, QStringLiteral("Z1")));
    database_->results->StoreBatch(results);
    const HttpReply before = Get("/match/Z1?lang=EN");
    ASSERT_EQ(before.status, 200);
    // The refresh every 10 seconds keeps the page current while a competition runs.
    EXPECT_NE(before.body.find("<meta http-equiv=\"refresh\" content=\"10\">"), std::string::npos);
    EXPECT_NE(before.body.find("Results: 102"), std::string::npos) << "all of them, not the 100 the table shows";

    // A result stored after the first view must show on the next request, so the count is read
    // anew each time.
    database_->results->StoreBatch({Played(QStringLiteral("Pozdní"), QStringLiteral("Soutěžní"), 2012, 1, 5, "2026-12-10 09:30", kTestSchool, QStringLiteral("Z1"))});
    EXPECT_NE(Get("/match/Z1?lang=EN").body.find("Results: 103"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Databases, TeacherPagesTest, testing::Values("sqlite", "postgresql"));

} // namespace
