// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <vector>

// One step of the schema, applied once in order of its version. A released step never
// changes; a change of the schema is a new step.
struct Migration {
    int version;
    const char* sql;
};

// The steps of each database, oldest first.
const std::vector<Migration>& SqliteMigrations();
const std::vector<Migration>& PostgresMigrations();

// Runs apply for each step newer than the database's current version, oldest first. A database
// whose version is newer than every step is refused with a StoreError: this server would not
// know its tables.
void ApplyNewerSteps(const std::vector<Migration>& steps, int current,
                     const std::function<void(const Migration&)>& apply);
