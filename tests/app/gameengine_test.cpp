// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "app/gameengine.h"
#include "app/keysets.h"
#include "fakeclock.h"

namespace {

// Opens the engine's set-up hooks to the tests.
class TestEngine : public GameEngine {
public:
    using GameEngine::GameEngine;
    using GameEngine::MutableLine;
    using GameEngine::SetClocks;
    using GameEngine::SetCurrentLine;
    using GameEngine::SetCurrentScore;
    using GameEngine::SetDirection;
    using GameEngine::SetNextLineTime;
};

// A fresh engine of its own, in the first round of a game at difficulty 5.
struct RunningGame {
    // Each instance has its own listener and player, so tests that loop over cases start every
    // case from a clean game on the shared fake clock.
    explicit RunningGame(FakeClock& clock)
        : engine(clock.Counter(), 3)
    {
        // The listener is attached before registration so the start lights' events are recorded
        // too.
        engine.SetListener(&events);
        player->SetDifficulty(5);
        engine.SetPlayerInfo(player);
        // Four steps reach the round: three lights, then the step that starts the round. The fake
        // clock is not moved here.
        for (int i = 0; i < 4; ++i)
            engine.AdvanceStartLights();
    }
    TestEngine engine;
    RecordingListener events;
    // The test keeps this pointer, so after a game ends the final score can be read from the
    // player, because the engine's own score is reset to 0 by then.
    std::shared_ptr<Player> player = std::make_shared<Player>();
};

class GameEngineTest : public ::testing::Test {
protected:
    // The clock is declared before the engine, and members are built in declaration order, so
    // clock.Counter() is ready when the engine is built.
    GameEngineTest()
        : engine(clock.Counter(), 7)
    {
        engine.SetListener(&events);
        // Level 10 gives the 26-key set the first test expects.
        player->SetDifficulty(10);
    }

    // Registers the player and runs the start lights into the first round.
    void StartFirstRound()
    {
        engine.SetPlayerInfo(player);
        for (int i = 0; i < 4; ++i)
            TickStart();
    }

    void TickStart()
    {
        // The fake clock moves by one light interval before each step, as a running start timer
        // would.
        clock.now += GameEngine::StartInterval;
        engine.AdvanceStartLights();
    }

    // Two overall-clock ticks: the first only takes the tick base.
    void RunPastFirstInterval()
    {
        // Starting from a fresh tick base, the second tick counts the 100 ms the clock moved
        // between the two ticks.
        engine.TickGameClock();
        clock.now += 100;
        engine.TickGameClock();
    }

    // The current line with a single brick left, at the position the round asks for next.
    void LeaveOneBrick(int16_t line, const QString& token)
    {
        // Emptying the line and leaving one brick at field 9, with position 9 and right-to-left
        // order, makes that brick the next expected key. Typing its character then clears the
        // line.
        engine.SetCurrentLine(line);
        engine.MutableLine(line).EmptyContent();
        engine.MutableLine(line).SetCharToField(9, token);
        engine.SetDirection(Direction::RightToLeft, 9);
    }

