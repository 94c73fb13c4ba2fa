// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The teachers' queries, the same for both databases; "?" marks a parameter (PostgreSQL gets
// "$1", "$2", ... in their place). Values only ever travel as bound parameters.
namespace TeacherQueries {

inline constexpr const char* kAddLink = "INSERT INTO school_links (school, token_hash, made_at) VALUES (?, ?, ?)";
inline constexpr const char* kRevokeLinks = "UPDATE school_links SET revoked_at = ? WHERE school = ? AND revoked_at IS NULL";
inline constexpr const char* kLinks = "SELECT school, made_at, revoked_at FROM school_links ORDER BY made_at, id";
inline constexpr const char* kSchoolOfToken = "SELECT school FROM school_links WHERE token_hash = ? AND revoked_at IS NULL";

// Only columns of results_unique, which leads with the school and the pupil, so that the index
// alone answers.
#define BRICKWALL_SCORE_COLUMNS "SELECT name, surname, born_year, score, difficulty, game_date FROM results "
inline constexpr const char* kSchoolGames = BRICKWALL_SCORE_COLUMNS "WHERE school = ?";
inline constexpr const char* kSchoolGamesBornIn = BRICKWALL_SCORE_COLUMNS "WHERE school = ? AND born_year = ?";
#undef BRICKWALL_SCORE_COLUMNS
#define BRICKWALL_GAME_COLUMNS "SELECT name, surname, school, born_year, score, difficulty, game_date, language, match_id FROM results "
inline constexpr const char* kSchoolGamesInFull = BRICKWALL_GAME_COLUMNS "WHERE school = ?";
inline constexpr const char* kSchoolGamesInFullBornIn = BRICKWALL_GAME_COLUMNS "WHERE school = ? AND born_year = ?";
inline constexpr const char* kPupilGames = BRICKWALL_GAME_COLUMNS
    "WHERE school = ? AND surname = ? AND name = ? AND born_year = ? ORDER BY game_date, id";
#undef BRICKWALL_GAME_COLUMNS
inline constexpr const char* kBornYears = "SELECT DISTINCT born_year FROM results WHERE school = ? ORDER BY born_year";
inline constexpr const char* kMatchResultCount = "SELECT COUNT(*) FROM results WHERE match_id = ?";

} // namespace TeacherQueries
