// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/submission.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// A result as the lists show it.
struct StoredResult {
    QString name;
    QString surname;
    QString school;
    int bornYear = 0;
    int score = 0;
    int difficulty = 0;
    QDateTime gameDate;
    QString language;
    QString matchId;
};

// Which results a list shows. Empty texts and an unset date select everything.
struct ResultFilter {
    QString language;
    QString school; // words that each begin a word of the school's name, ignoring case and accents
    QString matchId;
    std::optional<QDateTime> playedSince;
    std::optional<int> scoreAbove; // only scores higher than this
    int offset = 0;                // rows of the best-first order skipped
    int limit = 100;
};

// How long one database call may take before it counts as failed: a lock held by a
// maintenance job or a database that stopped answering must not hold a request for longer.
inline constexpr int kStoreTimeoutMs = 5000;

// A database failure: the message names the operation and the database's own words.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The results database. StoreBatch is called from one thread at a time (the committer); the
// other calls may come from any thread. Every call throws StoreError on a database failure, and
// none waits for ever: a database that does not answer within kStoreTimeout is a failure too.
class ResultStore {
public:
    virtual ~ResultStore() = default;

    // Stores the results in one transaction; a result stored before is left as it is.
    virtual void StoreBatch(const std::vector<Submission>& results) = 0;
    // Best score first; equal scores by the earlier game.
    virtual std::vector<StoredResult> Best(const ResultFilter& filter) = 0;
    // How many results the filter selects, its offset and limit aside.
    virtual long long CountMatching(const ResultFilter& filter) = 0;
    // Removes every result of one pupil; returns how many went.
    virtual int DeletePupil(const QString& name, const QString& surname, const QString& school) = 0;
    // Removes every game played before `cutoff`; returns how many went. A store that cannot
    // says so rather than keeping pupils' data quietly.
    virtual int DeleteGamesBefore(const QDateTime& cutoff)
    {
        (void)cutoff;
        throw StoreError("this store cannot delete old games");
    }
    virtual long long Count() = 0;
    // True when the database answers and, as far as can be told, can store results (an SQLite
    // database's disk has room).
    virtual bool Healthy() = 0;
    // The schema version now in the database.
    virtual int SchemaVersion() = 0;
};

// An SQLite database in one file (made with its schema when missing), in WAL mode.
std::unique_ptr<ResultStore> OpenSqliteStore(const QString& path);
// A PostgreSQL database given by a libpq connection string or postgresql:// address.
std::unique_ptr<ResultStore> OpenPostgresStore(const QString& connection);
// Either of the two: a postgresql:// or postgres:// address, else an SQLite file path.
std::unique_ptr<ResultStore> OpenStore(const QString& database);

// A pupil as named on the command line of `delete`.
struct PupilName {
    QString name, surname, school;
};
// True when the two name the same pupil as the lists show them: the same letters after Unicode
// normalisation (NFC) and with runs of blanks as one blank; upper and lower case differ.
bool SamePupil(const PupilName& stored, const PupilName& given);

// Date and time as the databases keep them: "2026-12-04 20:15:33".
QString StoredDateText(const QDateTime& dateTime);
QDateTime FromStoredDateText(const QString& text);
