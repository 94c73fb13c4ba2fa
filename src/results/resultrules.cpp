// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/resultrules.h"

#include "results/resultdates.h"
#include "results/resultrecord.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace Files {

namespace {

// The person's fields as the file stores them, in one text ("|" never stands in a stored field).
QString PersonKey(const Player& p)
{
    // Score, difficulty, date and version stay out of the key, so two results of one person match
    // whatever they scored.
    const QChar bar = QLatin1Char('|');
    return StoredText(p.Name()) + bar + StoredText(p.Surname()) + bar + StoredText(p.School()) + bar
        + QString::number(p.BornYear()) + bar + StoredText(p.Language());
}

} // namespace

bool SamePerson(const Player& a, const Player& b)
{
    return PersonKey(a) == PersonKey(b);
}

bool PassesMonthRule(double gameDate, QDate today)
{
    const QDate played = FromOleDate(gameDate).date();
    // Only years and months count, not days. A game in January 2026 gives 12*0 + (4 - 1) = 3 in
    // April, which passes, and 4 in May, which fails. A game later than today gives a negative
    // count and passes.
    const int months = 12 * (today.year() - played.year()) + (today.month() - played.month());
    return months <= MonthsKept;
}

bool MergeResult(ResultList& current, const std::shared_ptr<Player>& player)
{
    // A person keeps one record: an earlier result that is not better goes.
    std::erase_if(current, [&](const std::shared_ptr<Player>& old) {
        // An old record with an equal score is removed too, so on a tie the newer record takes its
        // place.
        return SamePerson(*old, *player) && old->Score() <= player->Score();
    });

    // A better result of the same person keeps the new one out; otherwise the new record
    // goes before the first lower score (after all equal ones).
    std::optional<size_t> place;
    for (size_t i = 0; i < current.size(); ++i) {
        // Any record of the same person still here scored higher than the new one, because all the
        // others were erased above.
        if (SamePerson(*current[i], *player))
            return false;
        // The place is the first strictly lower score. With scores 50, 40, 40, 30 and a new 40,
        // the place is 3, so the new record goes after both 40s and before the 30.
        if (!place && current[i]->Score() < player->Score())
            place = i;
    }

    // On a full list the new record goes in and the lowest record is cut off. With no lower score
    // the record would land last, so it is refused: with 20 records whose lowest is 10, a new 10
    // stays out.
    if (current.size() >= static_cast<size_t>(MaxPerLanguage)) {
        if (!place)
            return false;
        current.insert(current.begin() + static_cast<std::ptrdiff_t>(*place), player);
        current.resize(MaxPerLanguage);
        return true;
    }
    current.insert(place ? current.begin() + static_cast<std::ptrdiff_t>(*place) : current.end(), player);
    return true;
}

ResultList MergeFileRecords(const ResultList& first, const ResultList& second)
{
    ResultList merged;
    merged.reserve(first.size() + second.size());
    // Each person's key maps to their index in merged, so a later record replaces in place instead
    // of being appended. Only a strictly higher score replaces, so on a tie the earlier record
    // stays.
    QHash<QString, size_t> placeOf;
    for (const ResultList* list : {&first, &second}) {
        for (const auto& record : *list) {
            const QString key = PersonKey(*record);
            const auto found = placeOf.constFind(key);
            if (found == placeOf.cend()) {
                placeOf.insert(key, merged.size());
                merged.push_back(record);
            } else if (merged[*found]->Score() < record->Score()) {
                merged[*found] = record;
            }
        }
    }
    // The sort must be stable: std::sort could reorder records with equal scores and lose the
    // first-seen order.
    std::stable_sort(merged.begin(), merged.end(),
        [](const std::shared_ptr<Player>& a, const std::shared_ptr<Player>& b) { return a->Score() > b->Score(); });
    return merged;
}

Lists SplitRecords(const ResultList& records, const QString& language, QDate today)
{
    Lists lists;
    // There is one counter per known language, indexed like LanguageCodes. The slot of `language`
    // stays unused.
    std::vector<int> counts(LanguageCodes().size(), 0);
    for (const auto& player : records) {
        if (!PassesMonthRule(player->GameDate(), today))
            continue;
        // Records of the current language are not counted here. They are taken in file order and
        // cut to MaxPerLanguage after the loop, so the first 20 that pass stay.
        if (player->Language() == language) {
            lists.current.push_back(player);
            continue;
        }
        // An unknown code gives -1, and the record is dropped.
        const qsizetype code = LanguageCodes().indexOf(player->Language());
        if (code >= 0 && counts[code] < MaxPerLanguage) {
            ++counts[code];
            lists.others.push_back(player);
        }
    }
    if (lists.current.size() > static_cast<size_t>(MaxPerLanguage))
        lists.current.resize(MaxPerLanguage);
    return lists;
}

} // namespace Files
