#pragma once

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
