// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The texts that the game's windows and the results server's pages both show, kept in one
// table so that a result reads the same in the top-20 window and on the results list. Every
// function takes a language index (0 CZ, 1 DE, 2 PL, 3 SK, 4 EN); an index outside 0 to 4
// gives an empty text.
namespace ResultTexts {

inline constexpr int LanguageCount = 5;

// "CZ", "DE", "PL", "SK", "EN": the code stored in the settings and results files and sent
// with a result.
QString LanguageCode(int lan);
// The index of a language code (exact match), or -1.
int LanguageIndex(const QString& code);
// The language's own name as the language lists show it ("Čeština", ..., "English").
QString LanguageName(int lan);

// The game's name in the language ("VERKO-DEVED").
QString GameTitle(int lan);

// The columns of a list of results, as the top-20 window heads them.
enum class Column { Name, Surname, School, BornYear, Difficulty, Score, Date, Language };
QString ColumnCaption(Column column, int lan);

} // namespace ResultTexts
