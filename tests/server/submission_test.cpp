// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "servedarguments.h"
#include "serverfixtures.h"

#include "results/resultcoding.h"
#include "server/submission.h"

#include <gtest/gtest.h>

namespace {

// Tests the check of a submitted result from its raw query: the query is first split and decoded
// as the HTTP library serves it, then CheckSubmission judges it against the oldest accepted
// program version, kOldest, and TestNow. Each test compares the outcome Accepted, TooOld or
// Rejected, the exact reason text or the cleaned Submission. SentResult supplies a good default
// that tests change field by field, so each case differs from an accepted one in one way. The last
// tests cover the query splitting and the ordering of ProgramVersion.
const ProgramVersion kOldest{1, 6};

// The check of a query as the server makes it, from what its HTTP library hands over.
SubmissionCheck CheckQuery(const std::string& query)
{
    // A query the library refuses is marked as a test failure but is still checked with empty
    // values, so the test goes on.
    const std::optional<QueryValues> values = ArgumentsAsServed(query);
    EXPECT_TRUE(values) << "the HTTP library refused " << query;
    return CheckSubmission(values.value_or(QueryValues()), kOldest, TestNow());
}

SubmissionCheck Check(const SentResult& sent)
{
    return CheckQuery(sent.Query());
}

TEST(Submission, AcceptsAGoodResultWithTrimmedTextsAndItsDate)
{
    // Spaces around the name are trimmed; fields not set here come from SentResult's defaults,
    // which give the year, score and difficulty expected below.
    SentResult sent;
    sent.name = QStringLiteral("  Žofie ");
    sent.surname = QStringLiteral("Ďáblík");
    sent.school = QStringLiteral("Szkoła Łódź");
    sent.match = QStringLiteral("true");
    sent.matchId = QStringLiteral("Jaro 2026 & co");
    sent.gameDate = QStringLiteral("11.12.2026 9:05:07"); // less than a day ahead of now
    const SubmissionCheck check = Check(sent);
    ASSERT_EQ(check.outcome, SubmissionCheck::Outcome::Accepted) << check.reason.toStdString();
    const Submission& s = check.submission;
    EXPECT_EQ(s.name, QStringLiteral("Žofie"));
    EXPECT_EQ(s.surname, QStringLiteral("Ďáblík"));
    EXPECT_EQ(s.school, QStringLiteral("Szkoła Łódź"));
    EXPECT_EQ(s.bornYear, 2012);
    EXPECT_EQ(s.score, 1234);
    EXPECT_EQ(s.difficulty, 15);
    EXPECT_EQ(s.gameDate, QDateTime(QDate(2026, 12, 11), QTime(9, 5, 7)));
    EXPECT_EQ(s.language, QStringLiteral("CZ"));
    EXPECT_TRUE(s.match);
    EXPECT_EQ(s.matchId, QStringLiteral("Jaro 2026 & co"));
    EXPECT_EQ(s.version, QStringLiteral("1.6"));
}

TEST(Submission, TakesTheBoundsOfEveryNumber)
{
    // The lowest and the highest accepted value of each number, sent together in two results; one
    // beyond each bound is rejected in a later test.
    for (const auto& [born, score, difficulty] : {std::tuple{"1910", "0", "1"}, std::tuple{"2026", "32767", "60"}}) {
        SentResult sent;
        sent.bornYear = QString::fromLatin1(born);
        sent.score = QString::fromLatin1(score);
        sent.difficulty = QString::fromLatin1(difficulty);
        EXPECT_EQ(Check(sent).outcome, SubmissionCheck::Outcome::Accepted) << born << " " << score << " " << difficulty;
    }
    // The game date from the first day of 2000 to the last second of tomorrow; born in the
    // game's own year; a competition name of 50 characters.
    for (const auto& [date, born] : {std::pair{"1.1.2000 0:00:01", "2000"}, std::pair{"11.12.2026 23:59:59", "2026"}}) {
        SentResult sent;
        sent.gameDate = QString::fromLatin1(date);
        sent.bornYear = QString::fromLatin1(born);
        sent.matchId = QString(50, u'm');
        const SubmissionCheck check = Check(sent);
        EXPECT_EQ(check.outcome, SubmissionCheck::Outcome::Accepted) << date << ": " << check.reason.toStdString();
    }
}

TEST(Submission, AnOlderProgramIsToldToUpdateWhateverElseItSent)
{
    // The version is judged before anything else: even with a negative score, 1.5 and 0.9 get
    // TooOld rather than Rejected.
    for (const char* version : {"1.5", "0.9"}) {
        SentResult sent;
        sent.version = QString::fromLatin1(version);
        sent.score = QStringLiteral("-5");
        EXPECT_EQ(Check(sent).outcome, SubmissionCheck::Outcome::TooOld) << version;
    }
    SentResult newer;
    // A version above kOldest is accepted, including a higher major number.
    newer.version = QStringLiteral("2.0");
    EXPECT_EQ(Check(newer).outcome, SubmissionCheck::Outcome::Accepted);
}

// One rejection case: a label for the failure message, the change made to a good SentResult and
// the exact reason expected.
struct BadCase {
    const char* what;
    std::function<void(SentResult&)> change;
    const char* reason;
};

TEST(Submission, RejectsEachBadValueWithItsReason)
{
    // 51 characters, one over the 50 allowed for surname and MatchId.
    const QString fiftyOne(51, u'a');
    const std::vector<BadCase> cases = {
        {"empty name", [](SentResult& s) { s.name = QStringLiteral("   "); }, "first name must be 1 to 50 characters"},
        {"long surname", [&](SentResult& s) { s.surname = fiftyOne; }, "surname must be 1 to 50 characters"},
        {"control in school", [](SentResult& s) { s.school = QStringLiteral("ZŠ\tBrno"); }, "school holds a control character"},
        {"born too early", [](SentResult& s) { s.bornYear = QStringLiteral("1909"); }, "year of birth must be a whole number from 1910 to 2026"},
        {"born in future", [](SentResult& s) { s.bornYear = QStringLiteral("2027"); }, "year of birth must be a whole number from 1910 to 2026"},
        {"born not a number", [](SentResult& s) { s.bornYear = QStringLiteral("20x2"); }, "year of birth must be a whole number from 1910 to 2026"},
        {"negative score", [](SentResult& s) { s.score = QStringLiteral("-1"); }, "score must be a whole number from 0 to 32767"},
        {"score too high", [](SentResult& s) { s.score = QStringLiteral("32768"); }, "score must be a whole number from 0 to 32767"},
        {"difficulty 0", [](SentResult& s) { s.difficulty = QStringLiteral("0"); }, "difficulty must be a whole number from 1 to 60"},
        {"difficulty 61", [](SentResult& s) { s.difficulty = QStringLiteral("61"); }, "difficulty must be a whole number from 1 to 60"},
        {"no such day", [](SentResult& s) { s.gameDate = QStringLiteral("31.11.2026 10:00:00"); }, "game date must be a real date as day.month.year hours:minutes:seconds"},
        {"after tomorrow", [](SentResult& s) { s.gameDate = QStringLiteral("12.12.2026 0:00:01"); }, "game date must lie between 1.1.2000 and tomorrow"},
        {"before 2000", [](SentResult& s) { s.gameDate = QStringLiteral("31.12.1999 23:59:59"); }, "game date must lie between 1.1.2000 and tomorrow"},
        {"born after the game", [](SentResult& s) { s.gameDate = QStringLiteral("4.12.2025 20:15:33"); s.bornYear = QStringLiteral("2026"); }, "year of birth lies after the game's date"},
        {"long match id", [&](SentResult& s) { s.matchId = fiftyOne; }, "MatchId must be at most 50 characters"},
        // Characters that reorder or hide the text around them on a list.
        {"right-to-left override", [](SentResult& s) { s.matchId = QStringLiteral("Jaro\u202E6202"); }, "MatchId holds a control character"},
        {"isolate", [](SentResult& s) { s.matchId = QStringLiteral("\u2066Jaro\u2069"); }, "MatchId holds a control character"},
        {"zero-width space", [](SentResult& s) { s.matchId = QStringLiteral("Ja\u200Bro"); }, "MatchId holds a control character"},
        {"line separator", [](SentResult& s) { s.matchId = QStringLiteral("Ja\u2028ro"); }, "MatchId holds a control character"},
        {"version text", [](SentResult& s) { s.version = QStringLiteral("one"); }, "program version must be major.minor"},
        {"language", [](SentResult& s) { s.lang = QStringLiteral("cz"); }, "Lang must be one of CZ, DE, PL, SK, EN"},
        {"match flag", [](SentResult& s) { s.match = QStringLiteral("yes"); }, "Match must be true or false"},
    };
    // Each case starts from a fresh SentResult, so only its own change can cause the rejection.
    for (const BadCase& c : cases) {
        SentResult sent;
        c.change(sent);
        const SubmissionCheck check = Check(sent);
        EXPECT_EQ(check.outcome, SubmissionCheck::Outcome::Rejected) << c.what;
        EXPECT_EQ(check.reason.toStdString(), c.reason) << c.what;
    }
}

TEST(Submission, RejectsQueriesThatDoNotFit)
{
    const std::string good = SentResult().Query();
    // Replaces the first occurrence of from in the good query; from must occur in it.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string q = good;
        q.replace(q.find(from), from.size(), to);
        return q;
    };
    // Takes what follows the leading Result= (seven characters) up to the first &, so Result must
    // be the good query's first parameter.
    const std::string resultValue = good.substr(7, good.find('&') - 7);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GameID=1&Lang=CZ", "Result is missing"},
        {replace("GameID=1", "GameID=2"), "GameID must be 1"},
        {replace("Time=20%3A15%3A33", "Time=20%3A15%3A34"), "Date and Time must equal the game date in Result"},
        {replace("Date=4.12.2026", "Date=5.12.2026"), "Date and Time must equal the game date in Result"},
        {replace("&Time=20%3A15%3A33", ""), "Date and Time must equal the game date in Result"},
        {replace("MatchId=", "MatchId=a%07b"), "MatchId holds a control character"},
        // Never stored as the part before the NUL or with a replacement character.
        {replace("MatchId=", "MatchId=Jaro%00x"), "MatchId holds a NUL character"},
        {replace("Lang=CZ", "Lang=CZ%00"), "Lang holds a NUL character"},
        {replace("MatchId=", "MatchId=%C3%28"), "MatchId is not valid UTF-8"},
        {replace("MatchId=", "MatchId=%ED%A0%80"), "MatchId is not valid UTF-8"}, // a lone surrogate
        // The coded value itself.
        {"Result=" + resultValue.substr(0, resultValue.size() - 3) + "&GameID=1", "Result must hold exactly eight fields, each ended by |"},
        {"Result=12%7C%7C%7C%7C%7C%7C%7C%7C&GameID=1", "Result field 1 is not a run of three-digit groups"},
        {"Result=%7C1234%7C%7C%7C%7C%7C%7C%7C&GameID=1", "Result field 2 is not a run of three-digit groups"},
        {"Result=%7C%7C12a%7C%7C%7C%7C%7C%7C&GameID=1", "Result field 3 holds a character that is not a digit"},
        {"Result=256%7C%7C%7C%7C%7C%7C%7C%7C&GameID=1", "Result field 1 holds a group above 255"},
    };
    // Checked from the raw query because several cases hang on percent escapes the library
    // decodes: %00 to a NUL, %C3%28 to an invalid UTF-8 sequence and %7C to the | that ends each
    // Result field.
    for (const auto& [query, reason] : cases) {
        const SubmissionCheck check = CheckQuery(query);
        EXPECT_EQ(check.outcome, SubmissionCheck::Outcome::Rejected) << query;
        EXPECT_EQ(check.reason.toStdString(), reason) << query;
    }
}

