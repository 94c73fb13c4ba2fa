// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include "results/resulttexts.h"

// Every text the windows show, in the five languages of the game. A window asks for its text
// list in the current language, splits it at "|" and puts entry k on its own control k; entry
// positions are the same in all languages. Every function takes a language index
// (0 CZ, 1 DE, 2 PL, 3 SK, 4 EN); an index outside 0 to 4 gives an empty text.
namespace Translations {

inline constexpr int LanguageCount = ResultTexts::LanguageCount;

// Title entries used in the window captions (see WindowCaption).
inline constexpr int NewGameTitleEntry = 8;
inline constexpr int TopTenTitleEntry = 12;
inline constexpr int GameFinishTitleEntry = 6;
inline constexpr int LanguageFormTitleEntry = 2;
inline constexpr int AboutFormTitleEntry = 1;
inline constexpr int ConnectionTitleEntry = 7;
inline constexpr int MainFormTitleEntry = 8;

// The game's title, the language codes and names: shared with the results server.
using ResultTexts::GameTitle;
using ResultTexts::LanguageCode;
using ResultTexts::LanguageIndex;
using ResultTexts::LanguageName;

QString EndGameQuestion(int lan);

QString MainFormTexts(int lan);     // 10 entries
QString NewGameTexts(int lan);      // 9 entries
QString TopTenTexts(int lan);       // 15 entries
QString GameFinishTexts(int lan);   // 8 entries; entry 7 names the product web address
QString LanguageFormTexts(int lan); // 3 entries
QString AboutFormTexts(int lan);    // 4 entries; entry 2 is the game's description
QString ConnectionTexts(int lan);   // 8 entries

// The five language names in index order.
QStringList LanguageNames();

// The product's web address, fixed when the program is built.
QString ProductWebAddress();
// "1.6": the program's major and minor version.
QString VersionText();

// The caption rule: entry 0, " - ", the title entry, " verze: ", the version
// ("Nová hra - VERKO-DEVED verze: 1.6"). Empty when either entry is missing.
QString WindowCaption(const QStringList& texts, int titleEntry);
// The main window's caption: its title entry, " verze: ", the version ("VERKO-RIVADO verze: 1.6").
QString MainFormCaption(int lan);

// The captions of the other windows in one call each.
QString NewGameCaption(int lan);
QString TopTenCaption(int lan);
QString GameFinishCaption(int lan);
QString LanguageFormCaption(int lan);
QString AboutFormCaption(int lan);
QString ConnectionCaption(int lan);

} // namespace Translations
