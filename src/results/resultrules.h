// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <memory>
#include <vector>

#include "results/player.h"

// The rules that decide which results the file keeps.
namespace Files {

using ResultList = std::vector<std::shared_ptr<Player>>;

inline constexpr int MaxPerLanguage = 20;
inline constexpr int MonthsKept = 3;

// Equal names, school, year of birth and language, texts compared exactly in the form in which
// the file stores them (so "Nuñez" and the "Nu?ez" read back from the file are one person).
bool SamePerson(const Player& a, const Player& b);

// At most three calendar months from the game's month to today's; a later date passes.
bool PassesMonthRule(double gameDate, QDate today);

// The same-person rule, then the insertion rule, on a current-language list (best score
// first, at most 20). True when the record went in.
bool MergeResult(ResultList& current, const std::shared_ptr<Player>& player);

// The records of two results files as one: a person's best record stays (on equal scores the
// one of `first`), and all are ordered best score first, `first` before `second` on ties.
ResultList MergeFileRecords(const ResultList& first, const ResultList& second);

struct Lists {
    ResultList current;
    ResultList others;
};

// The records, in file order, that pass the month rule: those of `language` (at most 20) and
// those of the four other languages (at most 20 each). Records of no known language are left
// out.
Lists SplitRecords(const ResultList& records, const QString& language, QDate today);

} // namespace Files
