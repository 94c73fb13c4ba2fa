// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <benchmark/benchmark.h>

#include "app/gameengine.h"
#include "app/keysets.h"

namespace {

class BenchEngine : public GameEngine {
public:
    using GameEngine::GameEngine;
    using GameEngine::MutableLine;
    using GameEngine::SetDirection;
};

// One correct key in a running round: the engine tests it against the current line and
// empties the brick. The brick is put back each time so the round never ends.
void BM_CorrectKeyPress(benchmark::State& state)
{
    int64_t now = 1000;
    BenchEngine engine([&now] { return now; }, 42);
    auto player = std::make_shared<Player>();
    player->SetDifficulty(60);
    engine.SetPlayerInfo(player);
    for (int i = 0; i < 4; ++i)
        engine.AdvanceStartLights();
    engine.TickGameClock();
    now += 100;
    engine.TickGameClock();

    const int line = engine.CurrentLine();
    for (auto _ : state) {
        engine.MutableLine(line).SetCharToField(9, QStringLiteral("118*ž*"));
        engine.SetDirection(Direction::RightToLeft, 9);
        engine.TypeCharacter(QChar(0x017E));
    }
    if (engine.CurrentScore() != 0)
        state.SkipWithError("a key press went wrong");
}
BENCHMARK(BM_CorrectKeyPress);

// A new brick line drawn from the longest key set.
void BM_GenerateLine(benchmark::State& state)
{
    const QStringList keySet = BuildKeySet(0, 60);
    RandomGenerator random(7);
    Line line;
    for (auto _ : state) {
        line.GenerateContent(keySet, random);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_GenerateLine);

} // namespace
