#include <gtest/gtest.h>

#include "app/gameengine.h"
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
};

// A fresh engine of its own, in the first round of a game at difficulty 5.
struct RunningGame {
    explicit RunningGame(FakeClock& clock)
        : engine(clock.Counter(), 3)
    {
        engine.SetListener(&events);
        player->SetDifficulty(5);
        engine.SetPlayerInfo(player);
        for (int i = 0; i < 4; ++i)
            engine.timerStart_Timer();
    }
    TestEngine engine;
    RecordingListener events;
    std::shared_ptr<Player> player = std::make_shared<Player>();
};

class GameEngineTest : public ::testing::Test {
protected:
    GameEngineTest()
        : engine(clock.Counter(), 7)
    {
        engine.SetListener(&events);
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
        clock.now += GameEngine::StartInterval;
        engine.timerStart_Timer();
    }

    // Two overall-clock ticks: the first only takes the tick base.
    void RunPastFirstInterval()
    {
        engine.timerMain_Timer();
        clock.now += 100;
        engine.timerMain_Timer();
    }

    // The current line with a single brick left, at the position the round asks for next.
    void LeaveOneBrick(int16_t line, const QString& token)
    {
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
    EXPECT_TRUE(engine.TimerStartOn());
    for (int i = 0; i < 3; ++i)
        TickStart();
    EXPECT_EQ(events.lights, (QList<int>{31, 32, 33}));
    EXPECT_EQ(events.sounds, (QStringList{"Lights1.wav", "Lights1.wav", "Lights2.wav"}));
    EXPECT_FALSE(engine.TimerMainOn());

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

TEST_F(GameEngineTest, LaterRoundStartsWithOneDarkStep)
{
    StartFirstRound();
    RunPastFirstInterval();
    LeaveOneBrick(7, "203*a*");
    events.lights.clear();

    engine.Form_KeyPress(u'a');
    EXPECT_EQ(engine.CurrentLine(), 6);
    EXPECT_FALSE(engine.TimerMainOn());
    EXPECT_EQ(engine.RoundTime(), 0);
    for (int i = 0; i < 4; ++i)
        TickStart();
    EXPECT_EQ(events.lights, (QList<int>{30, 31, 32, 33}));
    EXPECT_FALSE(engine.TimerMainOn());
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
    engine.pbStart_Click();
    EXPECT_EQ(engine.StartPhase(), 1);

    StartFirstRound();
    engine.pbStart_Click();
    EXPECT_TRUE(engine.TimerMainOn());
    EXPECT_FALSE(engine.TimerStartOn());
}

TEST_F(GameEngineTest, StartButtonWithoutGameAsksForRegistration)
{
    engine.pbStart_Click();
    EXPECT_EQ(events.newGameRequests, 1);
    EXPECT_FALSE(engine.TimerStartOn());
}

TEST_F(GameEngineTest, KeyBeforeOverallClockHasCountedIsWrong)
{
    StartFirstRound();
    const QString word = engine.Lines(7).FieldChar(engine.Position() < 0 ? 0 : engine.Position());
    engine.timerMain_Timer(); // first tick only takes the tick base
    ASSERT_EQ(engine.GameTime(), 0);

    engine.Form_KeyPress(word == "MEZ" ? QChar(u' ') : word.at(0));
    EXPECT_EQ(events.sounds.last(), "Error.wav");
    EXPECT_EQ(engine.CurrentScore(), -50);
    EXPECT_EQ(engine.CurrentLine(), 8) << "a wrong key pushes a line in";
}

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
        e.MutableLine(c.line).SetCharToField(0, "203*a*");
        e.SetDirection(Direction::LeftToRight, 0);
        e.SetCurrentScore(c.score);
        const int32_t cutBefore = e.LineIntervalCut();

        e.Form_KeyPress(u'~');
        const int16_t score = c.ends ? p->Score() : e.CurrentScore();
        EXPECT_EQ(score, c.expectedScore) << "score " << c.score << " line " << c.line;
        EXPECT_EQ(rec.endedGames, c.ends ? 1 : 0) << "score " << c.score << " line " << c.line;
        EXPECT_FALSE(e.GameStatusIndicator());
        if (!c.ends) {
            EXPECT_EQ(e.CurrentLine(), c.line + 1);
            EXPECT_TRUE(e.TimerMainOn());
            EXPECT_EQ(e.LineIntervalCut(), cutBefore + 100);
        }
    }
}

TEST_F(GameEngineTest, IdleOverLimitEndsWithThousandOffAndFloor)
{
    for (const auto& [start, expected] : {std::pair{200, -800}, std::pair{-9500, -9999}}) {
        RunningGame game(clock);
        TestEngine& e = game.engine;
        RecordingListener& rec = game.events;
        const auto& p = game.player;
        e.SetCurrentScore(static_cast<int16_t>(start));

        // 2.4 s of round time is still allowed.
        e.timerRound_Timer();
        clock.now += 2400;
        e.timerRound_Timer();
        e.timerMain_Timer();
        EXPECT_EQ(rec.endedGames, 0);

        clock.now += 100;
        e.timerRound_Timer();
        e.timerMain_Timer();
        EXPECT_EQ(rec.endedGames, 1);
        EXPECT_EQ(p->Score(), expected);
        EXPECT_EQ(e.IdleTime(), 0);
        EXPECT_FALSE(e.GameActive());
    }
}

