// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/resultstore.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// Lower quartile, median and upper quartile, interpolated between the sorted values as
// spreadsheets do (QUARTILE.INC): the value at position p * (n - 1), counted from 0.
struct Quartiles {
    double lower = 0;
    double median = 0;
    double upper = 0;
};
// Nothing for no values.
std::optional<Quartiles> QuartilesOf(std::vector<double> values);

// The Monday that starts the week of `date`.
QDate WeekStart(QDate date);

// One week of a class: the spread of the pupils' best scores of that week.
struct ClassWeek {
    QDate monday;
    int pupils = 0;                  // pupils who played that week
    std::optional<Quartiles> scores; // of each playing pupil's best score of the week
};
// The weeks from the one holding `first` to the one holding `last`, every week present even
// when nobody played. A pupil is told apart by name, surname and year of birth, so each
// counts once a week however many games they played.
std::vector<ClassWeek> ClassWeeks(const std::vector<StoredResult>& games, QDate first, QDate last);

// A pupil of a school as the school page lists them.
struct PupilSummary {
    QString name;
    QString surname;
    int bornYear = 0;
    int games = 0;
    int bestScore = 0;
    int lastScore = 0;
    int lastLevel = 0;
    QDateTime lastGame;
    std::vector<std::optional<int>> weeklyBest; // the trend weeks, oldest first; empty weeks unset
};
// Puts games in order of pupil (surname, name, year of birth) and then date.
void SortByPupilAndDate(std::vector<StoredResult>& games);
// Groups a school's games by pupil. `games` come ordered as SortByPupilAndDate leaves them;
// `trendWeeks` weeks up to the one holding `today` make the trend.
std::vector<PupilSummary> SummarisePupils(const std::vector<StoredResult>& games, QDate today, int trendWeeks);

// A score's change between two games of one pupil.
struct ScoreChange {
    int from = 0;
    int to = 0;
    int games = 0; // how many games the span holds
    int Delta() const { return to - from; }
};
// From the first game to the last one; nothing without games.
std::optional<ScoreChange> ChangeSinceFirst(const std::vector<StoredResult>& games);
// From the first to the last game of the 28 days that end with `today`; nothing with fewer
// than two games in them. `games` are ordered by date.
std::optional<ScoreChange> ChangeOverFourWeeks(const std::vector<StoredResult>& games, QDate today);
