// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/svgplot.h"
#include "server/weeklystats.h"

#include <gtest/gtest.h>

namespace {

// Every game has the surname Dvořák, so pupils differ by first name and year of birth only; the
// date is read as "yyyy-MM-dd HH:mm" and the level defaults to 5.
StoredResult Game(const char* name, int born, int score, const char* date, int level = 5)
{
    StoredResult game;
    game.name = QString::fromUtf8(name);
    game.surname = QStringLiteral("Dvořák");
    game.bornYear = born;
    game.score = score;
    game.difficulty = level;
    game.gameDate = QDateTime::fromString(QString::fromLatin1(date), QStringLiteral("yyyy-MM-dd HH:mm"));
    return game;
}

QDate Day(const char* date)
{
    return QDate::fromString(QString::fromLatin1(date), Qt::ISODate);
}

TEST(WeeklyStats, QuartilesInterpolateBetweenTheSortedValuesAsSpreadsheetsDo)
{
    struct Case {
        std::vector<double> values;
        double lower, median, upper;
    };
    // Worked by hand: the value at p * (n - 1), between two neighbours in proportion.
    const Case cases[] = {
        {{5}, 5, 5, 5},
        {{1, 2}, 1.25, 1.5, 1.75},
        {{1, 2, 3, 4}, 1.75, 2.5, 3.25},
        {{10, 20, 30, 40, 50}, 20, 30, 40},
        {{40, 10, 30, 20}, 17.5, 25, 32.5},
        {{7, 7, 7, 100}, 7, 7, 30.25},
        {{1, 3, 5, 7, 9, 11}, 3.5, 6, 8.5},
    };
    // Example: {1, 2, 3, 4} puts the lower quartile at 0.25 × 3 = 0.75, a quarter of the way from
    // 1 to 2, so 1.75; {7, 7, 7, 100} puts the upper at 2.25, so 7 + 0.25 × 93 = 30.25. The
    // unsorted {40, 10, 30, 20} shows that QuartilesOf sorts first.
    for (const Case& c : cases) {
        const std::optional<Quartiles> q = QuartilesOf(c.values);
        ASSERT_TRUE(q);
        EXPECT_DOUBLE_EQ(q->lower, c.lower) << testing::PrintToString(c.values);
        EXPECT_DOUBLE_EQ(q->median, c.median) << testing::PrintToString(c.values);
        EXPECT_DOUBLE_EQ(q->upper, c.upper) << testing::PrintToString(c.values);
    }
    // No values give no quartiles.
    EXPECT_FALSE(QuartilesOf({}));
}

TEST(WeeklyStats, WeeksRunFromMondayToSunday)
{
    EXPECT_EQ(WeekStart(Day("2026-12-07")), Day("2026-12-07")); // a Monday
    EXPECT_EQ(WeekStart(Day("2026-12-13")), Day("2026-12-07")); // the Sunday after it
    EXPECT_EQ(WeekStart(Day("2027-01-01")), Day("2026-12-28")); // across a year's end
}

TEST(WeeklyStats, EachPupilCountsOnceAWeekWithTheirBestScore)
{
    const std::vector<StoredResult> games = {
        Game("Anna", 2012, 999, "2026-11-02 10:00"), // before the first week: left out
        Game("Anna", 2012, 100, "2026-11-30 08:00"),
        Game("Anna", 2012, 300, "2026-12-06 23:30"), // Sunday: still the week of 30 November
        Game("Anna", 2012, 50, "2026-12-07 00:10"),
        Game("Anna", 2013, 500, "2026-12-08 10:00"), // another Anna, born a year later
        Game("Bob", 2012, 200, "2026-12-01 10:00"),
        Game("Bob", 2012, 250, "2026-12-07 10:00"),
        Game("Cyril", 2012, 400, "2026-12-08 10:00"),
        Game("Cyril", 2012, 100, "2026-12-09 10:00"),
        Game("Cyril", 2012, 999, "2026-12-14 10:00"), // after the last week: left out
    };
    // 18 Nov falls in the week of 16 Nov, so the range holds the weeks of 16, 23 and 30 Nov and 7
    // Dec; weeks nobody played in stay, with no pupils and no scores.
    const std::vector<ClassWeek> weeks = ClassWeeks(games, Day("2026-11-18"), Day("2026-12-10"));
    ASSERT_EQ(weeks.size(), 4u);
    EXPECT_EQ(weeks[0].monday, Day("2026-11-16"));
    EXPECT_EQ(weeks[0].pupils, 0);
    EXPECT_FALSE(weeks[0].scores);
    EXPECT_EQ(weeks[1].pupils, 0);

    EXPECT_EQ(weeks[2].monday, Day("2026-11-30"));
    EXPECT_EQ(weeks[2].pupils, 2); // Anna's best 300, Bob's 200
    EXPECT_DOUBLE_EQ(weeks[2].scores->lower, 225);
    EXPECT_DOUBLE_EQ(weeks[2].scores->median, 250);
    EXPECT_DOUBLE_EQ(weeks[2].scores->upper, 275);

    EXPECT_EQ(weeks[3].pupils, 4); // 50, 500, 250, 400
    // Sorted best scores 50, 250, 400, 500: the lower quartile at 0.75 is 50 + 0.75 × 200 = 200,
    // the median at 1.5 is 325, the upper at 2.25 is 400 + 0.25 × 100 = 425.
    EXPECT_DOUBLE_EQ(weeks[3].scores->lower, 200);
    EXPECT_DOUBLE_EQ(weeks[3].scores->median, 325);
    EXPECT_DOUBLE_EQ(weeks[3].scores->upper, 425);
}

TEST(WeeklyStats, PupilSummaryTakesTheLastGameByDateAndTheBestOfEachTrendWeek)
{
    // In the order a database may give them: the pupils' games mixed.
    std::vector<StoredResult> games = {
        Game("Anna", 2012, 280, "2026-12-03 10:00", 4),
        Game("Bob", 2012, 70, "2026-12-09 10:00", 2),
        Game("Anna", 2012, 50, "2026-12-08 10:00", 6),
        Game("Anna", 2012, 100, "2026-11-10 10:00", 3),
        Game("Anna", 2012, 300, "2026-12-01 10:00", 4),
    };
    // SummarisePupils is given the games sorted by pupil and date, unlike the mixed order above.
    SortByPupilAndDate(games);
    // Three trend weeks, ending with the week of 10 Dec.
    const std::vector<PupilSummary> pupils = SummarisePupils(games, Day("2026-12-10"), 3);
    ASSERT_EQ(pupils.size(), 2u);
    const PupilSummary& anna = pupils[0];
    EXPECT_EQ(anna.games, 4);
    // The best counts every game, including the one of 10 November that no trend week holds; the
    // last is the 8 December game though it was listed third.
    EXPECT_EQ(anna.bestScore, 300);
    EXPECT_EQ(anna.lastScore, 50);
    EXPECT_EQ(anna.lastLevel, 6);
    EXPECT_EQ(anna.lastGame.date(), Day("2026-12-08"));
    // Weeks of 23 November, 30 November and 7 December; the game of 10 November is older.
    EXPECT_EQ(anna.weeklyBest, (std::vector<std::optional<int>>{std::nullopt, 300, 50}));
    EXPECT_EQ(pupils[1].games, 1);
    EXPECT_EQ(pupils[1].weeklyBest, (std::vector<std::optional<int>>{std::nullopt, std::nullopt, 70}));
}

TEST(WeeklyStats, ChangesRunFromTheFirstGameAndOverTheLast28Days)
{
    const std::vector<StoredResult> games = {
        Game("Anna", 2012, 100, "2026-11-12 18:00"), // 28 days before 10 December: outside
        Game("Anna", 2012, 150, "2026-11-13 08:00"), // 27 days before: inside
        Game("Anna", 2012, 120, "2026-12-01 10:00"),
        Game("Anna", 2012, 90, "2026-12-09 10:00"),
    };
    const QDate today = Day("2026-12-10");
    // First 100, last 90: a change of −10 over all four games.
    const std::optional<ScoreChange> all = ChangeSinceFirst(games);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Delta(), -10);
    EXPECT_EQ(all->games, 4);
    const std::optional<ScoreChange> recent = ChangeOverFourWeeks(games, today);
    ASSERT_TRUE(recent);
    // The window is counted in days: 12 Nov 18:00 is left out though it lies less than 28 × 24
    // hours before 10 Dec.
    EXPECT_EQ(recent->from, 150);
    EXPECT_EQ(recent->to, 90);
    EXPECT_EQ(recent->games, 3);

    EXPECT_FALSE(ChangeOverFourWeeks({games.front(), games.back()}, today)) << "one game in the four weeks is no change";
    EXPECT_FALSE(ChangeSinceFirst({}));
}

TEST(WeeklyStats, TheScoreAxisEndsOnARoundNumberAboveTheHighestInThreeToSixSteps)
{
    const std::tuple<int, int, int> cases[] = {
        // highest, top, step
        {0, 10, 2}, {10, 10, 2}, {61, 80, 20}, {100, 100, 20}, {101, 120, 20}, {1234, 1250, 250}, {9999, 10000, 2000},
    };
    // Example: 61 gets top 80 in four steps of 20, 1234 gets 1250 in five of 250; a highest
    // already round, as 100, is its own top, and 0 still gets an axis up to 10.
    for (const auto& [highest, top, step] : cases) {
        const ScoreAxis axis = ScoreAxisFor(highest);
        EXPECT_EQ(axis.top, top) << highest;
        EXPECT_EQ(axis.step, step) << highest;
    }
}

} // namespace