TEST(Submission, QueryStringIsSplitAndPercentDecodedFirstValueWinning)
{
    // a repeats and keeps its first value; b with nothing after = and c with no = are both empty;
    // d splits at the first = only; %41 decodes as a name while the bad escape %zz stays as
    // written; + becomes a space and %2B a plus.
    const QueryValues values = ArgumentsAsServed("a=1%7C2&b=&c&a=second&d=x=y&%41=%zz&e=a+b%2Bc").value_or(QueryValues());
    EXPECT_EQ(values.at("a"), "1|2");
    EXPECT_EQ(values.at("b"), "");
    EXPECT_EQ(values.at("c"), "");
    EXPECT_EQ(values.at("d"), "x=y");
    EXPECT_EQ(values.at("A"), "%zz");
    EXPECT_EQ(values.at("e"), "a b+c");
}

TEST(Submission, VersionsCompareNumberByNumber)
{
    // 1.6 sorts below 1.10, so each part compares as a number rather than as text, and Text drops
    // leading zeros.
    EXPECT_LT(*ProgramVersion::Parse(u"1.6"), *ProgramVersion::Parse(u"1.10"));
    EXPECT_LT(*ProgramVersion::Parse(u"1.9"), *ProgramVersion::Parse(u"2.0"));
    EXPECT_EQ(ProgramVersion::Parse(u"1.06")->Text(), QStringLiteral("1.6"));
    // Only two non-negative whole numbers joined by one dot are accepted.
    for (const char16_t* bad : {u"1", u"1.", u".6", u"1.6.1", u"a.b", u"-1.6"})
        EXPECT_FALSE(ProgramVersion::Parse(bad)) << QString::fromUtf16(bad).toStdString();
}

} // namespace
