// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <unordered_map>

// Counts results per sender in one-minute windows. All counts start again with each new window,
// and one window tracks at most `maxSenders` senders: those beyond share one count, so a flood
// from ever new addresses neither grows the table nor gets through unlimited.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kDefaultMaxSenders = 100000;

    // 0 lets everything through.
    explicit RateLimiter(int perMinute, size_t maxSenders = kDefaultMaxSenders) : perMinute_(perMinute), maxSenders_(maxSenders) {}

    // Counts one result from `sender` (see SenderKey); false when it is one too many for this minute.
    bool Allow(const std::string& sender, Clock::time_point now = Clock::now());
    size_t TrackedSenders();

private:
    const int perMinute_;
    const size_t maxSenders_;
    std::mutex mutex_;
    Clock::time_point windowStart_{};
    std::unordered_map<std::string, int> counts_;
    int overflow_ = 0;
};

// Who a client counts as: its IPv4 address (also when it came as an IPv4-mapped IPv6 address),
// or the /64 network of its IPv6 address, since one household or school gets a whole /64.
std::string SenderKey(const sockaddr* address);
// The same for an address written as text; text that is no address is its own key.
std::string SenderKey(const std::string& address);
