// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>

#include "results/player.h"

// One record of the results file. A line is the record text (ten fields, each followed by "|")
// in Windows-1250, scrambled with Scrambling::ScrambleBytes (XorBytes in the earlier format),
// every line feed of the scrambled bytes written as "***", and ended by CR LF.
namespace Files {

// The five language codes in the order of the language index.
const QStringList& LanguageCodes();

// A number field: a 16-bit integer, blanks around it allowed.
std::optional<int16_t> FieldNumber(QStringView text);

// A text field as it reads back from the file: without "|", and with "?" for every character
// that Windows-1250 lacks.
QString StoredText(const QString& text);

// "First|Last|School A|2004|1234|15|4.12.2026 20:15:33|CZ|1|6|". A "|" inside a text field
// is left out, so that the fields never shift.
QString RecordText(const Player& player);

// The line written for the record, without its line end.
QByteArray ResultLine(const Player& player);

// A new record from one line of a results file (without its line end); `path` tells the
// format: a name ending in "-1.dat" is the current one, any other the earlier one. Never
// fails: a missing or unreadable field keeps the record's default.
std::shared_ptr<Player> ParseResultLine(QByteArrayView line, const QString& path);

} // namespace Files
