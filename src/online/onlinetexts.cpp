// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/onlinetexts.h"

#include <array>

namespace OnlineTexts {
namespace {

using Row = std::array<const char*, 5>;

// Maps a language index to a column of the row: 0 to 4 select their own text, and any other index,
// such as -1 or 5, falls back to column 4, the English text.
QString Pick(const Row& row, int lan)
{
    return QString::fromUtf8(row.at(lan >= 0 && lan < 5 ? static_cast<size_t>(lan) : 4));
}

} // namespace

QString Sending(int lan)
{
    // A function-local static, so the row is built once on the first call; Pick decodes the chosen
    // column as UTF-8 on each call.
    static const Row row{"Odesílám výsledky…", "Die Ergebnisse werden gesendet…", "Wysyłanie wyników…",
                         "Odosielam výsledky…", "Sending the results…"};
    return Pick(row, lan);
}

QString StudentFileNotWritten(int lan)
{
    // Each row keeps the column order CZ, DE, PL, SK, EN, so adding a language means widening Row
    // and the bounds in Pick together.
    static const Row row{"Body se nepodařilo zapsat do souboru žáka.",
                         "Die Punkte konnten nicht in die Schülerdatei geschrieben werden.",
                         "Nie udało się zapisać punktów do pliku ucznia.",
                         "Body sa nepodarilo zapísať do súboru žiaka.",
                         "The points could not be written to the pupil's file."};
    return Pick(row, lan);
}

QString ResultRefused(int lan)
{
    static const Row row{"Server výsledků tento výsledek odmítl.", "Der Ergebnisserver hat dieses Ergebnis abgelehnt.",
                         "Serwer wyników odrzucił ten wynik.", "Server výsledkov tento výsledok odmietol.",
                         "The results server refused this result."};
    return Pick(row, lan);
}

} // namespace OnlineTexts
