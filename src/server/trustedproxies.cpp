// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/trustedproxies.h"

#include <QStringList>
#include <arpa/inet.h>
#include <cstring>

namespace {

using Bytes = std::array<unsigned char, 16>;

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An IPv4 address becomes its IPv4-mapped IPv6 form, so that a dual-stack socket's
// "::ffff:192.0.2.1" and a plain "192.0.2.1" are the same address.
std::optional<Bytes> ParseAddress(const std::string& text, bool* isV4 = nullptr)
{
    Bytes bytes{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        bytes[10] = bytes[11] = 0xff;
        std::memcpy(&bytes[12], &v4, 4);
        if (isV4)
            *isV4 = true;
        return bytes;
    }
    if (inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1) {
        if (isV4)
            *isV4 = false;
        return bytes;
    }
    return std::nullopt;
}

bool SamePrefix(const Bytes& a, const Bytes& b, int bits)
{
    const int whole = bits / 8;
    if (std::memcmp(a.data(), b.data(), whole) != 0)
        return false;
    const int rest = bits % 8;
    if (rest == 0)
        return true;
    const unsigned char mask = static_cast<unsigned char>(0xff << (8 - rest));
    return (a[whole] & mask) == (b[whole] & mask);
}

} // namespace

std::optional<TrustedProxies> TrustedProxies::Parse(const QString& text, QString* error)
{
    TrustedProxies proxies;
    for (const QString& piece : text.split(u',', Qt::SkipEmptyParts)) {
        const std::string item = piece.trimmed().toStdString();
        const auto slash = item.find('/');
        bool isV4 = false;
        const std::optional<Bytes> address = ParseAddress(item.substr(0, slash), &isV4);
        int bits = isV4 ? 32 : 128;
        bool bitsOk = true;
        if (slash != std::string::npos) {
            const QString count = QString::fromStdString(item.substr(slash + 1));
            bits = count.toInt(&bitsOk);
            bitsOk = bitsOk && !count.isEmpty() && bits >= 0 && bits <= (isV4 ? 32 : 128);
        }
        if (!address || !bitsOk) {
            *error = QStringLiteral("--trusted-proxies: %1 is no IP address or network").arg(piece.trimmed());
            return std::nullopt;
        }
        proxies.networks_.push_back({*address, isV4 ? bits + 96 : bits});
    }
    return proxies;
}

bool TrustedProxies::Trusts(const Bytes& address) const
{
    for (const Network& network : networks_) {
        if (SamePrefix(address, network.bytes, network.prefixBits))
            return true;
    }
    return false;
}

std::string TrustedProxies::ClientOf(const std::string& peer, const std::string& forwardedFor) const
{
    const std::optional<Bytes> peerBytes = ParseAddress(peer);
    if (!peerBytes || !Trusts(*peerBytes))
        return peer;
    // Each trusted proxy appended the address it was connected from; the entries left of the
    // first untrusted one may have been written by the sender and count for nothing.
    std::string client = peer;
    std::string rest = forwardedFor;
    while (!rest.empty()) {
        const auto comma = rest.rfind(',');
        const std::string hop = Trimmed(comma == std::string::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string::npos ? std::string() : rest.substr(0, comma);
        if (hop.empty())
            continue;
        const std::optional<Bytes> hopBytes = ParseAddress(hop);
        if (!hopBytes)
            return client; // a trusted proxy wrote no address: the last one we know
        client = hop;
        if (!Trusts(*hopBytes))
            return client;
    }
    return client;
}
