// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "serverfixtures.h"

#include "server/resultstore.h"
#include "server/teacherstore.h"

#include <QTemporaryDir>
#include <memory>

inline const QString kTestSchool = QStringLiteral("ZŠ Úvoz Brno");

// A fresh database with both of its stores: SQLite in a temporary folder ("sqlite") or a
// database on the tests' PostgreSQL cluster ("postgresql"); none when that cluster is not there.
struct TeacherDatabase {
    static std::unique_ptr<TeacherDatabase> Open(const char* kind);
    QString address;
    QTemporaryDir dir;
    std::unique_ptr<PostgresDatabase> postgres;
    std::unique_ptr<ResultStore> results;
    std::unique_ptr<TeacherStore> teachers;
};

// A game as the server stores it; `date` is "yyyy-MM-dd HH:mm".
Submission Played(const QString& name, const QString& surname, int bornYear, int score, int level, const char* date,
    const QString& school = kTestSchool, const QString& matchId = {});

// Makes a link for the school through the school-link command; returns its token.
QByteArray MakeSchoolLink(TeacherStore& store, const QString& school);
