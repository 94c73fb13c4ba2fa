// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "app/gameengine.h"
#include "fakeclock.h"

// Plays a whole game through the engine's public handlers, driving its three timers the way
// the window's timers would, at a chosen typing speed and error rate.
class BotPlayer {
public:
    struct Style {
        int msPerKey = 300;
        double errorRate = 0.0;
        uint64_t seed = 1;
    };
    struct Outcome {
        bool ended = false;
        bool won = false;
        int16_t score = 0;
        int keysTyped = 0;
        int wrongKeys = 0;
        int64_t gameLengthMs = 0;
    };

    BotPlayer(int16_t lan, int16_t difficulty, Style style);
    Outcome Play(int64_t timeLimitMs = 3'600'000);

    GameEngine& Engine() { return engine_; }

private:
    struct Events : RecordingListener {
        bool ended = false;
        void GameEnded(const std::shared_ptr<Player>& p) override
        {
            RecordingListener::GameEnded(p);
            ended = true;
        }
    };

    QChar CorrectKey() const;
    void TypeOneKey(Outcome& outcome);
    void FollowTimers();

    Style style_;
    FakeClock clock_;
    Events events_;
    GameEngine engine_;
    RandomGenerator typingRandom_;
    int16_t lan_;
    int16_t difficulty_;
    bool startOn_ = false, mainOn_ = false, roundOn_ = false;
    int64_t nextStart_ = 0, nextMain_ = 0, nextRound_ = 0, nextKey_ = 0;
};
