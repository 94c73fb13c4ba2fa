// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QString>

// The texts of the teachers' pages and plots, per language index (0 CZ, 1 DE, 2 PL, 3 SK, 4 EN).
struct TeacherTexts {
    const char* pupils;        // heading of the school page
    const char* pupil;         // column: the pupil's name
    const char* bornYear;
    const char* games;         // column: games sent
    const char* best;          // column: best score
    const char* last;          // column: last score
    const char* level;
    const char* lastGame;      // column: date of the last game
    const char* trend;         // column: the trend line, "%1" the number of weeks
    const char* allYears;
    const char* show;
    const char* classAtAGlance;
    const char* csv;
    const char* noGames;
    const char* back;          // link back to the school page
    const char* date;
    const char* score;
    const char* language;
    const char* competition;
    const char* sinceFirst;    // "%1" the date of the first game
    const char* lastFourWeeks;
    const char* fewGames;      // fewer than two games in the last four weeks
    const char* fromTo;        // "%1" first score, "%2" last score, "%3" games
    const char* week;          // axis of the class plot
    const char* levelShort;    // "%1" a level, in the plot's legend
    const char* classExplained;
    const char* median;
    const char* quartiles;
    const char* pupilsPlayed;  // legend: the number above a week
    const char* selection;     // "%1" a year of birth or allYears
    const char* matchCount;    // "%1" how many results a competition holds
    const char* refreshes;     // "%1" seconds between refreshes
};

const TeacherTexts& TextsOf(int lan);

// Dates as each language writes them: "13. 12. 2026", "13.12.2026", "13 Dec 2026".
QString LongDate(int lan, QDate date);
// The same without the year, for the plots' axes: "13. 12.", "13.12.", "13 Dec".
QString ShortDate(int lan, QDate date);
// The page's language tag: "cs", "de", "pl", "sk", "en".
const char* HtmlLanguage(int lan);
