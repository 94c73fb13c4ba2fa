// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "botplayer.h"

#include <algorithm>
#include <limits>

namespace {

// Drives a GameEngine in simulated time as a scripted typist. The constructor ties the engine to
// clock_'s counter, a seed and the events_ listener. Play installs a fresh Player and then loops.
// Each pass, FollowTimers notices timers the engine has switched on. The loop then picks the
// earliest due event among start lights, game clock, round clock and the next keystroke, jumps
// clock_.now to it and runs it. kNever marks a timer that is off, so it never wins the minimum.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

} // namespace

BotPlayer::BotPlayer(int16_t lan, int16_t difficulty, Style style)
    : style_(style)
    , engine_(clock_.Counter(), style.seed)
    , typingRandom_(style.seed ^ 0x5eedULL)
    , lan_(lan)
    , difficulty_(difficulty)
{
    engine_.SetListener(&events_);
}

QChar BotPlayer::CorrectKey() const
{
    const QChar key = engine_.RightKey();
    return key.isNull() ? u'~' : key;
}

void BotPlayer::TypeOneKey(Outcome& outcome)
{
    // With errorRate 0.05, a draw below 50 counts as a wrong key.
    const bool wrong = typingRandom_.RandomIndex(1000) < style_.errorRate * 1000;
    // No brick ever carries '~'.
    engine_.TypeCharacter(wrong ? u'~' : CorrectKey());
    ++outcome.keysTyped;
    outcome.wrongKeys += wrong ? 1 : 0;
}

// A timer switched on fires one interval later, then every interval until switched off.
void BotPlayer::FollowTimers()
{
    const auto follow = [this](bool on, bool& wasOn, int64_t& next, int interval) {
        if (on && !wasOn)
            next = clock_.now + interval;
        wasOn = on;
    };
    // Sampled before follow updates mainOn_, so typing starts one msPerKey after the main timer
    // switches on.
    const bool mainWasOn = mainOn_;
    follow(engine_.TimerStartOn(), startOn_, nextStart_, GameEngine::StartInterval);
    follow(engine_.TimerMainOn(), mainOn_, nextMain_, GameEngine::MainInterval);
    follow(engine_.TimerRoundOn(), roundOn_, nextRound_, GameEngine::RoundInterval);
    if (mainOn_ && !mainWasOn)
        nextKey_ = clock_.now + style_.msPerKey;
}

BotPlayer::Outcome BotPlayer::Play(int64_t timeLimitMs)
{
    auto player = std::make_shared<Player>();
    player->SetDifficulty(difficulty_);
    engine_.SetLan(lan_);
    engine_.SetPlayerInfo(player);

    Outcome outcome;
    const int64_t start = clock_.now;
    while (!events_.ended && clock_.now - start < timeLimitMs) {
        FollowTimers();
        const int64_t start_ = startOn_ ? nextStart_ : kNever;
        const int64_t main = mainOn_ ? nextMain_ : kNever;
        const int64_t round = roundOn_ ? nextRound_ : kNever;
        const int64_t key = mainOn_ ? nextKey_ : kNever;
        // On a tie, start wins over main, then round, then key. Only one event runs per pass, and
        // the others at the same time run on later passes.
        const int64_t next = std::min({start_, main, round, key});
        // With every timer off nothing can happen, so the loop stops instead of spinning until the
        // limit.
        if (next == kNever)
            break;
        clock_.now = next;
        if (next == start_) {
            nextStart_ += GameEngine::StartInterval;
            engine_.AdvanceStartLights();
        } else if (next == main) {
            nextMain_ += GameEngine::MainInterval;
            engine_.TickGameClock();
        } else if (next == round) {
            nextRound_ += GameEngine::RoundInterval;
            engine_.TickRoundClock();
        } else {
            nextKey_ += style_.msPerKey;
            TypeOneKey(outcome);
        }
    }
    outcome.ended = events_.ended;
    // gameLengthMs is simulated time. It can stop short of timeLimitMs when the game ends or every
    // timer is off.
    outcome.won = engine_.GameStatusIndicator();
    outcome.score = player->Score();
    outcome.gameLengthMs = clock_.now - start;
    return outcome;
}