    FakeClock clock;
    RecordingListener events;
    TestEngine engine;
    std::shared_ptr<Player> player = std::make_shared<Player>();
};

TEST_F(GameEngineTest, FirstGameStartsAfterThreeLightsWithEightLinesAndLineSevenCurrent)
{
    engine.SetPlayerInfo(player);
    // Registration alone starts the light timer; no step has run yet.
    EXPECT_TRUE(engine.TimerStartOn());
    for (int i = 0; i < 3; ++i)
        TickStart();
    EXPECT_EQ(events.lights, (QList<int>{31, 32, 33}));
    EXPECT_EQ(events.sounds, (QStringList{"Lights1.wav", "Lights1.wav", "Lights2.wav"}));
    EXPECT_FALSE(engine.TimerMainOn());

    // The fourth step goes dark (picture 30) and hands over to the main and round timers.
    TickStart();
    EXPECT_EQ(events.lights.last(), 30);
    EXPECT_FALSE(engine.TimerStartOn());
    EXPECT_TRUE(engine.TimerMainOn());
    EXPECT_TRUE(engine.TimerRoundOn());
    EXPECT_EQ(engine.CurrentLine(), 7);
    for (int i = 0; i < GameEngine::LineCount; ++i)
        EXPECT_EQ(engine.Lines(i).IsEmpty(), i > 7) << "line " << i;
    EXPECT_EQ(engine.KeySet().size(), 26); // CZ levels 1 to 10
}

// What the lights show and play at each step of a first game and of a later round.
TEST_F(GameEngineTest, StartLightsStepByStep)
{
    // What one light step must show, play, and whether the round is running after it.
    struct Step {
        int lights;
        QStringList sounds;
        bool roundRuns;
    };
    // The recorded lights and sounds are cleared before each step, so every expectation covers
    // that step alone.
    const auto run = [this](const std::vector<Step>& steps, const char* what) {
        for (size_t i = 0; i < steps.size(); ++i) {
            events.lights.clear();
            events.sounds.clear();
            TickStart();
            EXPECT_EQ(events.lights, QList<int>{steps[i].lights}) << what << ", step " << i;
            EXPECT_EQ(events.sounds, steps[i].sounds) << what << ", step " << i;
            EXPECT_EQ(engine.TimerMainOn(), steps[i].roundRuns) << what << ", step " << i;
            // The start timer and the main timer must never run together.
            EXPECT_EQ(engine.TimerStartOn(), !steps[i].roundRuns) << what << ", step " << i;
        }
    };
    engine.SetPlayerInfo(player);
    run({{31, {"Lights1.wav"}, false}, {32, {"Lights1.wav"}, false}, {33, {"Lights2.wav"}, false}, {30, {}, true}},
        "first round");

    RunPastFirstInterval();
    LeaveOneBrick(7, "203*a*");
    engine.TypeCharacter(u'a');
    run({{30, {}, false}, {31, {"Lights1.wav"}, false}, {32, {"Lights1.wav"}, false}, {33, {"Lights2.wav"}, false},
            {30, {}, true}},
        "later round");

    engine.SetSoundOn(false);
    LeaveOneBrick(6, "203*a*");
    engine.TypeCharacter(u'a');
    run({{30, {}, false}, {31, {}, false}, {32, {}, false}, {33, {}, false}, {30, {}, true}}, "sound off");
}

TEST_F(GameEngineTest, LaterRoundStartsWithOneDarkStep)
{
    StartFirstRound();
    RunPastFirstInterval();
    LeaveOneBrick(7, "203*a*");
    events.lights.clear();

    engine.TypeCharacter(u'a');
    // Clearing moves the current line up from 7 to 6, stops the main timer and zeroes the round
    // clock until the lights finish.
    EXPECT_EQ(engine.CurrentLine(), 6);
    EXPECT_FALSE(engine.TimerMainOn());
    EXPECT_EQ(engine.RoundTime(), 0);
    for (int i = 0; i < 4; ++i)
        TickStart();
    // Four steps only reach the last light; the round needs a fifth.
    EXPECT_EQ(events.lights, (QList<int>{30, 31, 32, 33}));
    EXPECT_FALSE(engine.TimerMainOn());
    // Taken before the starting step to show the round start does not reset the overall clock.
    const int32_t gameTime = engine.GameTime();
    TickStart();
    EXPECT_TRUE(engine.TimerMainOn());
    EXPECT_EQ(engine.GameTime(), gameTime) << "the overall clock carries into the next round";
    EXPECT_EQ(engine.CurrentLine(), 6) << "later rounds keep the wall";
}

TEST_F(GameEngineTest, StartButtonDuringLightsRestartsThemAndDuringRoundOnlyShowsScore)
{
    engine.SetPlayerInfo(player);
    TickStart();
    TickStart();
    // After two light steps, pressing start restarts the sequence at phase 1 instead of carrying
    // on.
    engine.StartGame();
    EXPECT_EQ(engine.StartPhase(), 1);

    // StartFirstRound registers again and runs the lights into a round; pressing start then leaves
    // that round running.
    StartFirstRound();
    engine.StartGame();
    EXPECT_TRUE(engine.TimerMainOn());
    EXPECT_FALSE(engine.TimerStartOn());
}

TEST_F(GameEngineTest, StartButtonWithoutGameAsksForRegistration)
{
    // No player has been registered, so pressing start only asks the listener for a new game.
    engine.StartGame();
    EXPECT_EQ(events.newGameRequests, 1);
    EXPECT_FALSE(engine.TimerStartOn());
}

// A pupil who types the moment the lights go out is judged against the line, although the
// overall clock has not counted anything yet.
TEST_F(GameEngineTest, KeysCountFromTheFirstMomentOfTheRound)
{
    // With 0 and with 1 main tick the overall clock is still 0, yet the right keys must count as
    // right.
    for (const int mainTicks : {0, 1}) { // the first tick only takes the tick base
        RunningGame game(clock);
        TestEngine& e = game.engine;
        for (int i = 0; i < mainTicks; ++i)
            e.TickGameClock();
        ASSERT_EQ(e.GameTime(), 0);

        for (int key = 0; key < 2; ++key)
            e.TypeCharacter(e.RightKey());
        EXPECT_EQ(game.events.sounds.count("Error.wav"), 0) << mainTicks << " ticks";
        EXPECT_EQ(e.CurrentScore(), 0) << mainTicks << " ticks";
        EXPECT_EQ(e.CurrentLine(), 7) << mainTicks << " ticks";
        EXPECT_EQ(game.events.endedGames, 0) << mainTicks << " ticks";
    }

    // A line cleared before the overall clock counted is a round like any other: the next one
    // keeps the wall instead of building a new one.
    RunningGame game(clock);
    TestEngine& e = game.engine;
    e.MutableLine(7).EmptyContent();
    e.MutableLine(7).SetCharToField(9, "203*a*");
    e.SetDirection(Direction::RightToLeft, 9);
    const QString lineSix = e.Lines(6).FieldFullChar(0);
    e.TypeCharacter(u'a');
    ASSERT_EQ(e.CurrentLine(), 6);
    // Five steps: the dark step, three lights, and the step that starts the round.
    for (int i = 0; i < 5; ++i)
        e.AdvanceStartLights();
    EXPECT_EQ(e.CurrentLine(), 6);
    EXPECT_TRUE(e.Lines(7).IsEmpty());
    EXPECT_EQ(e.Lines(6).FieldFullChar(0), lineSix);
}

// Each case starts a fresh game, puts one brick at field 0 with left-to-right order, sets the
// score and types a key that is not the brick.
TEST_F(GameEngineTest, WrongKeyPenaltyAndItsEndings)
{
    struct Case {
        int16_t score;
        int16_t line;
        int16_t expectedScore;
        bool ends;
    };
    const Case cases[] = {
        {40, 7, -14, false},     // 10 % and 50 off, play goes on
        {35, 7, -18, false},     // -18.5: halves go to the even neighbour
        {45, 7, -10, false},     // -9.5
        {25, 7, -28, false},     // -27.5
        {0, 7, -50, false},      // a score of 0 loses 50
        {-20, 7, -70, true},     // below -50: ends, no further deduction
        {0, 15, -1050, true},    // wall full: the penalty, then 1000 off
        {100, 15, -960, true},
        {-20, 15, -70, true},    // below -50 first: no 1000 off
    };
    for (const Case& c : cases) {
        RunningGame game(clock);
        TestEngine& e = game.engine;
        RecordingListener& rec = game.events;
        const auto& p = game.player;
        e.SetCurrentLine(c.line);
        // With left-to-right order at position 0, the brick at field 0 is the one expected, so the
        // tilde is wrong.
        e.MutableLine(c.line).SetCharToField(0, "203*a*");
        e.SetDirection(Direction::LeftToRight, 0);
        e.SetCurrentScore(c.score);
        // Read before the key so the test can show one wrong key shortens the line interval by
        // another 100 ms.
        const int32_t cutBefore = e.LineIntervalCut();

        e.TypeCharacter(u'~');
        // Once the game ends the engine's score is back at 0, so the final score is read from the
        // player record.
        const int16_t score = c.ends ? p->Score() : e.CurrentScore();
        EXPECT_EQ(score, c.expectedScore) << "score " << c.score << " line " << c.line;
        EXPECT_EQ(rec.endedGames, c.ends ? 1 : 0) << "score " << c.score << " line " << c.line;
        // A lost game, or one still running, never sets the win indicator.
        EXPECT_FALSE(e.GameStatusIndicator());
        if (!c.ends) {
            // A wrong key pushes a line, so the current index goes one up, for example from 7 to
            // 8.
            EXPECT_EQ(e.CurrentLine(), c.line + 1);
            EXPECT_TRUE(e.TimerMainOn());
            EXPECT_EQ(e.LineIntervalCut(), cutBefore + 100);
        }
    }
}

TEST_F(GameEngineTest, IdleOverLimitEndsWithThousandOffAndFloor)
{
    // The game ends with 1000 off: 200 gives -800. -9500 would give -10500, which is held at the
    // floor of -9999.
    for (const auto& [start, expected] : {std::pair{200, -800}, std::pair{-9500, -9999}}) {
        RunningGame game(clock);
        TestEngine& e = game.engine;
        RecordingListener& rec = game.events;
        const auto& p = game.player;
        e.SetCurrentScore(static_cast<int16_t>(start));

        // 2.4 s of round time is still allowed.
        e.TickRoundClock();
        clock.now += 2400;
        e.TickRoundClock();
        e.TickGameClock();
        EXPECT_EQ(rec.endedGames, 0);

        // 100 ms more reaches 2.5 s with no key, and the next overall tick ends the game.
        clock.now += 100;
        e.TickRoundClock();
        e.TickGameClock();
        EXPECT_EQ(rec.endedGames, 1);
        EXPECT_EQ(p->Score(), expected);
        // The ending clears the idle counter as well.
        EXPECT_EQ(e.IdleTime(), 0);
        EXPECT_FALSE(e.GameActive());
    }
}

TEST_F(GameEngineTest, IdleTimeDoesNotGrowDuringStartLights)
{
    // Three light steps keep the round timer off, so no idle time can build up before the round
    // starts.
    engine.SetPlayerInfo(player);
    for (int i = 0; i < 3; ++i)
        TickStart();
    EXPECT_FALSE(engine.TimerRoundOn());
    EXPECT_EQ(engine.IdleTime(), 0);
}

TEST_F(GameEngineTest, LinesArePushedAtFifteenSecondsThenEachIntervalShorter)
{
    StartFirstRound();
    // Takes the tick base so that every later tick counts its 100 ms.
    engine.TickGameClock();
    QList<int32_t> pushedAt;
    bool wrongKeyTyped = false;
    while (pushedAt.size() < 3) {
        // Counting Line.wav sounds before each tick tells whether that tick pushed a line. The
        // time kept is the one read before that tick.
        const qsizetype soundsBefore = events.sounds.count("Line.wav");
        const int32_t gameTime = engine.GameTime();
        clock.now += 100;
        engine.TickGameClock();
        if (events.sounds.count("Line.wav") > soundsBefore)
            pushedAt << gameTime;
        // One wrong key, typed just after the first push, pushes a line of its own and cuts
        // another 100 ms from the interval.
        if (pushedAt.size() == 1 && !wrongKeyTyped) {
            engine.TypeCharacter(u'~');
            wrongKeyTyped = true;
        }
    }
    // 15.0 s, then 14.9 s later, then 14.8 s less the wrong key's 0.1 s.
    EXPECT_EQ(pushedAt, (QList<int32_t>{15000, 29900, 44600}));
    // Three timed pushes and the wrong key's push take the current line from 7 to 11.
    EXPECT_EQ(engine.CurrentLine(), 7 + 4);
}

TEST_F(GameEngineTest, AnyOrderRemovesEveryMatchingBrickAsteriskIncluded)
{
    StartFirstRound();
    RunPastFirstInterval();
    Line& line = engine.MutableLine(7);
    // Every third cell holds the 237 brick and the others the 203 brick, so the test can tell
    // which cells one key clears.
    for (int i = 0; i < Line::FieldCount; ++i)
        line.SetCharToField(i, i % 3 == 0 ? "237*HVE*" : "203*a*");
    // Any-order play has no position, so -1 is given.
    engine.SetDirection(Direction::AnyOrder, -1);

    // In any order, one key clears every cell with a matching brick at once. Here the asterisk
    // clears each 237 cell and leaves every "a".
    engine.TypeCharacter(u'*');
    for (int i = 0; i < Line::FieldCount; ++i)
        EXPECT_EQ(line.FieldChar(i), i % 3 == 0 ? "" : "a") << "cell " << i;
    engine.TypeCharacter(u'A');
    EXPECT_EQ(events.sounds.last(), "Error.wav") << "comparison is case-sensitive";
}

TEST_F(GameEngineTest, AddLineMovesPartlyClearedLineDownAndKeepsItCurrent)
{
    StartFirstRound();
    RunPastFirstInterval();
    engine.SetDirection(Direction::RightToLeft, 9);
    QStringList before;
    for (int i = 0; i < Line::FieldCount; ++i)
        before << engine.Lines(7).FieldFullChar(i);
    // Types the three right-hand bricks in order, mapping the words MEZ to a space and ENT to
    // carriage return 13, so the position ends at 6.
    for (int i = 9; i >= 7; --i) {
        const QString word = engine.Lines(7).FieldChar(i);
        engine.TypeCharacter(word == "MEZ" ? QChar(u' ') : word == "ENT" ? QChar(13) : word.at(0));
    }
    ASSERT_EQ(engine.Position(), 6);

    // The wrong key pushes a line while the half-cleared line is current. That line moves to index
    // 8 with its cleared cells and position kept.
    engine.TypeCharacter(u'~');
    EXPECT_EQ(engine.CurrentLine(), 8);
    EXPECT_EQ(engine.Position(), 6);
    EXPECT_EQ(engine.CurrentDirection(), Direction::RightToLeft);
    for (int i = 0; i < Line::FieldCount; ++i)
        EXPECT_EQ(engine.Lines(8).FieldFullChar(i), i >= 7 ? "" : before[i]) << "cell " << i;
    // After the push the wall is filled up to index 0.
    EXPECT_FALSE(engine.Lines(0).IsEmpty());
    // The arrow's top follows the line at 495 + 435 × line, here 495 + 435 × 8 = 3975.
    EXPECT_EQ(engine.Direction2().Top, 495 + 435 * 8) << "the arrow follows the line";
}

TEST_F(GameEngineTest, LineBonusWorkedExample)
{
    StartFirstRound();
    LeaveOneBrick(5, "203*a*");
    // With 40 s overall and 8 s of round at level 10, the bonus is 2.1 × 15 = 31.5.
    engine.SetClocks(40000, 8000);
    engine.SetCurrentScore(100);
    EXPECT_DOUBLE_EQ(engine.LineBonus(), 31.5);

    // 100 + 31.5 = 131.5, rounded half to even, gives 132. Clearing the line then starts the
    // lights.
    engine.TypeCharacter(u'a');
    EXPECT_EQ(engine.CurrentScore(), 132);
    EXPECT_TRUE(engine.TimerStartOn());
}

// 2.1 x (120 / overall seconds + 60 / round ms / 1000) x difficulty / 2, the sum rounded half to
// even before the factor; each row moves one term, worked by hand.
TEST_F(GameEngineTest, LineBonusTermByTerm)
{
    StartFirstRound();
    const struct {
        int difficulty;
        int32_t gameMs, roundMs;
        double bonus;
    } cases[] = {
        {10, 40000, 8000, 31.5}, // (3 + 0.0000075) x 5 = 15.0000375 -> 15
        {10, 48000, 0, 25.2},    // 2.5 x 5 = 12.5 -> 12, half to even
        {10, 48000, 1, 27.3},    // (2.5 + 0.06) x 5 = 12.8 -> 13: the round term
        {60, 0, 1, 4.2},         // 0.06 x 30 = 1.8 -> 2: the round term alone
        {10, 0, 0, 0.0},         // neither clock has counted: no term
        {10, 0, 1, 0.0},         // 0.06 x 5 = 0.3 -> 0
        {10, 0, 10, 0.0},
        {3, 40000, 0, 8.4},      // 3 x 1.5 = 4.5 -> 4
        {5, 40000, 0, 16.8},     // 3 x 2.5 = 7.5 -> 8
        {1, 1000, 0, 126.0},     // 120 x 0.5 = 60
        {60, 120000, 0, 63.0},   // 1 x 30 = 30
        {99, 120000, 0, 63.0},   // the difficulty held to 60
    };
    for (const auto& c : cases) {
        // Changing the player's difficulty after the start is expected to change the bonus. In the
        // case with 99, it is held to 60.
        player->SetDifficulty(static_cast<int16_t>(c.difficulty));
        engine.SetClocks(c.gameMs, c.roundMs);
        EXPECT_DOUBLE_EQ(engine.LineBonus(), c.bonus) << c.difficulty << " " << c.gameMs << " " << c.roundMs;
    }
}

TEST_F(GameEngineTest, ScoreSaturatesAndZeroRoundTimeAddsNoRoundTerm)
{
    StartFirstRound();
    LeaveOneBrick(5, "203*a*");
    // 120 / 0.1 s = 1200, times 10 / 2 = 6000, times 2.1 = 12600. A round clock of 0 adds nothing.
    engine.SetClocks(100, 0);
    engine.SetCurrentScore(32700);
    EXPECT_DOUBLE_EQ(engine.LineBonus(), 2.1 * 6000);
    engine.TypeCharacter(u'a');
    // 32700 + 12600 does not fit in 16 bits, so the score stays at 32767.
    EXPECT_EQ(engine.CurrentScore(), 32767);
}

TEST_F(GameEngineTest, ClearingLineZeroAddsBonusAndThousandAndWins)
{
    // Index 4 files the result as EN, as the language check below shows.
    engine.SetLan(4);
    StartFirstRound();
    LeaveOneBrick(0, "207*ENT*");
    engine.SetClocks(40000, 8000);
    engine.SetCurrentScore(100);

    // Carriage return 13 matches the ENT brick.
    engine.TypeCharacter(QChar(13));
    EXPECT_TRUE(engine.GameStatusIndicator());
    EXPECT_EQ(player->Score(), 1132);
    EXPECT_EQ(player->Language(), "EN");
    EXPECT_EQ(events.storedResults, 1);
    EXPECT_EQ(events.endedGames, 1);
    EXPECT_EQ(events.sounds.last(), "Eog.wav");
    EXPECT_EQ(engine.CurrentScore(), 0);
    EXPECT_FALSE(engine.GameActive());
    EXPECT_FALSE(engine.TimerMainOn());
    // The line interval goes back to 15 s for the next game.
    EXPECT_EQ(engine.NextLineTime(), 15000);
    EXPECT_TRUE(engine.EndOfGamePending());
}

TEST_F(GameEngineTest, OverallClockCeilingEndsTheGameAsLost)
{
    StartFirstRound();
    // 50 ms past the ceiling ends the game on the next tick as a loss, with the win indicator
    // still off.
    engine.SetClocks(GameEngine::GameTimeCeiling + 50, 0);
    engine.TickGameClock();
    EXPECT_EQ(events.endedGames, 1);
    EXPECT_FALSE(engine.GameStatusIndicator());
}

TEST_F(GameEngineTest, NoSoundsWhenSoundIsOff)
{
    engine.SetSoundOn(false);
    StartFirstRound();
    EXPECT_TRUE(events.sounds.isEmpty());
}

TEST_F(GameEngineTest, QuestionTimeIsNotCounted)
{
    StartFirstRound();
    RunPastFirstInterval();
    const int32_t gameTime = engine.GameTime();
    // The 60 s spent suspended must not reach the overall clock after resuming.
    engine.SuspendClocks();
    clock.now += 60000;
    engine.ResumeClocks();
    engine.TickGameClock();
    EXPECT_EQ(engine.GameTime(), gameTime);
}

TEST_F(GameEngineTest, FullWallAtTheLineTimerCostsTenPercentOfTheScoreSizeAndFifty)
{
    struct Case {
        int16_t score;
        int16_t expected;
    };
    const Case cases[] = {
        {100, 40},  // 100 - (10 + 50)
        {0, -50},
        {-20, -72}, // the size of the score counts, whatever its sign
        {-35, -88}, // -88.5 to the even neighbour
    };
    for (const Case& c : cases) {
        RunningGame game(clock);
        TestEngine& e = game.engine;
        e.SetCurrentLine(15);
        e.SetCurrentScore(c.score);
        e.SetClocks(15000, 0);
        e.TickGameClock();
        EXPECT_EQ(game.events.endedGames, 1) << "score " << c.score;
        EXPECT_EQ(game.player->Score(), c.expected) << "score " << c.score;
        EXPECT_FALSE(e.GameStatusIndicator());
        EXPECT_EQ(game.events.sounds.count("Line.wav"), 0) << "no line is pushed into a full wall";
    }
}

TEST_F(GameEngineTest, LineTimerComparesTenthsOfASecond)
{
    struct Case {
        int32_t gameTime;
        int32_t nextLineTime;
        bool pushed;
    };
    // The line time is compared in tenths of a second after rounding half to even. For example,
    // 14850 ms is 148.5 tenths, which gives 148 and is below 149.
    const Case cases[] = {
        {14949, 15000, false}, // 149.49 tenths: 149 < 150
        {14950, 15000, true},  // 149.5 goes to 150
        {15000, 15000, true},
        {14800, 14850, true},  // 148.5 goes to the even 148
        {14850, 14900, false}, // 148.5 goes to 148, below 149
    };
    for (const Case& c : cases) {
        RunningGame game(clock);
        TestEngine& e = game.engine;
        // Setting both clocks directly lets one tick check the comparison without running the
        // clock.
        e.SetClocks(c.gameTime, 0);
        e.SetNextLineTime(c.nextLineTime);
        e.TickGameClock();
        EXPECT_EQ(game.events.sounds.count("Line.wav"), c.pushed ? 1 : 0) << c.gameTime << " / " << c.nextLineTime;
        EXPECT_EQ(e.CurrentLine(), c.pushed ? 8 : 7) << c.gameTime << " / " << c.nextLineTime;
    }
}

TEST_F(GameEngineTest, ArrowsForEachDirectionOnEvenAndOddLines)
{
    struct Case {
        Direction direction;
        int16_t line;
        Arrow left;
        Arrow right;
        int16_t position;
    };
    const Arrow none{};
    // Each arrow is given as x, top and picture. Even lines shift x by +170, odd lines by -170,
    // and the top is 495 + 435 × line.
    const Case cases[] = {
        {Direction::RightToLeft, 6, none, {11205 + 170, 495 + 435 * 6, 40}, 9},
        {Direction::RightToLeft, 7, none, {11205 - 170, 495 + 435 * 7, 40}, 9},
        {Direction::LeftToRight, 6, {3660 + 170, 495 + 435 * 6, 41}, none, 0},
        {Direction::LeftToRight, 7, {3660 - 170, 495 + 435 * 7, 41}, none, 0},
        {Direction::AnyOrder, 6, {3675 + 170, 495 + 435 * 6, 42}, {11190 + 170, 495 + 435 * 6, 42}, -1},
        {Direction::AnyOrder, 7, {3675 - 170, 495 + 435 * 7, 42}, {11190 - 170, 495 + 435 * 7, 42}, -1},
    };
    StartFirstRound();
    for (const Case& c : cases) {
        engine.SetCurrentLine(c.line);
        engine.SetDirection(c.direction, c.position);
        const auto label = ::testing::Message() << "direction " << int(c.direction) << " line " << c.line;
        // An arrow with picture 0 is compared as the empty arrow, so the other fields of a hidden
        // arrow are ignored.
        EXPECT_EQ(engine.Direction1().Picture ? engine.Direction1() : none, c.left) << label;
        EXPECT_EQ(engine.Direction2().Picture ? engine.Direction2() : none, c.right) << label;
        EXPECT_EQ(engine.Position(), c.position) << label;
    }
}

TEST_F(GameEngineTest, EveryDirectionComesUpOverManyRounds)
{
    StartFirstRound();
    std::map<Direction, int> seen;
    // Each of the 60 rounds is recorded, then cleared with one key. At least 10 of each of the
    // three directions must come up.
    for (int round = 0; round < 60; ++round) {
        ASSERT_TRUE(engine.TimerMainOn());
        ++seen[engine.CurrentDirection()];
        // Clear the round's line with one key and run the lights into the next round.
        engine.SetCurrentLine(7);
        Line& line = engine.MutableLine(7);
        line.EmptyContent();
        // In any-order play the position is -1, so field 4 is used; any field would match there.
        const int16_t field = engine.Position() >= 0 ? engine.Position() : 4;
        line.SetCharToField(field, "203*a*");
        engine.TypeCharacter(u'a');
        // Five steps: the dark step, three lights, and the round start.
        for (int i = 0; i < 5; ++i)
            TickStart();
    }
    for (const Direction d : {Direction::RightToLeft, Direction::LeftToRight, Direction::AnyOrder})
        EXPECT_GE(seen[d], 10) << "direction " << int(d);
}

// A new game starts from an empty wall and fresh clocks, whether the last game ended or was
// left from the menu.
TEST_F(GameEngineTest, NewGameEmptiesTheOldWallAndResetsClocksIntervalAndScore)
{
    for (const bool leftFromMenu : {false, true}) {
        RunningGame game(clock);
        TestEngine& e = game.engine;
        // An old game far along: a tall wall, lines pushed in, points scored.
        RandomGenerator random(1);
        for (int line = 8; line < 14; ++line)
            e.MutableLine(line).GenerateContent({"203*a*"}, random);
        e.SetCurrentLine(13);
        e.SetClocks(40000, 3000);
        e.SetNextLineTime(44600);
        e.SetCurrentScore(300);
        // From 300 the wrong key leaves 300 - 30 - 50 = 220, so this game is not lost yet.
        e.TypeCharacter(u'~'); // shortens the interval
        if (leftFromMenu) {
            e.StopGame();
        } else {
            e.SetCurrentScore(-100);
            // Below -50 the wrong key ends the game as lost.
            e.TypeCharacter(u'~'); // below -50: lost
        }
        ASSERT_FALSE(e.GameActive());

        // Registering again must reset the score and both clocks before any light step runs.
        e.SetPlayerInfo(game.player);
        EXPECT_EQ(e.CurrentScore(), 0);
        EXPECT_EQ(e.GameTime(), 0);
        EXPECT_EQ(e.RoundTime(), 0);
        for (int i = 0; i < 4; ++i)
            e.AdvanceStartLights();
        const auto label = leftFromMenu ? "left from the menu" : "ended";
        EXPECT_EQ(e.CurrentLine(), 7) << label;
        for (int i = 0; i < GameEngine::LineCount; ++i)
            EXPECT_EQ(e.Lines(i).IsEmpty(), i > 7) << label << ", line " << i;
        // The interval and its cut go back to 15 s and 100 ms however the old game ended.
        EXPECT_EQ(e.NextLineTime(), 15000) << label;
        EXPECT_EQ(e.LineIntervalCut(), 100) << label;
    }
}

// Every way a game ends leaves the same state: score and both clocks at 0 and shown so, every
// timer off, the line interval back to 15 s, and no game under way.
TEST_F(GameEngineTest, EveryEndingResetsScoreClocksDisplaysAndInterval)
{
    // The time displays start at -1, so a shown 0 proves the engine sent a reset to the display.
    struct Displays : RecordingListener {
        int32_t gameShown = -1, roundShown = -1;
        void GameTimeShown(int32_t ms) override { gameShown = ms; }
        void RoundTimeShown(int32_t ms) override { roundShown = ms; }
    };
    const struct {
        const char* ending;
        std::function<void(TestEngine&, FakeClock&)> end;
    } cases[] = {
        {"wrong key below -50", [](TestEngine& e, FakeClock&) { e.SetCurrentScore(-10); e.TypeCharacter(u'~'); }},
        {"no key for 2.5 s", [](TestEngine& e, FakeClock& c) {
             c.now += 2500;
             e.TickRoundClock();
             e.TickGameClock();
         }},
        {"full wall at the line timer", [](TestEngine& e, FakeClock&) {
             // The last index is the full wall. Setting the next line time to the current time
             // makes the next tick fire the line timer there.
             e.SetCurrentLine(GameEngine::LineCount - 1);
             e.SetNextLineTime(e.GameTime());
             e.TickGameClock();
         }},
        {"last line cleared", [](TestEngine& e, FakeClock&) {
             e.SetCurrentLine(0);
             e.MutableLine(0).EmptyContent();
             e.MutableLine(0).SetCharToField(9, QStringLiteral("203*a*"));
             e.SetDirection(Direction::RightToLeft, 9);
             e.TypeCharacter(u'a');
         }},
        {"overall clock ceiling", [](TestEngine& e, FakeClock&) {
             // The ceiling itself is enough to end the game on the next tick.
             e.SetClocks(GameEngine::GameTimeCeiling, 500);
             e.TickGameClock();
         }},
        {"new game from the menu", [](TestEngine& e, FakeClock&) { e.StopGame(); }},
    };
    for (const auto& c : cases) {
        Displays shown;
        TestEngine e(clock.Counter(), 5);
        e.SetListener(&shown);
        auto p = std::make_shared<Player>();
        p->SetDifficulty(5);
        e.SetPlayerInfo(p);
        for (int i = 0; i < 4; ++i)
            e.AdvanceStartLights();
        // A game far along: clocks running, points scored, the interval shortened.
        e.TickGameClock();
        e.TickRoundClock();
        clock.now += 300;
        e.TickGameClock();
        e.TickRoundClock();
        e.SetClocks(40000, 1200);
        e.SetNextLineTime(44600);
        e.SetCurrentScore(300);
        e.TypeCharacter(u'~');
        // One wrong key takes the cut from 100 to 200, so the reset below to 100 can be seen.
        ASSERT_EQ(e.LineIntervalCut(), 200) << c.ending;
        ASSERT_TRUE(e.GameActive()) << c.ending;

        c.end(e, clock);
        EXPECT_FALSE(e.GameActive()) << c.ending;
        EXPECT_FALSE(e.TimerStartOn() || e.TimerMainOn() || e.TimerRoundOn()) << c.ending;
        EXPECT_EQ(e.CurrentScore(), 0) << c.ending;
        EXPECT_EQ(shown.shownScore, 0) << c.ending;
        EXPECT_EQ(e.GameTime(), 0) << c.ending;
        EXPECT_EQ(e.RoundTime(), 0) << c.ending;
        EXPECT_EQ(e.IdleTime(), 0) << c.ending;
        EXPECT_EQ(shown.gameShown, 0) << c.ending;
        EXPECT_EQ(shown.roundShown, 0) << c.ending;
        EXPECT_EQ(e.NextLineTime(), 15000) << c.ending;
        EXPECT_EQ(e.LineIntervalCut(), 100) << c.ending;
    }
}

// A cleared line that is not the last: the next line up is current, the arrows go, the round
// clock restarts at 0 behind the lights, while the overall clock and the interval carry on.
TEST_F(GameEngineTest, ClearedLineResetsTheRoundOnly)
{
    StartFirstRound();
    RunPastFirstInterval();
    engine.TypeCharacter(u'~'); // shortens the interval
    LeaveOneBrick(5, "203*a*");
    engine.SetClocks(40000, 8000);
    engine.SetCurrentScore(100);
    // The arrow is on screen before the clear, so the clear can be seen to hide it.
    ASSERT_NE(engine.Direction2().Picture, 0);

    engine.TypeCharacter(u'a');
    EXPECT_EQ(engine.CurrentLine(), 4);
    EXPECT_EQ(engine.Direction1().Picture, 0);
    EXPECT_EQ(engine.Direction2().Picture, 0);
    // 100 + 31.5 rounds to 132, as in the worked example, and the display gets the same value.
    EXPECT_EQ(engine.CurrentScore(), 132);
    EXPECT_EQ(events.shownScore, 132);
    EXPECT_EQ(engine.RoundTime(), 0);
    // The overall clock and the cut of 200 from the wrong key both carry into the next round.
    EXPECT_EQ(engine.GameTime(), 40000);
    EXPECT_EQ(engine.LineIntervalCut(), 200);
    EXPECT_TRUE(engine.GameActive());
    EXPECT_EQ(engine.StartPhase(), 0);
    EXPECT_TRUE(engine.TimerStartOn());
    EXPECT_FALSE(engine.TimerMainOn() || engine.TimerRoundOn());
}

TEST_F(GameEngineTest, RoundClockStartsAtZeroInEveryRound)
{
    StartFirstRound();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(engine.RoundTime(), 0) << "round " << round;
        // The first tick takes the base, so 700 ms later the round clock reads exactly 700.
        engine.TickRoundClock();
        clock.now += 700;
        engine.TickRoundClock();
        EXPECT_EQ(engine.RoundTime(), 700) << "round " << round;
        // Whichever line is current gets cleared, so each pass starts a new round.
        LeaveOneBrick(engine.CurrentLine(), "203*a*");
        engine.TypeCharacter(u'a');
        for (int i = 0; i < 5; ++i)
            TickStart();
        ASSERT_TRUE(engine.TimerRoundOn());
    }
}

