// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/ratelimiter.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

bool RateLimiter::Allow(const std::string& sender, Clock::time_point now)
{
    // A limit of zero or below lets every request through.
    if (perMinute_ <= 0)
        return true;
    std::lock_guard lock(mutex_);
    // Fixed one-minute windows: the first call a minute or more after the window began clears
    // every count, so all budgets refill at once.
    if (now - windowStart_ >= std::chrono::minutes(1)) {
        windowStart_ = now;
        counts_.clear();
        overflow_ = 0;
    }
    const auto known = counts_.find(sender);
    if (known != counts_.end())
        return ++known->second <= perMinute_;
    // Once maxSenders_ senders are tracked, each new one shares the single overflow count, which
    // caps the map's size but limits those senders together.
    if (counts_.size() < maxSenders_)
        return ++counts_[sender] <= perMinute_;
    return ++overflow_ <= perMinute_;
}

size_t RateLimiter::TrackedSenders()
{
    std::lock_guard lock(mutex_);
    return counts_.size();
}

std::string SenderKey(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (!address)
        return text;
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
        return text;
    }
    if (address->sa_family != AF_INET6)
        return text;
    const in6_addr& v6 = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    // An IPv4 address arriving on an IPv6 socket gets the same key as over IPv4.
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        inet_ntop(AF_INET, &v6.s6_addr[12], text, sizeof text);
        return text;
    }
    // Only the first 8 bytes are kept, so every address in one /64 shares a key, e.g.
    // 2001:db8:1:2::5 gives "2001:db8:1:2::/64".
    in6_addr network{};
    std::memcpy(network.s6_addr, v6.s6_addr, 8);
    inet_ntop(AF_INET6, &network, text, sizeof text);
    return std::string(text) + "/64";
}

std::string SenderKey(const std::string& address)
{
    sockaddr_in v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        return SenderKey(reinterpret_cast<const sockaddr*>(&v4));
    }
    sockaddr_in6 v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        return SenderKey(reinterpret_cast<const sockaddr*>(&v6));
    }
    // Text that parses as neither family is its own key, unchanged.
    return address;
}
