// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/submission.h"
#include "server/teacherstore.h"

#include <QByteArray>
#include <QDate>
#include <string>

// What a teacher's page answers.
struct TeacherReply {
    enum class Kind { Html, Csv, NotFound };
    Kind kind = Kind::NotFound;
    QByteArray body;
};

// The private pages of a school, under "/school/<token>":
//   ""/"/"      the pupils, sortable by every column (?sort=, ?desc=1), filtered by ?born=YEAR
//   "/pupil"    one pupil's games (?name=, ?surname=, ?born=)
//   "/class"    the class per week (?born=)
//   "/games.csv" every game of the school (?born=)
// A token that opens no school is answered like any unknown page. Every page links with its
// language given by ?lang=.
class TeacherPages {
public:
    explicit TeacherPages(TeacherStore& store) : store_(store) {}

    // `path` begins with "/school/"; `lan` is the page's language index; `today` dates the trend.
    TeacherReply Answer(const std::string& path, const QueryValues& query, int lan, QDate today);

private:
    TeacherStore& store_;
};

// Weeks in a pupil's trend line on the school page, and in the class plot.
inline constexpr int kTrendWeeks = 8;
inline constexpr int kClassWeeks = 16;