// Everything that uses the difficulty uses the same value, held to 1..60.
TEST_F(GameEngineTest, DifficultyIsHeldToOneToSixty)
{
    struct Case {
        int16_t given;
        int16_t held;
    };
    // Values above 60 become 60 and values below 1 become 1.
    for (const Case c : {Case{200, 60}, Case{61, 60}, Case{60, 60}, Case{1, 1}, Case{0, 1}, Case{-7, 1}}) {
        TestEngine e(clock.Counter(), 3);
        auto p = std::make_shared<Player>();
        p->SetDifficulty(c.given);
        e.SetPlayerInfo(p);
        for (int i = 0; i < 4; ++i)
            e.AdvanceStartLights();
        EXPECT_EQ(e.Difficulty(), c.held) << c.given;
        // The engine writes the level it plays back into the player record.
        EXPECT_EQ(p->Difficulty(), c.held) << "the record shows the level played, " << c.given;
        EXPECT_EQ(e.KeySet().join(' '), BuildKeySet(0, c.held).join(' ')) << c.given;
        e.SetClocks(40000, 8000);
        // With 40 s and 8 s, the sum is 3.0000075 and is halved by the level. For example, 60
        // gives 90.000225, which rounds to 90, times 2.1.
        EXPECT_DOUBLE_EQ(e.LineBonus(), 2.1 * std::nearbyint(3.0000075 * c.held / 2.0)) << c.given;
    }
}

