// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/randomindex.h"

#include <QtGlobal>

RandomGenerator::RandomGenerator(uint64_t seed)
    : state_(seed)
{
}

// splitmix64: small, fast, and the same sequence on every compiler.
uint64_t RandomGenerator::Next()
{
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int RandomGenerator::RandomIndex(int n)
{
    // Drawn inside the engine's timers: a count below one is a caller's mistake that asserts in a
    // debug build and draws 0 in a release build, rather than throw into Qt's event loop.
    Q_ASSERT_X(n >= 1, "RandomGenerator::RandomIndex", "needs n >= 1");
    if (n < 1)
        return 0;
    const uint64_t range = static_cast<uint64_t>(n);
    // Reject the top sliver of the 64-bit range so every index is equally likely.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % range);
    uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(r % range);
}
