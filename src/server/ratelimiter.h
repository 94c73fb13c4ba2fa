// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

// Counts results per sending address in one-minute windows. All counts start again with each
// new window, so the table never holds more than one minute's senders.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // 0 lets everything through.
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

    // Counts one result from `address`; false when it is one too many for this minute.
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    const int perMinute_;
    std::mutex mutex_;
    Clock::time_point windowStart_{};
    std::unordered_map<std::string, int> counts_;
};
