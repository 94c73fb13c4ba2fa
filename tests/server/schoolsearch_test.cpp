// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/schoolsearch.h"

#include <gtest/gtest.h>

namespace {

// The four cases with accents cover Czech, Polish and German letters, including ß, which becomes
// two letters.
TEST(SchoolSearch, FoldsEachWordToLowerCaseWithoutAccentsOnce)
{
    // Commas, hyphens and spaces all split words, and "brno" in the fourth case is kept only once,
    // where it first comes. A name made only of separators gives no words.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("ZŠ Úvoz Brno"), {"zs", "uvoz", "brno"}},
        {QStringLiteral("Szkoła Łódź"), {"szkola", "lodz"}},
        {QStringLiteral("Große Schule"), {"grosse", "schule"}},
        {QStringLiteral("ZŠ Brno-Líšeň, Brno"), {"zs", "brno", "lisen"}},
        {QStringLiteral("Zs\u030C 28. r\u030Cíjna"), {"zs", "28", "rijna"}}, // decomposed as typed on some systems
        {QStringLiteral(" -, "), {}},
    };
    for (const auto& [school, words] : cases)
        EXPECT_EQ(SchoolSearch::FoldedWords(school), words) << school.toStdString();
    // A query of eight words comes back with exactly kMaxWords words.
    EXPECT_EQ(SchoolSearch::QueryWords(QStringLiteral("a b c d e f g h")).size(), SchoolSearch::kMaxWords);
}

} // namespace
