// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "app/gameengine.h"

// A millisecond tick counter that moves only when a test moves it.
struct FakeClock {
    int64_t now = 50000;
    GameEngine::TickCounter Counter()
    {
        return [this] { return now; };
    }
};

// Keeps what the engine asked its window to show and play.
struct RecordingListener : GameListener {
    QStringList sounds;
    QList<int> lights;
    int16_t shownScore = 0;
    int endedGames = 0;
    int storedResults = 0;
    int newGameRequests = 0;

    void SoundRequested(const QString& fileName) override { sounds << fileName; }
    void LightsShown(int picture) override { lights << picture; }
    void ScoreShown(int16_t score) override { shownScore = score; }
    void StoreResult(const std::shared_ptr<Player>&) override { ++storedResults; }
    void GameEnded(const std::shared_ptr<Player>&) override { ++endedGames; }
    void NewGameWindowRequested() override { ++newGameRequests; }
};
