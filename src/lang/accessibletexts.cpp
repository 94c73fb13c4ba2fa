// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lang/accessibletexts.h"

#include <array>

namespace AccessibleTexts {
namespace {

using Row = std::array<const char*, 5>; // CZ, DE, PL, SK, EN

// In the order of Entry.
constexpr Row Table[] = {
    {"Start", "Start", "Start", "Štart", "Start"},
    {"Zvuk", "Ton", "Dźwięk", "Zvuk", "Sound"},
    {"Čas kola", "Rundenzeit", "Czas rundy", "Čas kola", "Round time"},
    {"Čas hry", "Spielzeit", "Czas gry", "Čas hry", "Game time"},
    {"Skóre", "Punktestand", "Wynik", "Skóre", "Score"},
    {"Zeď", "Mauer", "Mur", "Múr", "Wall"},
    {"Zbývá napsat", "Noch zu tippen", "Pozostało do napisania", "Zostáva napísať", "Left to type"},
    {"Hra neběží", "Kein Spiel", "Gra nie trwa", "Hra nebeží", "No game running"},
    {"mezera", "Leertaste", "spacja", "medzera", "space"},
    {"Enter", "Eingabe", "Enter", "Enter", "Enter"},
    {"Adresa proxy, část", "Proxy-Adresse, Teil", "Adres proxy, część", "Adresa proxy, časť", "Proxy address, part"},
    {"Port proxy", "Proxy-Port", "Port proxy", "Port proxy", "Proxy port"},
    {"Jméno pro proxy", "Proxy-Benutzername", "Nazwa użytkownika proxy", "Meno pre proxy", "Proxy login"},
    {"Heslo pro proxy", "Proxy-Passwort", "Hasło proxy", "Heslo pre proxy", "Proxy password"},
    {"Označit", "Markieren", "Zaznacz", "Označiť", "Mark"},
};

} // namespace

QString Text(Entry entry, int lan)
{
    // The entry's number is its row in Table, so rows must stay in Entry order; a language outside
    // 0 to 4 reads column 4, English.
    const Row& row = Table[static_cast<int>(entry)];
    return QString::fromUtf8(row[lan >= 0 && lan < 5 ? lan : 4]);
}

QString BrickText(const QString& word, int lan)
{
    // Brick words are matched exactly: MEZ and ENT are spoken by their names in the language, HVE
    // as an asterisk, and any other word is read as it stands.
    if (word == QLatin1String("MEZ"))
        return Text(Entry::Space, lan);
    if (word == QLatin1String("ENT"))
        return Text(Entry::Enter, lan);
    if (word == QLatin1String("HVE"))
        return QStringLiteral("*");
    return word;
}

QString ClockText(int32_t ms)
{
    // Integer division drops anything below a tenth first; 65 300 ms gives 653 tenths, 0 hours,
    // 653 / 600 % 60 = 1 minute, 653 / 10 % 60 = 5 seconds and 3 tenths, "0:01:05,3". Minutes and
    // seconds are padded to two digits; hours are not.
    const int32_t tenths = ms / 100;
    return QStringLiteral("%1:%2:%3,%4")
        .arg(tenths / 36000)
        .arg(tenths / 600 % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths / 10 % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

} // namespace AccessibleTexts
