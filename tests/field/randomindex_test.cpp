// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "field/randomindex.h"

namespace {

TEST(RandomIndex, OneIsAlwaysZeroAndBadCountIsAnError)
{
    RandomGenerator random(1);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(random.RandomIndex(1), 0);
    // Drawn inside the engine's timers: a debug build stops at the assertion, a release build
    // draws 0 rather than throw.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(random.RandomIndex(0), 0), "needs n >= 1");
    EXPECT_DEBUG_DEATH(EXPECT_EQ(random.RandomIndex(-3), 0), "needs n >= 1");
}

// Every token of the longest key set must be drawn, the last ones as often as the first.
TEST(RandomIndex, DrawsEveryIndexOfALongKeySetEvenly)
{
    RandomGenerator random(2024);
    const int n = 104;
    const int draws = n * 2000;
    std::vector<int> counts(n);
    for (int i = 0; i < draws; ++i)
        ++counts[static_cast<size_t>(random.RandomIndex(n))];
    for (int k = 0; k < n; ++k) {
        EXPECT_GT(counts[static_cast<size_t>(k)], 1700) << "index " << k;
        EXPECT_LT(counts[static_cast<size_t>(k)], 2300) << "index " << k;
    }
}

TEST(RandomIndex, SameSeedSameDraws)
{
    RandomGenerator a(77), b(77), c(78);
    std::vector<int> drawsA, drawsB, drawsC;
    for (int i = 0; i < 50; ++i) {
        drawsA.push_back(a.RandomIndex(3));
        drawsB.push_back(b.RandomIndex(3));
        drawsC.push_back(c.RandomIndex(3));
    }
    EXPECT_EQ(drawsA, drawsB);
    EXPECT_NE(drawsA, drawsC);
}

} // namespace
