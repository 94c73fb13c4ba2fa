// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/resultstore.h"

#include <QStringList>
#include <functional>

// The list query shared by both databases. Values go in as bound parameters only; the SQL
// text holds nothing but fixed words and placeholders.
namespace StoreQuery {

struct BestQuery {
    QString sql;
    QStringList parameters;
};

using Placeholder = std::function<QString(int)>;

// The schools a filter's school words find, through the index of folded words: a range of it
// per word. Empty when the filter names no school. The lists then select these schools by name,
// through the index of the results' uniqueness, which leads with the school.
BestQuery Schools(const ResultFilter& filter, const Placeholder& placeholder);
inline constexpr int kMaxSchools = 500;

// `placeholder(n)` writes the database's mark for the n-th parameter, counted from 1. `schools`:
// what Schools found, when the filter names a school (and found some: else nothing matches).
BestQuery Best(const ResultFilter& filter, const QStringList& schools, const Placeholder& placeholder);
// How many rows the same filter selects.
BestQuery Count(const ResultFilter& filter, const QStringList& schools, const Placeholder& placeholder);

// The statements that keep the search words of a school: run for each school of a batch, with
// the school as the first parameter and one of its folded words as the second.
inline constexpr const char* kInsertSchool = "INSERT INTO schools (name) VALUES (%1) ON CONFLICT DO NOTHING";
inline constexpr const char* kInsertSchoolWord =
    "INSERT INTO school_words (word, school_id) SELECT %2, id FROM schools WHERE name = %1 ON CONFLICT DO NOTHING";

// Columns of the results table in the order that StoreBatch binds them.
inline constexpr const char* kInsertColumns =
    "name, surname, school, born_year, score, difficulty, game_date, language, match, match_id, version";
inline constexpr int kInsertColumnCount = 11;

} // namespace StoreQuery
