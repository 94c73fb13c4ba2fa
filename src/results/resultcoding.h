// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

#include "base/expected.h"

class Player;

// The Result value of a sent game result, shared by the game (which codes it) and the results
// server (which decodes it). Each character becomes its Windows-1250 byte combined with
// ResultMask by exclusive or, written as exactly three decimal digits; the eight fields are
// separated (and ended) by an uncoded "|".
namespace ResultCoding {

// Fixed for every character and every send; the server decodes with the same value.
inline constexpr uint8_t ResultMask = 0xA7;

inline constexpr int kFieldCount = 8;

// One character as three decimal digits.
QString EncodeResultChar(QChar c);
// Every character of the text, in order.
QString EncodeField(QStringView text);

// The eight fields in order: name, surname, school, year of birth, score, difficulty,
// game date text, program version text.
QStringList ResultFields(const Player& player, QStringView versionText);
// The whole Result value of those fields.
QString EncodeResult(const QStringList& fields);

// Decodes a Result value into its eight fields. A malformed value fails with a one-line
// description.
Expected<QStringList> DecodeResult(QStringView value);

} // namespace ResultCoding
