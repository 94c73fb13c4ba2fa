// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/resultstore.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// A link made for a school; its token is never kept, only the token's hash.
struct SchoolLink {
    QString school;
    QDateTime madeAt;
    std::optional<QDateTime> revokedAt;
};

// One pupil of a school, as the pupil's page is asked for.
struct PupilKey {
    QString name;
    QString surname;
    int bornYear = 0;
};

// What the teachers' pages read, and the school links, in the same database as the results
// (whose schema the result store has brought up to date). Every call may come from any
// thread and throws StoreError on a database failure.
class TeacherStore {
public:
    virtual ~TeacherStore() = default;

    virtual void AddLink(const QString& school, const QByteArray& tokenHash, const QDateTime& madeAt) = 0;
    // Ends every open link of the school; returns how many.
    virtual int RevokeLinks(const QString& school, const QDateTime& revokedAt) = 0;
    // Oldest first.
    virtual std::vector<SchoolLink> Links() = 0;
    // The school of an open link with this token hash.
    virtual std::optional<QString> SchoolOfToken(const QByteArray& tokenHash) = 0;

    // Every game of a school in no particular order: a database sorting by names in its own
    // collation takes longer than the rest of the page. A year of birth other than 0 selects
    // those pupils only. SchoolGames fills name, surname, year of birth, score, level and date,
    // all read from one index; SchoolGamesInFull every field.
    virtual std::vector<StoredResult> SchoolGames(const QString& school, int bornYear) = 0;
    virtual std::vector<StoredResult> SchoolGamesInFull(const QString& school, int bornYear) = 0;
    // Every game of one pupil by date.
    virtual std::vector<StoredResult> PupilGames(const QString& school, const PupilKey& pupil) = 0;
    // The years of birth of a school's pupils, in order.
    virtual std::vector<int> BornYears(const QString& school) = 0;
    // How many results a competition holds.
    virtual long long MatchResultCount(const QString& matchId) = 0;
};

// A stored game date ("2026-12-04 20:15:33", as either database writes it) as the wall-clock
// time the game wrote, with no time zone: days and weeks between games count the same across a
// change to summer time, and reading thousands of them takes no zone look-up.
QDateTime GameDateFromStoredText(QStringView text);

// Over the same database address that OpenStore takes.
std::unique_ptr<TeacherStore> OpenTeacherStore(const QString& database);
std::unique_ptr<TeacherStore> OpenSqliteTeacherStore(const QString& path);
std::unique_ptr<TeacherStore> OpenPostgresTeacherStore(const QString& connection);
