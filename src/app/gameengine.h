// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "field/line.h"
#include "field/randomindex.h"
#include "results/player.h"

enum class Direction : int16_t { RightToLeft = 0, LeftToRight = 1, AnyOrder = 2 };

// A direction arrow beside the current line, in twips; picture 0 shows nothing.
struct Arrow {
    int Left = 0;
    int Top = 0;
    int Picture = 0;
    bool operator==(const Arrow&) const = default;
};

// What the engine asks of the window that owns it. Every call is a request to show or play
// something; the engine's state is read back through its getters.
class GameListener {
public:
    virtual ~GameListener() = default;
    virtual void TimersChanged() {}
    virtual void ScoreShown(int16_t /*score*/) {}
    virtual void GameTimeShown(int32_t /*ms*/) {}
    virtual void RoundTimeShown(int32_t /*ms*/) {}
    virtual void LightsShown(int /*picture*/) {}
    virtual void ArrowsMoved() {}
    virtual void WallChanged() {}
    virtual void LineChanged(int /*line*/) {}
    virtual void SoundRequested(const QString& /*fileName*/) {}
    virtual void LanguageChanged() {}
    virtual void NewGameWindowRequested() {}
    // The finished game's record, score and language filled in, to be kept in the results: a
    // copy fixed when the game ended, which nothing done to the player afterwards changes.
    virtual void StoreResult(const std::shared_ptr<Player>& /*player*/) {}
    // The record goes on to the end-of-game window.
    virtual void GameEnded(const std::shared_ptr<Player>& /*player*/) {}
};

// The rules of the game, free of widgets: the owner forwards its three timers' ticks and the
// typed characters, and the engine reads time from the injected millisecond tick counter.
class GameEngine {
public:
    using TickCounter = std::function<int64_t()>;

    static constexpr int LineCount = 16;
    static constexpr int StartInterval = 750;
    static constexpr int MainInterval = 100;
    static constexpr int RoundInterval = 100;
    static constexpr int32_t GameTimeCeiling = 32399900;
    static constexpr int32_t IdleLimit = 2400;

    GameEngine(TickCounter tickCount, uint64_t seed);
    virtual ~GameEngine() = default;

    void SetListener(GameListener* listener);

    // Calls of the other windows.
    void SetPlayerInfo(std::shared_ptr<Player> NewPlayer);
    void SetPlayerInfoFromTopResults(std::shared_ptr<Player> NewPlayer);
    std::shared_ptr<Player> GetPlayerInfo() const { return player_; }
    int16_t Lan() const { return lan_; }
    void SetLan(int16_t lan);
    QString LanString() const;
    bool GameStatusIndicator() const { return gameStatusIndicator_; }

    // The start button: without a registered player it asks for the new-game window; with one
    // it shows the score and lights the start lights, unless the game clock already runs.
    void StartGame();
    // A character typed into the wall: clears the brick it matches or costs a penalty.
    void TypeCharacter(QChar typed);
    // The three timers' ticks: the next start light (the last one starts the round), the game
    // clock with its new lines and ends, and the round clock with the idle time.
    void AdvanceStartLights();
    void TickGameClock();
    void TickRoundClock();

    // The game-state reset of the window's load.
    void ResetGameState();
    // New game from the menu: every clock stops, the wall stays on screen.
    void StopGame();
    // Around a question that must not count as play time: every timer stops (lights included)
    // and ResumeClocks restarts exactly those that ran, so the game goes on where it was.
    void SuspendClocks();
    void ResumeClocks();
    bool ClocksSuspended() const { return suspended_.has_value(); }
    // Set by EndGame; the end-of-game window clears it when it closes.
    bool EndOfGamePending() const { return endOfGamePending_; }
    void EndOfGameWindowClosed() { endOfGamePending_ = false; }

    bool KeyMatches(QChar typed) const;
    double LineBonus() const;
    // The player's difficulty held to 1..60; everything in the game uses this value.
    int16_t Difficulty() const;
    // The language the running (or last) game is played in: the one its key set was built for.
    int16_t GameLan() const { return gameLan_; }

