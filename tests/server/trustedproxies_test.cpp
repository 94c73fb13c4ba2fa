// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/trustedproxies.h"

#include <gtest/gtest.h>

namespace {

TEST(TrustedProxies, CountsTheAddressTheNearestUntrustedHopWasSeenFrom)
{
    QString error;
    const std::optional<TrustedProxies> proxies = TrustedProxies::Parse(QStringLiteral("192.0.2.10, 10.1.0.0/16,2001:db8::/32"), &error);
    ASSERT_TRUE(proxies) << error.toStdString();
    const struct {
        const char* peer;
        const char* forwardedFor;
        const char* counted;
    } cases[] = {
        // Nobody trusted: the header is anyone's to write.
        {"203.0.113.9", "198.51.100.1", "203.0.113.9"},
        {"192.0.2.11", "198.51.100.1", "192.0.2.11"},
        // One proxy: the address it appended.
        {"192.0.2.10", "198.51.100.1", "198.51.100.1"},
        {"::ffff:192.0.2.10", "198.51.100.1", "198.51.100.1"},
        // What the sender wrote itself, left of the proxy's entry, counts for nothing.
        {"192.0.2.10", "1.1.1.1, 2.2.2.2, 198.51.100.1", "198.51.100.1"},
        // A chain of trusted proxies (a network, IPv6) is walked over.
        {"192.0.2.10", "198.51.100.1, 10.1.200.3", "198.51.100.1"},
        {"2001:db8:5::1", "2001:db8:ffff::2,198.51.100.7", "198.51.100.7"},
        {"192.0.2.10", "198.51.100.1, 10.2.0.1", "10.2.0.1"},
        // Split over several headers, joined with commas.
        {"192.0.2.10", "198.51.100.1,,  10.1.0.5 ", "198.51.100.1"},
        // No header, or every hop trusted: the last address known.
        {"192.0.2.10", "", "192.0.2.10"},
        {"192.0.2.10", "10.1.0.1, 10.1.0.2", "10.1.0.1"},
        // Garbage where a proxy should have written an address: the proxy itself.
        {"192.0.2.10", "198.51.100.1, unknown", "192.0.2.10"},
        {"192.0.2.10", "unknown, 10.1.0.9", "10.1.0.9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proxies->ClientOf(c.peer, c.forwardedFor), c.counted) << c.peer << " / " << c.forwardedFor;
}

TEST(TrustedProxies, NetworkBoundsAndMistakes)
{
    QString error;
    const std::optional<TrustedProxies> proxies = TrustedProxies::Parse(QStringLiteral("10.0.0.0/9, 2001:db8::/127, 0.0.0.0/0"), &error);
    ASSERT_TRUE(proxies) << error.toStdString();
    EXPECT_FALSE(proxies->Empty());
    const std::optional<TrustedProxies> narrow = TrustedProxies::Parse(QStringLiteral("10.0.0.0/9, 2001:db8::/127"), &error);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->ClientOf("10.127.255.255", "198.51.100.1"), "198.51.100.1");
    EXPECT_EQ(narrow->ClientOf("10.128.0.0", "198.51.100.1"), "10.128.0.0");
    EXPECT_EQ(narrow->ClientOf("2001:db8::1", "198.51.100.1"), "198.51.100.1");
    EXPECT_EQ(narrow->ClientOf("2001:db8::2", "198.51.100.1"), "2001:db8::2");
    // Even 0.0.0.0/0 holds IPv4 addresses only.
    EXPECT_EQ(proxies->ClientOf("203.0.113.1", "198.51.100.1"), "198.51.100.1");
    EXPECT_EQ(proxies->ClientOf("2001:db8:1::1", "198.51.100.1"), "2001:db8:1::1");
    EXPECT_TRUE(TrustedProxies::Parse(QString(), &error)->Empty());

    for (const char* bad : {"10.0.0.0/33", "2001:db8::/129", "10.0.0.0/", "10.0.0.0/-1", "school-proxy", "10.0.0.300"}) {
        EXPECT_FALSE(TrustedProxies::Parse(QString::fromLatin1(bad), &error)) << bad;
        EXPECT_TRUE(error.contains(QString::fromLatin1(bad))) << error.toStdString();
    }
}

} // namespace