TEST_F(GameEngineTest, ResultIsFiledUnderTheLanguageTheGameWasPlayedIn)
{
    // Index 1 is expected to be filed as DE.
    engine.SetLan(1);
    StartFirstRound();
    const QStringList germanKeys = engine.KeySet();
    // A switch in the middle of a game changes neither the key set nor the language the result is
    // filed under.
    engine.SetLan(4); // switched from the language window in the middle of the game
    LeaveOneBrick(0, "203*a*");
    engine.TypeCharacter(u'a');
    EXPECT_EQ(player->Language(), "DE");
    EXPECT_EQ(engine.KeySet().join(' '), germanKeys.join(' '));

    // Switched during the first lights: the game is played in the new language.
    engine.SetPlayerInfo(player);
    engine.SetLan(3);
    for (int i = 0; i < 4; ++i)
        TickStart();
    EXPECT_EQ(engine.KeySet().join(' '), BuildKeySet(3, 10).join(' '));
    LeaveOneBrick(0, "203*a*");
    engine.TypeCharacter(u'a');
    EXPECT_EQ(player->Language(), "SK");
}

// The save may wait for another copy of the game while the pupil goes on: the record it gets is
// fixed when the game ends (score and language), whatever is done to the player afterwards.
TEST_F(GameEngineTest, StoredRecordIsFixedWhenTheGameEnds)
{
    // Keeps the two records the engine hands over, so the test can change one and check the other.
    struct Keeping : RecordingListener {
        std::shared_ptr<Player> stored;
        std::shared_ptr<Player> shown;
        void StoreResult(const std::shared_ptr<Player>& p) override { stored = p; }
        void GameEnded(const std::shared_ptr<Player>& p) override { shown = p; }
    } keeping;
    engine.SetListener(&keeping);
    engine.SetLan(2);
    StartFirstRound();
    // Code 1 is not a key of the set. Two presses from 0 leave -100 and end the game.
    engine.TypeCharacter(QChar(1));
    engine.TypeCharacter(QChar(1));
    ASSERT_FALSE(engine.GameActive());
    ASSERT_TRUE(keeping.stored && keeping.shown);
    EXPECT_EQ(keeping.stored->Score(), -100);
    EXPECT_EQ(keeping.stored->Language(), "PL");

    // New game from the end-of-game window clears the score; a later game in another language.
    keeping.shown->SetScore(0);
    player->SetLanguage(QStringLiteral("EN"));
    EXPECT_EQ(keeping.stored->Score(), -100);
    EXPECT_EQ(keeping.stored->Language(), "PL");
}

