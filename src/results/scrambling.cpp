// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/scrambling.h"

#include "results/codepage.h"

#include <cstdint>

namespace Scrambling {

namespace {

constexpr char kKey[] = "pzk";
constexpr int kKeyLength = 3;

// Key letter for the character at 0-based position i: the first character takes the second
// key letter.
inline uint8_t KeyAt(qsizetype i)
{
    // Worked positions: i=0 takes 'z', i=1 takes 'k', i=2 takes 'p', and i=3 takes 'z' again.
    return static_cast<uint8_t>(kKey[(i + 1) % kKeyLength]);
}

template <typename Combine>
QByteArray Combined(QByteArrayView bytes, Combine combine)
{
    // The output has the input's length. The key letter depends only on the position, so
    // unscrambling must start at the line's first byte, as it was written.
    QByteArray result(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<uint8_t>(bytes[i]);
        result[i] = static_cast<char>(combine(c, KeyAt(i)));
    }
    return result;
}

} // namespace

QByteArray ScrambleBytes(QByteArrayView bytes)
{
    // The mask wraps the sum: 0xF0 + 'z' (0x7A) = 0x16A, which becomes 0x6A. Subtracting with the
    // same mask in UnscrambleBytes gives 0xF0 back.
    return Combined(bytes, [](uint8_t c, uint8_t k) { return (c + k) & 0xFF; });
}

QByteArray UnscrambleBytes(QByteArrayView bytes)
{
    return Combined(bytes, [](uint8_t c, uint8_t k) { return (c - k) & 0xFF; });
}

QByteArray XorBytes(QByteArrayView bytes)
{
    // XOR is its own inverse, so this one routine both scrambles and unscrambles the earlier
    // format.
    return Combined(bytes, [](uint8_t c, uint8_t k) { return c ^ k; });
}

QString ScrambleText(const QString& text)
{
    return CodePage::FromCodePage(ScrambleBytes(CodePage::ToCodePage(text)));
}

QString UnscrambleText(const QString& text)
{
    return CodePage::FromCodePage(UnscrambleBytes(CodePage::ToCodePage(text)));
}

QString XorText(const QString& text)
{
    return CodePage::FromCodePage(XorBytes(CodePage::ToCodePage(text)));
}

} // namespace Scrambling
