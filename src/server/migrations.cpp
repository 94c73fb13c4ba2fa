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
        // Version 4: two indexes fewer to keep up with every stored result. A result's uniqueness
        // now leads with the school and the pupil, so that its index, which holds every column
        // the lists and the teachers' pages show, also answers them: a school's list sorts the
        // school's part of it, a teacher's page reads it in order. The indexes of versions 2 and
        // 3 go. (Led by the school, language and score instead, the index would spare a school's
        // list its sort, but every stored result would then touch more of it.) SQLite cannot
        // drop a table's constraint: the table is made anew. SQLite then learns the shape of the
        // data that its planner cannot guess (there are many more schools than languages), so
        // that a school's list reads the school's part of the index and a list of many schools
        // reads the language's, already in order. A later ANALYZE replaces these figures with
        // measured ones.
        {4, R"(
CREATE TABLE results_v4 (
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
  received_at TEXT NOT NULL DEFAULT (datetime('now'))
);
INSERT INTO results_v4 SELECT * FROM results;
DROP TABLE results;
ALTER TABLE results_v4 RENAME TO results;
CREATE UNIQUE INDEX results_unique
  ON results (school, surname, name, born_year, game_date, score, difficulty, language, match_id);
CREATE INDEX results_by_language ON results (language, score DESC, game_date);
CREATE INDEX results_by_match ON results (match_id, score DESC, game_date);
ANALYZE sqlite_schema;
DELETE FROM sqlite_stat1 WHERE tbl = 'results';
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES
  ('results', 'results_unique', '100000 1000 20 5 2 1 1 1 1 1'),
  ('results', 'results_by_language', '100000 20000 200 20'),
  ('results', 'results_by_match', '100000 100 5 2');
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
        // Version 4: as in SQLite, one index both keeps results unique and serves the school.
        {4, R"(
DO $$
DECLARE
  old_name TEXT;
BEGIN
  SELECT conname INTO old_name FROM pg_constraint WHERE conrelid = 'results'::regclass AND contype = 'u';
  EXECUTE format('ALTER TABLE results DROP CONSTRAINT %I', old_name);
END
$$;
CREATE UNIQUE INDEX results_unique
  ON results (school, surname, name, born_year, game_date, score, difficulty, language, match_id);
DROP INDEX results_by_school;
DROP INDEX results_by_school_pupil;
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