TEST_F(GameEngineTest, LanguageIndexOutsideTheFiveIsIgnored)
{
    engine.SetLan(2);
    // 5, -1 and 300 lie outside indices 0 to 4, so the index stays at 2.
    for (const int16_t bad : {int16_t{5}, int16_t{-1}, int16_t{300}}) {
        engine.SetLan(bad);
        EXPECT_EQ(engine.Lan(), 2) << bad;
    }
    StartFirstRound();
    EXPECT_EQ(engine.KeySet().join(' '), BuildKeySet(2, 10).join(' '));
}

TEST_F(GameEngineTest, EmptyKeySetStopsTheGameInsteadOfPlaying)
{
    struct NoKeys : TestEngine {
        using TestEngine::TestEngine;
        // An empty set stands for a level and language with no keys.
        QStringList BuildGameKeySet() const override { return {}; }
    };
    NoKeys e(clock.Counter(), 1);
    e.SetListener(&events);
    e.SetPlayerInfo(player);
    for (int i = 0; i < 4; ++i)
        e.AdvanceStartLights();
    // With no keys the game never starts a round and stores no result.
    EXPECT_FALSE(e.GameActive());
    EXPECT_FALSE(e.TimerStartOn() || e.TimerMainOn() || e.TimerRoundOn());
    EXPECT_EQ(events.storedResults, 0);
}

