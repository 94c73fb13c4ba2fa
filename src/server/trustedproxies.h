// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

// The reverse proxies whose X-Forwarded-For header names the real sender of a request, so
// that the rate limit counts pupils' PCs rather than the proxy. No proxy is trusted unless
// named: anyone can write the header.
class TrustedProxies {
public:
    // "192.0.2.10, 2001:db8::/32, 10.0.0.0/8": addresses and networks separated by commas;
    // empty trusts nobody. Nothing with the mistake in *error when a piece is not one.
    static std::optional<TrustedProxies> Parse(const QString& text, QString* error);

    bool Empty() const { return networks_.empty(); }

    // The address to count a request under. `peer` is the connected address; `forwardedFor`
    // all X-Forwarded-For values of the request joined by commas. Walks the header from the
    // right, over the trusted proxies, to the first address they did not write themselves.
    std::string ClientOf(const std::string& peer, const std::string& forwardedFor) const;

private:
    struct Network {
        std::array<unsigned char, 16> bytes{}; // IPv4 as ::ffff:a.b.c.d
        int prefixBits = 128;
    };
    bool Trusts(const std::array<unsigned char, 16>& address) const;

    std::vector<Network> networks_;
};
