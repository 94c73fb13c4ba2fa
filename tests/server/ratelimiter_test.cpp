// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/ratelimiter.h"

#include <gtest/gtest.h>

namespace {

TEST(RateLimiter, CountsEachAddressPerMinuteAndStartsAgainWithTheNext)
{
    RateLimiter limiter(3);
    const RateLimiter::Clock::time_point start = RateLimiter::Clock::now();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow("10.0.0.1", start + std::chrono::seconds(i)));
    EXPECT_FALSE(limiter.Allow("10.0.0.1", start + std::chrono::seconds(59)));
    EXPECT_TRUE(limiter.Allow("10.0.0.2", start + std::chrono::seconds(59)));
    EXPECT_TRUE(limiter.Allow("10.0.0.1", start + std::chrono::seconds(60)));

    RateLimiter off(0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(off.Allow("10.0.0.1", start));
}

} // namespace
