// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/weeklystats.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// Interpolates at position p * (n - 1) between the two neighbouring values. For {1, 2, 3, 4} and p
// = 0.25 the position is 0.75, so the result is 1 + 0.75 * (2 - 1) = 1.75. `sorted` must be
// non-empty, since size() - 1 would wrap round; QuartilesOf checks this before calling.
double QuantileOfSorted(const std::vector<double>& sorted, double p)
{
    const double position = p * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(position);
    // The clamp keeps `above` in range when p is 1 or there is one value. In both cases the
    // fraction is 0, so the result is that value.
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (position - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

using PupilKey = std::tuple<QString, QString, int>;

// Tuple comparison orders surname, then name, then year. This is the order SortByPupilAndDate
// uses, so adjacent equal keys in SummarisePupils mark one pupil.
PupilKey KeyOf(const StoredResult& game)
{
    return {game.surname, game.name, game.bornYear};
}

} // namespace

// The vector is taken by value, so sorting leaves the caller's copy in its order.
std::optional<Quartiles> QuartilesOf(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    return Quartiles{QuantileOfSorted(values, 0.25), QuantileOfSorted(values, 0.5), QuantileOfSorted(values, 0.75)};
}

// dayOfWeek runs from 1 (Monday) to 7 (Sunday). A Thursday (4) moves back 3 days, and a Monday
// moves by 0.
QDate WeekStart(QDate date)
{
    return date.addDays(1 - date.dayOfWeek());
}

std::vector<ClassWeek> ClassWeeks(const std::vector<StoredResult>& games, QDate first, QDate last)
{
    const QDate firstMonday = WeekStart(first);
    // If the last Monday is 14 days after the first, the count is 14 / 7 + 1 = 3 weeks. When
    // `last` falls in an earlier week than `first`, the count is 0 or less and the result is
    // empty.
    const qint64 weekCount = firstMonday.daysTo(WeekStart(last)) / 7 + 1;
    if (weekCount <= 0)
        return {};
    std::vector<std::map<PupilKey, int>> bestOfWeek(static_cast<size_t>(weekCount));
    for (const StoredResult& game : games) {
        // Division truncates towards zero, so a game 3 days before firstMonday would compute week
        // 0. The date test on the next line drops such games.
        const qint64 week = firstMonday.daysTo(game.gameDate.date()) / 7;
        if (game.gameDate.date() < firstMonday || week >= weekCount)
            continue;
        // A pupil's first game of the week inserts its score; later games only raise it.
        auto [it, added] = bestOfWeek[static_cast<size_t>(week)].try_emplace(KeyOf(game), game.score);
        if (!added)
            it->second = std::max(it->second, game.score);
    }
    std::vector<ClassWeek> weeks;
    weeks.reserve(bestOfWeek.size());
    // Every week is emitted. A week with no games gets 0 pupils and no quartiles.
    for (size_t w = 0; w < bestOfWeek.size(); ++w) {
        std::vector<double> scores;
        for (const auto& [pupil, score] : bestOfWeek[w])
            scores.push_back(score);
        weeks.push_back({firstMonday.addDays(static_cast<qint64>(w) * 7), static_cast<int>(scores.size()), QuartilesOf(scores)});
    }
    return weeks;
}

void SortByPupilAndDate(std::vector<StoredResult>& games)
{
    std::sort(games.begin(), games.end(), [](const StoredResult& a, const StoredResult& b) {
        return std::tie(a.surname, a.name, a.bornYear, a.gameDate) < std::tie(b.surname, b.name, b.bornYear, b.gameDate);
    });
}

std::vector<PupilSummary> SummarisePupils(const std::vector<StoredResult>& games, QDate today, int trendWeeks)
{
    // With trendWeeks 4, the trend starts three Mondays before today's Monday. A day up to `today`
    // then indexes weeks 0 to trendWeeks - 1.
    const QDate firstTrendMonday = WeekStart(today).addDays(-7 * static_cast<qint64>(trendWeeks - 1));
    std::vector<PupilSummary> pupils;
    for (size_t i = 0; i < games.size(); ++i) {
        const StoredResult& game = games[i];
        // This relies on the sorted order: if one pupil's games were not adjacent, they would get
        // two summaries.
        if (i == 0 || KeyOf(game) != KeyOf(games[i - 1])) {
            PupilSummary pupil;
            pupil.name = game.name;
            pupil.surname = game.surname;
            pupil.bornYear = game.bornYear;
            pupil.weeklyBest.resize(static_cast<size_t>(trendWeeks));
            pupils.push_back(std::move(pupil));
        }
        PupilSummary& pupil = pupils.back();
        ++pupil.games;
        pupil.bestScore = std::max(pupil.bestScore, game.score);
        // Using >= lets the later of two games at the same time win.
        if (!pupil.lastGame.isValid() || game.gameDate >= pupil.lastGame) {
            pupil.lastGame = game.gameDate;
            pupil.lastScore = game.score;
            pupil.lastLevel = game.difficulty;
        }
        const QDate day = game.gameDate.date();
        if (day >= firstTrendMonday && day <= today) {
            // A game 10 days after firstTrendMonday gives 10 / 7 = 1, the second trend week.
            std::optional<int>& best = pupil.weeklyBest[static_cast<size_t>(firstTrendMonday.daysTo(day) / 7)];
            // value_or makes a week's first game its own best.
            best = std::max(best.value_or(game.score), game.score);
        }
    }
    return pupils;
}

std::optional<ScoreChange> ChangeSinceFirst(const std::vector<StoredResult>& games)
{
    if (games.empty())
        return std::nullopt;
    // `front` and `back` are the first and last games only because the caller passes them ordered
    // by date.
    return ScoreChange{games.front().score, games.back().score, static_cast<int>(games.size())};
}

std::optional<ScoreChange> ChangeOverFourWeeks(const std::vector<StoredResult>& games, QDate today)
{
    // Going back 27 days gives 28 days, counting today.
    const QDate since = today.addDays(-27);
    std::vector<StoredResult> recent;
    std::copy_if(games.begin(), games.end(), std::back_inserter(recent), [&](const StoredResult& game) {
        return game.gameDate.date() >= since && game.gameDate.date() <= today;
    });
    if (recent.size() < 2)
        return std::nullopt;
    return ChangeSinceFirst(recent);
}
