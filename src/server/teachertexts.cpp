// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/teachertexts.h"

#include <QLocale>
#include <array>

namespace {

// There is one entry per language index: 0 cs, 1 de, 2 pl, 3 sk, 4 en. Each entry is filled in
// TeacherTexts' field order, so a new field needs a string at the same place in all five entries.
// A new language needs an entry here and in kLanguages at the same index.
const std::array<TeacherTexts, 5> kTexts = {{
    {"Žáci", "Žák", "Rok narození", "Her", "Nejlepší", "Poslední", "Obtížnost", "Poslední hra", "Vývoj (%1 týdnů)",
        "Všechny", "Zobrazit", "Třída v přehledu", "Stáhnout hry jako CSV", "Zatím žádné hry.", "Zpět na přehled školy",
        "Datum", "Skóre", "Jazyk", "Soutěž", "Změna od první hry (%1)", "Změna za poslední čtyři týdny",
        "méně než dvě hry", "z %1 na %2, %3 her", "Týden od", "obtížnost %1",
        "Každý týden nejlepší skóre každého žáka: sloupec sahá od dolního k hornímu kvartilu, čára v něm je medián, "
        "číslo nad ním udává, kolik žáků ten týden hrálo.",
        "medián", "kvartily", "žáků hrálo", "Rok narození: %1", "Výsledků: %1", "Stránka se sama obnovuje každých %1 s."},
    {"Schüler", "Schüler", "Geburtsjahr", "Spiele", "Bestes", "Letztes", "Schwierigkeitsgrad", "Letztes Spiel", "Verlauf (%1 Wochen)",
        "Alle", "Anzeigen", "Die Klasse im Überblick", "Spiele als CSV herunterladen", "Noch keine Spiele.",
        "Zurück zur Schule", "Datum", "Punkte", "Sprache", "Wettbewerb", "Veränderung seit dem ersten Spiel (%1)",
        "Veränderung in den letzten vier Wochen", "weniger als zwei Spiele", "von %1 auf %2, %3 Spiele", "Woche ab",
        "Stufe %1",
        "Jede Woche das beste Ergebnis jedes Schülers: der Balken reicht vom unteren zum oberen Quartil, der Strich darin "
        "ist der Median, die Zahl darüber sagt, wie viele Schüler in der Woche gespielt haben.",
        "Median", "Quartile", "Schüler spielten", "Geburtsjahr: %1", "Ergebnisse: %1", "Die Seite lädt sich alle %1 s neu."},
    {"Uczniowie", "Uczeń", "Rok urodzenia", "Gry", "Najlepszy", "Ostatni", "Stopień trudności", "Ostatnia gra", "Trend (%1 tygodni)",
        "Wszystkie", "Pokaż", "Klasa w skrócie", "Pobierz gry jako CSV", "Brak gier.", "Powrót do szkoły", "Data",
        "Wynik", "Język", "Zawody", "Zmiana od pierwszej gry (%1)", "Zmiana w ostatnich czterech tygodniach",
        "mniej niż dwie gry", "z %1 na %2, %3 gier", "Tydzień od", "stopień %1",
        "Co tydzień najlepszy wynik każdego ucznia: słupek sięga od dolnego do górnego kwartyla, kreska w nim to mediana, "
        "liczba nad nim mówi, ilu uczniów grało w tym tygodniu.",
        "mediana", "kwartyle", "uczniów grało", "Rok urodzenia: %1", "Wyników: %1", "Strona odświeża się co %1 s."},
    {"Žiaci", "Žiak", "Rok narodenia", "Hier", "Najlepšie", "Posledné", "Stupeň náročnosti", "Posledná hra", "Vývoj (%1 týždňov)",
        "Všetky", "Zobraziť", "Trieda v prehľade", "Stiahnuť hry ako CSV", "Zatiaľ žiadne hry.", "Späť na prehľad školy",
        "Dátum", "Skóre", "Jazyk", "Súťaž", "Zmena od prvej hry (%1)", "Zmena za posledné štyri týždne",
        "menej ako dve hry", "z %1 na %2, %3 hier", "Týždeň od", "stupeň %1",
        "Každý týždeň najlepšie skóre každého žiaka: stĺpec siaha od dolného po horný kvartil, čiara v ňom je medián, "
        "číslo nad ním udáva, koľko žiakov v tom týždni hralo.",
        "medián", "kvartily", "žiakov hralo", "Rok narodenia: %1", "Výsledkov: %1", "Stránka sa sama obnovuje každých %1 s."},
    {"Pupils", "Pupil", "Year of birth", "Games", "Best", "Last", "Level", "Last game", "Trend (%1 weeks)", "All",
        "Show", "The class at a glance", "Download the games as CSV", "No games yet.", "Back to the school", "Date",
        "Score", "Language", "Competition", "Change since the first game (%1)", "Change over the last four weeks",
        "fewer than two games", "from %1 to %2, %3 games", "Week of", "level %1",
        "Each week, every pupil's best score: the bar reaches from the lower to the upper quartile, the line in it is the "
        "median, the number above it tells how many pupils played that week.",
        "median", "quartiles", "pupils played", "Year of birth: %1", "Results: %1", "This page reloads itself every %1 s."},
}};

// Kept in the same order as kTexts, and indexed only through Checked.
const char* const kLanguages[] = {"cs", "de", "pl", "sk", "en"};

int Checked(int lan)
{
    // Any index outside 0 to 4 falls back to 4, English. For example, both -1 and 5 read the
    // English texts.
    return lan >= 0 && lan < static_cast<int>(kTexts.size()) ? lan : 4;
}

} // namespace

const TeacherTexts& TextsOf(int lan)
{
    return kTexts[Checked(lan)];
}

QString LongDate(int lan, QDate date)
{
    // The cases follow the indices of kTexts. Indices 0 (cs) and 3 (sk) write day and month
    // unpadded, separated by dot and space. Index 4 uses English month names. Indices 1 (de) and 2
    // (pl) pad to two digits with dots, so day 4 reads "04.".
    switch (Checked(lan)) {
    case 0:
    case 3:
        return date.toString(QStringLiteral("d. M. yyyy"));
    case 4:
        // The MMM in the format needs month names, which this English locale supplies, with the
        // day written before the month.
        return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(date, QStringLiteral("d MMM yyyy"));
    default:
        return date.toString(QStringLiteral("dd.MM.yyyy"));
    }
}

QString ShortDate(int lan, QDate date)
{
    switch (Checked(lan)) {
    case 0:
    case 3:
        // The same rules as LongDate, with the year left out because the plots' axes show only day
        // and month.
        return date.toString(QStringLiteral("d. M."));
    case 4:
        return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(date, QStringLiteral("d MMM"));
    default:
        return date.toString(QStringLiteral("dd.MM."));
    }
}

const char* HtmlLanguage(int lan)
{
    // Goes through Checked like the texts, so an unknown index yields "en" and the tag always
    // matches the texts shown.
    return kLanguages[Checked(lan)];
}
