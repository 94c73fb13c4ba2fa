// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "botplayer.h"

namespace {

// Plays whole games with bots of a set typing speed, error rate and seed, and checks how they end:
// a fast bot that never errs wins at difficulty 5 with over 1000 points, a bot taking two seconds
// a key loses, and equal styles give equal games.
TEST(BotGame, FastAccurateBotWinsDifficultyFive)
{
    BotPlayer bot(0, 5, {.msPerKey = 250, .errorRate = 0.0, .seed = 11});
    const auto outcome = bot.Play();
    ASSERT_TRUE(outcome.ended);
    EXPECT_TRUE(outcome.won);
    EXPECT_GT(outcome.score, 1000);
    EXPECT_EQ(outcome.wrongKeys, 0);
}

TEST(BotGame, SlowBotLosesToTheLineTimer)
{
    BotPlayer bot(1, 5, {.msPerKey = 2000, .errorRate = 0.0, .seed = 12});
    const auto outcome = bot.Play();
    ASSERT_TRUE(outcome.ended);
    EXPECT_FALSE(outcome.won);
    EXPECT_EQ(outcome.wrongKeys, 0);
    EXPECT_EQ(bot.Engine().CurrentLine(), 15) << "the wall was full when the next line came";
}

TEST(BotGame, SameSeedSameGame)
{
    const BotPlayer::Style style{.msPerKey = 400, .errorRate = 0.05, .seed = 99};
    // Each game runs on a newly built bot, so matching score, key count and length mean the seed
    // alone fixes the game.
    const auto first = BotPlayer(3, 20, style).Play();
    const auto second = BotPlayer(3, 20, style).Play();
    ASSERT_TRUE(first.ended);
    EXPECT_EQ(first.score, second.score);
    EXPECT_EQ(first.keysTyped, second.keysTyped);
    EXPECT_EQ(first.gameLengthMs, second.gameLengthMs);

    // Only the seed differs here, from 99 to 100; the count of keys typed must change with it.
    const auto other = BotPlayer(3, 20, {.msPerKey = 400, .errorRate = 0.05, .seed = 100}).Play();
    EXPECT_NE(other.keysTyped, first.keysTyped);
}

} // namespace
