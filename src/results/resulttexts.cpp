// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/resulttexts.h"

#include <array>

namespace ResultTexts {
namespace {

// One row per text, one column per language: CZ, DE, PL, SK, EN.
using Row = std::array<const char*, LanguageCount>;

constexpr Row GameTitleRow = {"VERKO-DEVED", "VERKO-DOVID", "VERKO-VUDEZ", "VERKO-ZAZUR", "VERKO-RIVADO"};
constexpr Row LanguageCodeRow = {"CZ", "DE", "PL", "SK", "EN"};
constexpr Row LanguageNameRow = {"Čeština", "Deutsch", "Polski", "Slovensky", "English"};

// In the order of Column.
constexpr Row ColumnCaptionTable[] = {
    {"Jméno", "Vorname", "Imię", "Meno", "First name"},
    {"Příjmení", "Name", "Nazwisko", "Priezvisko", "Surname"},
    {"Škola", "Schule", "Szkoła", "Škola", "School"},
    {"Rok narození", "Geburtsjahr", "Rok urodzenia", "Rok narodenia", "Year of birth"},
    {"Obtížnost", "Schwierigkeitsgrad", "Stopień trudności", "Stupeň náročnosti", "Level"},
    {"Skóre", "Punktestand", "Wynik", "Skóre", "Score"},
    {"Datum", "Datum", "Data", "Datum", "Date"},
    {"Jazyk", "Sprache", "Język", "Jazyk", "Language"},
};

// The bounds check keeps a bad index from reading outside the row. The literals are UTF-8, which
// is why fromUtf8 is needed for the accented names and captions.
QString Pick(const Row& row, int lan)
{
    return lan >= 0 && lan < LanguageCount ? QString::fromUtf8(row[lan]) : QString();
}

} // namespace

QString LanguageCode(int lan)
{
    return Pick(LanguageCodeRow, lan);
}

// The comparison is exact and case-sensitive, so "cz" or " CZ" gives -1.
int LanguageIndex(const QString& code)
{
    for (int lan = 0; lan < LanguageCount; ++lan) {
        if (code == QLatin1String(LanguageCodeRow[lan]))
            return lan;
    }
    return -1;
}

QString LanguageName(int lan)
{
    return Pick(LanguageNameRow, lan);
}

QString GameTitle(int lan)
{
    return Pick(GameTitleRow, lan);
}

QString ColumnCaption(Column column, int lan)
{
    // The enum value is used directly as the row index, so the table's rows must stay in the order
    // of Column, and each Column value needs a row here.
    return Pick(ColumnCaptionTable[static_cast<int>(column)], lan);
}

} // namespace ResultTexts
