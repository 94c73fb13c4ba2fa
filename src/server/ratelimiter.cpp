// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/ratelimiter.h"

bool RateLimiter::Allow(const std::string& address, Clock::time_point now)
{
    if (perMinute_ <= 0)
        return true;
    std::lock_guard lock(mutex_);
    if (now - windowStart_ >= std::chrono::minutes(1)) {
        windowStart_ = now;
        counts_.clear();
    }
    return ++counts_[address] <= perMinute_;
}