// Nothing moves while the end question is open, whatever phase the game is in; after No the
// game goes on exactly where it was.
TEST_F(GameEngineTest, SuspendedClocksResumeExactlyAsTheyRan)
{
    engine.SetPlayerInfo(player);
    TickStart();
    TickStart();
    // Suspending during the lights stops the start timer. Resuming restarts it at the same phase,
    // 3 after two steps.
    engine.SuspendClocks();
    EXPECT_FALSE(engine.TimerStartOn() || engine.TimerMainOn() || engine.TimerRoundOn());
    engine.ResumeClocks();
    EXPECT_TRUE(engine.TimerStartOn());
    EXPECT_FALSE(engine.TimerMainOn() || engine.TimerRoundOn());
    EXPECT_EQ(engine.StartPhase(), 3);

    TickStart();
    TickStart();
    ASSERT_TRUE(engine.TimerMainOn());
    engine.TickRoundClock();
    engine.SuspendClocks();
    // A second suspension must not change what the first saved, or the resume would restore
    // stopped timers.
    engine.SuspendClocks(); // a second question changes nothing
    clock.now += 10000;
    engine.ResumeClocks();
    EXPECT_TRUE(engine.TimerMainOn() && engine.TimerRoundOn());
    EXPECT_FALSE(engine.TimerStartOn());
    engine.TickRoundClock();
    // The 10 s of suspension are not counted as idle time on the next round tick.
    EXPECT_EQ(engine.IdleTime(), 0) << "the question's time is no idle time";
}

} // namespace

