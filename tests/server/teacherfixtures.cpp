// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "teacherfixtures.h"

#include "server/schoollink.h"

// Builds databases and games for the teacher tests. Open makes a SQLite file in the object's own
// temporary directory or a fresh PostgreSQL database, returns null when none is available, and
// opens both the result store and the teacher store on that one address. Played turns a date text
// in yyyy-MM-dd HH:mm form into a CZ game that is a match exactly when matchId is not empty.
// MakeSchoolLink runs the make action and keeps the last path part of the printed link.
std::unique_ptr<TeacherDatabase> TeacherDatabase::Open(const char* kind)
{
    auto database = std::make_unique<TeacherDatabase>();
    if (std::string(kind) == "sqlite") {
        database->address = database->dir.filePath(QStringLiteral("results.sqlite"));
    } else {
        database->postgres = PostgresDatabase::Create();
        if (!database->postgres)
            return nullptr;
        database->address = database->postgres->Address();
    }
    database->results = OpenStore(database->address);
    database->teachers = OpenTeacherStore(database->address);
    return database;
}

Submission Played(const QString& name, const QString& surname, int bornYear, int score, int level, const char* date,
    const QString& school, const QString& matchId)
{
    Submission game;
    game.name = name;
    game.surname = surname;
    game.school = school;
    game.bornYear = bornYear;
    game.score = score;
    game.difficulty = level;
    game.gameDate = QDateTime::fromString(QString::fromLatin1(date), QStringLiteral("yyyy-MM-dd HH:mm"));
    game.language = QStringLiteral("CZ");
    game.match = !matchId.isEmpty();
    game.matchId = matchId;
    game.version = QStringLiteral("1.6");
    return game;
}

QByteArray MakeSchoolLink(TeacherStore& store, const QString& school)
{
    QString output;
    RunSchoolLink(store, {SchoolLinkRequest::Action::Make, school, QStringLiteral("https://results.example.org")}, TestNow(), &output);
    return output.trimmed().section(u'/', -1).toLatin1();
}