    // State, read by the window and the tests.
    bool TimerStartOn() const { return timerStartOn_; }
    bool TimerMainOn() const { return timerMainOn_; }
    bool TimerRoundOn() const { return timerRoundOn_; }
    // The line at `index`, 0 to LineCount - 1; any other index asserts in a debug build and reads
    // an empty line in a release build.
    const Line& Lines(int index) const;
    int16_t CurrentLine() const { return currentLine_; }
    Direction CurrentDirection() const { return direction_; }
    int16_t Position() const { return position_; }
    // The character that clears the brick the round asks for next: the marked one, or in any
    // order the first brick left. A null character when the line holds none.
    QChar RightKey() const;
    int16_t StartPhase() const { return startPhase_; }
    int32_t GameTime() const { return gameTime_; }
    int32_t RoundTime() const { return roundTime_; }
    int32_t IdleTime() const { return idleTime_; }
    int32_t NextLineTime() const { return nextLineTime_; }
    int32_t LineIntervalCut() const { return lineIntervalCut_; }
    int16_t CurrentScore() const { return currentScore_; }
    bool GameActive() const { return gameActive_; }
    bool SoundOn() const { return soundOn_; }
    void SetSoundOn(bool on) { soundOn_ = on; }
    const QStringList& KeySet() const { return keySet_; }
    Arrow Direction1() const { return direction1_; }
    Arrow Direction2() const { return direction2_; }
    int LightsPicture() const { return lightsPicture_; }

protected:
    // For tests that set up a position directly.
    Line& MutableLine(int index) { return lines_.at(static_cast<size_t>(index)); }
    void SetCurrentScore(int16_t score) { currentScore_ = score; }
    void SetCurrentLine(int16_t line) { currentLine_ = line; }
    void SetClocks(int32_t gameTime, int32_t roundTime)
    {
        gameTime_ = gameTime;
        roundTime_ = roundTime;
    }
    void SetDirection(Direction direction, int16_t position);
    void SetNextLineTime(int32_t ms) { nextLineTime_ = ms; }
    // The tokens of the game's language and difficulty.
    virtual QStringList BuildGameKeySet() const;

private:
    void GenerateLine();
    void AddLine();
    void PrepareRound(bool newRound);
    bool CheckGameClock();
    void EndGame();
    void ApplyWrongKeyPenalty();
    // 10 % of the score's size and 50 more off, whatever its sign.
    double ScoreAfterFullPenalty() const;
    void ClearArrows();

    void SetScore(double value);
    void ShowScore();
    void ShowLights(int picture);
    void PlaySound(const QString& fileName);
    void SetTimers(std::optional<bool> start, std::optional<bool> main, std::optional<bool> round);
    void ClearTickBases();
    void ShowClocks();

    TickCounter tickCount_;
    RandomGenerator random_;
    GameListener defaultListener_;
    GameListener* listener_ = &defaultListener_;

    std::array<Line, LineCount> lines_;
    int32_t gameTime_ = 0;
    int32_t roundTime_ = 0;
    int32_t idleTime_ = 0;
    int32_t nextLineTime_ = 15000;
    int32_t lineIntervalCut_ = 100;
    int16_t currentScore_ = 0;
    int16_t startPhase_ = -1;
    int16_t currentLine_ = -1;
    Direction direction_ = Direction::RightToLeft;
    int16_t position_ = -1;
    int16_t lan_ = 0;
    int16_t gameLan_ = 0;
    // Set by a new registration: the next round builds a fresh wall.
    bool wallPending_ = false;
    bool soundOn_ = true;
    bool gameActive_ = false;
    bool gameStatusIndicator_ = false;
    bool endOfGamePending_ = false;
    std::shared_ptr<Player> player_;
    QStringList keySet_;
    std::optional<int64_t> lastMainTick_;
    std::optional<int64_t> lastRoundTick_;

    bool timerStartOn_ = false;
    bool timerMainOn_ = false;
    bool timerRoundOn_ = false;
    struct RunningTimers {
        bool start, main, round;
    };
    std::optional<RunningTimers> suspended_;
    Arrow direction1_;
    Arrow direction2_;
    int lightsPicture_ = 30;
};