TEST_F(GameEngineTest, IdleTimeDoesNotGrowDuringStartLights)
{
    engine.SetPlayerInfo(player);
    for (int i = 0; i < 3; ++i)
        TickStart();
    EXPECT_FALSE(engine.TimerRoundOn());
    EXPECT_EQ(engine.IdleTime(), 0);
}

TEST_F(GameEngineTest, LinesArePushedAtFifteenSecondsThenEachIntervalShorter)
{
    StartFirstRound();
    engine.timerMain_Timer();
    QList<int32_t> pushedAt;
    bool wrongKeyTyped = false;
    while (pushedAt.size() < 3) {
        const qsizetype soundsBefore = events.sounds.count("Line.wav");
        const int32_t gameTime = engine.GameTime();
        clock.now += 100;
        engine.timerMain_Timer();
        if (events.sounds.count("Line.wav") > soundsBefore)
            pushedAt << gameTime;
        if (pushedAt.size() == 1 && !wrongKeyTyped) {
            engine.Form_KeyPress(u'~');
            wrongKeyTyped = true;
        }
    }
    // 15.0 s, then 14.9 s later, then 14.8 s less the wrong key's 0.1 s.
    EXPECT_EQ(pushedAt, (QList<int32_t>{15000, 29900, 44600}));
    EXPECT_EQ(engine.CurrentLine(), 7 + 4);
}

TEST_F(GameEngineTest, AnyOrderRemovesEveryMatchingBrickAsteriskIncluded)
{
    StartFirstRound();
    RunPastFirstInterval();
    Line& line = engine.MutableLine(7);
    for (int i = 0; i < Line::FieldCount; ++i)
        line.SetCharToField(i, i % 3 == 0 ? "237*HVE*" : "203*a*");
    engine.SetDirection(Direction::AnyOrder, -1);

    engine.Form_KeyPress(u'*');
    for (int i = 0; i < Line::FieldCount; ++i)
        EXPECT_EQ(line.FieldChar(i), i % 3 == 0 ? "" : "a") << "cell " << i;
    engine.Form_KeyPress(u'A');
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
    for (int i = 9; i >= 7; --i) {
        const QString word = engine.Lines(7).FieldChar(i);
        engine.Form_KeyPress(word == "MEZ" ? QChar(u' ') : word == "ENT" ? QChar(13) : word.at(0));
    }
    ASSERT_EQ(engine.Position(), 6);

    engine.Form_KeyPress(u'~');
    EXPECT_EQ(engine.CurrentLine(), 8);
    EXPECT_EQ(engine.Position(), 6);
    EXPECT_EQ(engine.CurrentDirection(), Direction::RightToLeft);
    for (int i = 0; i < Line::FieldCount; ++i)
        EXPECT_EQ(engine.Lines(8).FieldFullChar(i), i >= 7 ? "" : before[i]) << "cell " << i;
    EXPECT_FALSE(engine.Lines(0).IsEmpty());
    EXPECT_EQ(engine.Direction2().Top, 495 + 435 * 8) << "the arrow follows the line";
}

TEST_F(GameEngineTest, LineBonusWorkedExample)
{
    StartFirstRound();
    LeaveOneBrick(5, "203*a*");
    engine.SetClocks(40000, 8000);
    engine.SetCurrentScore(100);
    EXPECT_DOUBLE_EQ(engine.LineBonus(), 31.5);

    engine.Form_KeyPress(u'a');
    EXPECT_EQ(engine.CurrentScore(), 132);
    EXPECT_TRUE(engine.TimerStartOn());
}

TEST_F(GameEngineTest, ScoreSaturatesAndZeroRoundTimeAddsNoRoundTerm)
{
    StartFirstRound();
    LeaveOneBrick(5, "203*a*");
    engine.SetClocks(100, 0);
    engine.SetCurrentScore(32700);
    EXPECT_DOUBLE_EQ(engine.LineBonus(), 2.1 * 6000);
    engine.Form_KeyPress(u'a');
    EXPECT_EQ(engine.CurrentScore(), 32767);
}

TEST_F(GameEngineTest, ClearingLineZeroAddsBonusAndThousandAndWins)
{
    engine.SetLan(4);
    StartFirstRound();
    LeaveOneBrick(0, "207*ENT*");
    engine.SetClocks(40000, 8000);
    engine.SetCurrentScore(100);

    engine.Form_KeyPress(QChar(13));
    EXPECT_TRUE(engine.GameStatusIndicator());
    EXPECT_EQ(player->Score(), 1132);
    EXPECT_EQ(player->Language(), "EN");
    EXPECT_EQ(events.storedResults, 1);
    EXPECT_EQ(events.endedGames, 1);
    EXPECT_EQ(events.sounds.last(), "Eog.wav");
    EXPECT_EQ(engine.CurrentScore(), 0);
    EXPECT_FALSE(engine.GameActive());
    EXPECT_FALSE(engine.TimerMainOn());
    EXPECT_EQ(engine.NextLineTime(), 15000);
    EXPECT_TRUE(engine.EndOfGamePending());
}

TEST_F(GameEngineTest, OverallClockCeilingEndsTheGameAsLost)
{
    StartFirstRound();
    engine.SetClocks(GameEngine::GameTimeCeiling + 50, 0);
    engine.timerMain_Timer();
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
    engine.SuspendClocks();
    clock.now += 60000;
    engine.ResumeClocks();
    engine.timerMain_Timer();
    EXPECT_EQ(engine.GameTime(), gameTime);
}

} // namespace
