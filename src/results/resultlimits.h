// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a game result may hold, in one place for the game and the results server: the new-game
// window never lets a pupil enter more, and the server accepts everything up to these bounds,
// so a result that the game produced is never refused for its size.
namespace ResultLimits {

// Characters of each text once trimmed.
inline constexpr int MaxNameLength = 50;
inline constexpr int MaxSurnameLength = 50;
inline constexpr int MaxSchoolLength = 100;
inline constexpr int MaxMatchIdLength = 50;

inline constexpr int OldestBirthYear = 1910;
inline constexpr int LowestDifficulty = 1;
inline constexpr int HighestDifficulty = 60;
inline constexpr int MaxScore = 32767;

} // namespace ResultLimits
