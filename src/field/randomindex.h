// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// The one random source of a game: a 64-bit generator seeded once.
// The program seeds it from the clock; tests seed it with a chosen value.
class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed);

    // A whole number from 0 to n - 1, every value equally likely (n >= 1; below, 0).
    int RandomIndex(int n);

private:
    uint64_t Next();
    uint64_t state_;
};
