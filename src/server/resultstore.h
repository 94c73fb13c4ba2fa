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
    QString school;
    QString matchId;
    std::optional<QDateTime> playedSince;
    int limit = 100;
};

// A database failure: the message names the operation and the database's own words.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The results database. StoreBatch is called from one thread at a time (the committer); the
// other calls may come from any thread. Every call throws StoreError on a database failure.
class ResultStore {
public:
    virtual ~ResultStore() = default;

    // Stores the results in one transaction; a result stored before is left as it is.
    virtual void StoreBatch(const std::vector<Submission>& results) = 0;
    // Best score first; equal scores by the earlier game.
    virtual std::vector<StoredResult> Best(const ResultFilter& filter) = 0;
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
    // True when the database answers.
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

// Date and time as the databases keep them: "2026-12-04 20:15:33".
QString StoredDateText(const QDateTime& dateTime);
QDateTime FromStoredDateText(const QString& text);
