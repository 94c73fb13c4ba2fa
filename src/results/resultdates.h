// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

// Dates of the results file and of a sent result.
namespace Files {

// OLE Automation dates: days since 30 December 1899, the time of day as the fraction.
double OleDate(const QDateTime& dateTime);
QDateTime FromOleDate(double oleDate);

// "4.12.2026 20:15:33"; the time is left out at midnight. Seconds are rounded.
QString DateText(double oleDate);
// Reads what DateText writes (leading zeros and a time without seconds are taken too).
std::optional<double> ParseDateText(QStringView text);

// The date field of a results file: what DateText writes, and the ISO ("2026-12-04 20:15:33")
// and US ("12/4/2026 8:15:33 PM") forms of files written under other regional settings.
std::optional<double> ParseRecordDate(QStringView text);

} // namespace Files
