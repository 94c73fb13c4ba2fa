// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/migrations.h"

#include "server/resultstore.h"

#include <string>

// Version 1: the results, one row per result; a resend of the same result is the same row.
const std::vector<Migration>& SqliteMigrations()
{
    static const std::vector<Migration> steps = {
        {1, R"(
CREATE TABLE results (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  surname TEXT NOT NULL,
  school TEXT NOT NULL,
  born_year INTEGER NOT NULL,
  score INTEGER NOT NULL,
  difficulty INTEGER NOT NULL,
  game_date TEXT NOT NULL,
  language TEXT NOT NULL,
  match INTEGER NOT NULL,
  match_id TEXT NOT NULL,
  version TEXT NOT NULL,
  received_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (name, surname, school, born_year, score, difficulty, game_date, language, match_id)
);
CREATE INDEX results_by_language ON results (language, score DESC, game_date);
CREATE INDEX results_by_match ON results (match_id, score DESC, game_date);
)"},
        // Version 2: schools found by the beginnings of their words, ignoring case and accents;
        // the server fills the words of the schools already stored right after this step.
        {2, R"(
CREATE TABLE schools (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE
);
CREATE TABLE school_words (
  word TEXT NOT NULL,
  school_id INTEGER NOT NULL REFERENCES schools (id) ON DELETE CASCADE,
  PRIMARY KEY (word, school_id)
) WITHOUT ROWID;
CREATE INDEX results_by_school ON results (school, language, score DESC, game_date);
)"},
        // Version 3: links that open a school's private pages (only a hash of each token is kept),
        // and the school's games read by pupil and date.
        {3, R"(
CREATE TABLE school_links (
  id INTEGER PRIMARY KEY,
  school TEXT NOT NULL,
  token_hash TEXT NOT NULL UNIQUE,
  made_at TEXT NOT NULL,
  revoked_at TEXT
);
CREATE INDEX results_by_school_pupil ON results (school, surname, name, born_year, game_date, score, difficulty);
)"},
    };
    return steps;
}

const std::vector<Migration>& PostgresMigrations()
{
    static const std::vector<Migration> steps = {
        {1, R"(
CREATE TABLE results (
  id BIGSERIAL PRIMARY KEY,
  name TEXT NOT NULL,
  surname TEXT NOT NULL,
  school TEXT NOT NULL,
  born_year SMALLINT NOT NULL,
  score SMALLINT NOT NULL,
  difficulty SMALLINT NOT NULL,
  game_date TIMESTAMP NOT NULL,
  language TEXT NOT NULL,
  match BOOLEAN NOT NULL,
  match_id TEXT NOT NULL,
  version TEXT NOT NULL,
  received_at TIMESTAMPTZ NOT NULL DEFAULT now(),
  UNIQUE (name, surname, school, born_year, score, difficulty, game_date, language, match_id)
);
CREATE INDEX results_by_language ON results (language, score DESC, game_date);
CREATE INDEX results_by_match ON results (match_id, score DESC, game_date);
)"},
        // Version 2: as in SQLite. The words compare byte by byte whatever the database's
        // collation, so that a word's beginning is one range of the index.
        {2, R"(
CREATE TABLE schools (
  id BIGSERIAL PRIMARY KEY,
  name TEXT NOT NULL UNIQUE
);
CREATE TABLE school_words (
  word TEXT COLLATE "C" NOT NULL,
  school_id BIGINT NOT NULL REFERENCES schools (id) ON DELETE CASCADE,
  PRIMARY KEY (word, school_id)
);
CREATE INDEX results_by_school ON results (school, language, score DESC, game_date);
)"},
        // Version 3: links that open a school's private pages (only a hash of each token is kept),
        // and the school's games read by pupil and date.
        {3, R"(
CREATE TABLE school_links (
  id BIGSERIAL PRIMARY KEY,
  school TEXT NOT NULL,
  token_hash TEXT NOT NULL UNIQUE,
  made_at TIMESTAMP NOT NULL,
  revoked_at TIMESTAMP
);
CREATE INDEX results_by_school_pupil ON results (school, surname, name, born_year, game_date, score, difficulty);
)"},
    };
    return steps;
}

void ApplyNewerSteps(const std::vector<Migration>& steps, int current,
                     const std::function<void(const Migration&)>& apply)
{
    if (current > steps.back().version)
        throw StoreError("the database has schema version " + std::to_string(current)
            + ", newer than this server knows (" + std::to_string(steps.back().version) + ")");
    for (const Migration& step : steps) {
        if (step.version > current)
            apply(step);
    }
}
