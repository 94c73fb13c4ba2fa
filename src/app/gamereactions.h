// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <array>
#include <memory>

#include "app/gameengine.h"

class QLabel;
class QTimer;
class QWidget;
class AutoSender;
class DigitClock;
class LineWidget;
class PlayField;
class Score;
class SoundPlayer;

// The parts of the main window that show the game; the window builds them, the reactions
// update them.
struct GameDisplays {
    PlayField* field = nullptr;
    std::array<LineWidget*, GameEngine::LineCount> lines{};
    QLabel* direction1 = nullptr;
    QLabel* direction2 = nullptr;
    QLabel* lights = nullptr;
    DigitClock* roundClock = nullptr;
    DigitClock* gameClock = nullptr;
    Score* score = nullptr;
};

// What the main window does when the engine asks: runs the timers the engine wants and feeds
// their ticks back, refreshes the wall, the clocks, the score and the lights, plays sounds,
// keeps the finished game's result and hands it to the automatic sending. Requests that need
// another window are passed on as signals. It lays nothing out.
class GameReactions : public QObject, public GameListener {
    Q_OBJECT
public:
    // `dialogParent` carries the questions and warnings about saving a result.
    GameReactions(GameEngine& engine, const GameDisplays& displays, const QString& dataDir, QWidget* dialogParent);

    SoundPlayer* Sounds() const { return sounds_; }
    AutoSender* Sender() const { return sender_; }

    // The score and the clocks as a screen reader says them: "Score 120", "Game time 0:01:05,3".
    void NameDisplays();
    // The play field tells the characters left in the line being typed.
    void DescribeCurrentLine();

signals:
    void LanguageSwitched();
    void NewGameWindowNeeded();
    void EndOfGameWindowNeeded(const std::shared_ptr<Player>& player);

private:
    void MakeTimers();
    void PlaceArrow(QLabel* arrow, const Arrow& state);

    // GameListener
    void TimersChanged() override;
    void ScoreShown(int16_t score) override;
    void GameTimeShown(int32_t ms) override;
    void RoundTimeShown(int32_t ms) override;
    void LightsShown(int picture) override;
    void ArrowsMoved() override;
    void WallChanged() override;
    void LineChanged(int line) override;
    void SoundRequested(const QString& fileName) override;
    void LanguageChanged() override;
    void StoreResult(const std::shared_ptr<Player>& player) override;
    void NewGameWindowRequested() override;
    void GameEnded(const std::shared_ptr<Player>& player) override;

    GameEngine& engine_;
    GameDisplays displays_;
    QString dataDir_;
    QWidget* dialogParent_;
    int32_t roundTimeShown_ = 0;
    int32_t gameTimeShown_ = 0;
    QTimer* timerStart_ = nullptr;
    QTimer* timerMain_ = nullptr;
    QTimer* timerRound_ = nullptr;
    SoundPlayer* sounds_ = nullptr;
    AutoSender* sender_ = nullptr;
};
