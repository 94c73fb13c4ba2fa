// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/ratelimiter.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

namespace {

TEST(RateLimiter, CountsEachAddressPerMinuteAndStartsAgainWithTheNext)
{
    // Allows three requests per address per minute.
    RateLimiter limiter(3);
    const RateLimiter::Clock::time_point start = RateLimiter::Clock::now();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow("10.0.0.1", start + std::chrono::seconds(i)));
    // The fourth request within the minute is refused, while another address keeps its own count.
    EXPECT_FALSE(limiter.Allow("10.0.0.1", start + std::chrono::seconds(59)));
    EXPECT_TRUE(limiter.Allow("10.0.0.2", start + std::chrono::seconds(59)));
    // Sixty seconds after the first request, the count starts again.
    EXPECT_TRUE(limiter.Allow("10.0.0.1", start + std::chrono::seconds(60)));

    // A limit of zero turns the limiter off.
    RateLimiter off(0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(off.Allow("10.0.0.1", start));
}

TEST(RateLimiter, EverNewSendersShareOneCountOnceTheTableIsFull)
{
    // The second argument caps the tracked addresses at three.
    RateLimiter limiter(2, 3);
    const RateLimiter::Clock::time_point start = RateLimiter::Clock::now();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow("10.0.0." + std::to_string(i), start));
    // The fourth sender and all after it share one count of two.
    EXPECT_TRUE(limiter.Allow("10.0.1.1", start));
    EXPECT_TRUE(limiter.Allow("10.0.1.2", start));
    EXPECT_FALSE(limiter.Allow("10.0.1.3", start));
    // The shared count takes no slot, so three senders are still tracked.
    EXPECT_EQ(limiter.TrackedSenders(), 3u);
    EXPECT_TRUE(limiter.Allow("10.0.0.0", start)); // a known sender keeps its own count
    // The shared count, too, starts again after a minute.
    EXPECT_TRUE(limiter.Allow("10.0.1.3", start + std::chrono::minutes(1)));
}

TEST(RateLimiter, AnIpv6ClientCountsByItsNetworkAndAMappedIpv4OneByItsAddress)
{
    // Builds a bare socket address of either family, port left zero, for SenderKey.
    auto key = [](const char* address) {
        sockaddr_storage storage{};
        if (inet_pton(AF_INET, address, &reinterpret_cast<sockaddr_in*>(&storage)->sin_addr) == 1) {
            storage.ss_family = AF_INET;
        } else {
            storage.ss_family = AF_INET6;
            inet_pton(AF_INET6, address, &reinterpret_cast<sockaddr_in6*>(&storage)->sin6_addr);
        }
        return SenderKey(reinterpret_cast<sockaddr*>(&storage));
    };
    // IPv4 keys by its address, an IPv4-mapped IPv6 address by the IPv4 inside, and other IPv6 by
    // its /64 network, so two hosts on one /64 share a count.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"192.0.2.7", "192.0.2.7"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2:aaaa::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(key(address), expected) << address;
}

} // namespace