// The top-20 window may register a player while the lights or a round run: that game stops at
// once (no result, no end-of-game window), and the next one starts with its own lights, a new
// wall of eight lines and the key set of the new player's level.
TEST(GameEngineTopResults, RegistrationFromTopResultsStopsTheRunningGameFirst)
{
    for (const bool inRound : {false, true}) {
        FakeClock clock;
        RunningGame game(clock); // first round, difficulty 5
        TestEngine& engine = game.engine;
        engine.TickGameClock();
        clock.now += 300;
        engine.TickGameClock();
        if (inRound) {
            engine.TypeCharacter(u'\x01'); // wrong: pushes line 8 in
            ASSERT_EQ(engine.CurrentLine(), 8);
        } else {
            // Line 7 cleared: the lights of the second round run.
            engine.MutableLine(7).EmptyContent();
            engine.MutableLine(7).SetCharToField(9, "203*a*");
            engine.SetDirection(Direction::RightToLeft, 9);
            engine.TypeCharacter(u'a');
            // Two steps into the second round's lights, the start timer is running.
            engine.AdvanceStartLights();
            engine.AdvanceStartLights();
            ASSERT_TRUE(engine.TimerStartOn());
            ASSERT_EQ(engine.CurrentLine(), 6);
        }

        auto next = std::make_shared<Player>();
        next->SetDifficulty(1);
        // Registering from the top-20 window stops the game first. The game is neither stored nor
        // reported as ended.
        engine.SetPlayerInfoFromTopResults(next);
        EXPECT_FALSE(engine.TimerStartOn() || engine.TimerMainOn() || engine.TimerRoundOn()) << inRound;
        EXPECT_FALSE(engine.GameActive());
        // Phase -1 and picture 30 show the lights are not running.
        EXPECT_EQ(engine.StartPhase(), -1);
        EXPECT_EQ(engine.LightsPicture(), 30);
        EXPECT_EQ(engine.Direction1().Picture + engine.Direction2().Picture, 0);
        EXPECT_EQ(engine.GameTime(), 0);
        EXPECT_EQ(engine.CurrentScore(), 0);
        EXPECT_EQ(game.events.shownScore, 0) << inRound;
        EXPECT_EQ(engine.NextLineTime(), 15000);
        EXPECT_EQ(engine.LineIntervalCut(), 100);
        EXPECT_EQ(game.events.endedGames + game.events.storedResults, 0);

        // Registering again starts the new player's lights at phase 1.
        engine.SetPlayerInfo(next);
        EXPECT_TRUE(engine.TimerStartOn());
        EXPECT_EQ(engine.StartPhase(), 1);
        for (int i = 0; i < 4; ++i)
            engine.AdvanceStartLights();
        EXPECT_TRUE(engine.TimerMainOn());
        EXPECT_EQ(engine.CurrentLine(), 7) << inRound;
        for (int i = 0; i < GameEngine::LineCount; ++i)
            EXPECT_EQ(engine.Lines(i).IsEmpty(), i > 7) << "line " << i;
        // The key set is built for language 0 at the new player's level 1.
        EXPECT_EQ(engine.KeySet(), BuildKeySet(0, 1));
    }
}
