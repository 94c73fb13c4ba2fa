// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// roundkeys: prints the right keys of the first rounds of a game started with a fixed seed,
// one round a line, as xdotool key names. The peer benchmark types them into the real window,
// so every key it sends is judged right and the game never ends early.
//
// Usage: roundkeys SEED LANGUAGE DIFFICULTY ROUNDS

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "app/gameengine.h"

namespace {

// The key name xdotool needs for a character.
QString KeyName(QChar typed)
{
    switch (typed.unicode()) {
    case 13: return QStringLiteral("Return");
    case ' ': return QStringLiteral("space");
    case '*': return QStringLiteral("asterisk");
    case '.': return QStringLiteral("period");
    case ',': return QStringLiteral("comma");
    case '-': return QStringLiteral("minus");
    default: return typed.isLetterOrNumber() ? QString(typed) : QStringLiteral("U%1").arg(typed.unicode(), 4, 16, QChar(u'0'));
    }
}

void RunStartLights(GameEngine& engine)
{
    while (engine.TimerStartOn())
        engine.AdvanceStartLights();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: roundkeys SEED LANGUAGE DIFFICULTY ROUNDS\n");
        return 2;
    }
    const uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const auto lan = static_cast<int16_t>(std::atoi(argv[2]));
    const auto difficulty = static_cast<int16_t>(std::atoi(argv[3]));
    const int rounds = std::atoi(argv[4]);

    // The clock moves a tenth of a second per key, well inside every time limit of a round.
    int64_t now = 1000;
    GameEngine engine([&now] { return now; }, seed);
    engine.SetLan(lan);
    auto player = std::make_shared<Player>();
    player->SetDifficulty(difficulty);
    engine.SetPlayerInfo(player);

    for (int round = 0; round < rounds && engine.GameActive(); ++round) {
        RunStartLights(engine);
        now += 100;
        engine.TickGameClock();
        QStringList keys;
        const int16_t line = engine.CurrentLine();
        while (engine.GameActive() && engine.CurrentLine() == line && !engine.TimerStartOn()) {
            const QChar key = engine.RightKey();
            keys << KeyName(key);
            now += 100;
            engine.TickGameClock();
            engine.TypeCharacter(key);
        }
        std::printf("%s\n", qPrintable(keys.join(u' ')));
    }
    return 0;
}
