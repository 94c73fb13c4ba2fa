// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/resultstore.h"
#include "server/schoolsearch.h"
#include "server/storequery.h"

std::unique_ptr<ResultStore> OpenStore(const QString& database)
{
    if (database.startsWith(u"postgresql://") || database.startsWith(u"postgres://"))
        return OpenPostgresStore(database);
    return OpenSqliteStore(database);
}

namespace {

QString Listed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C).simplified();
}

} // namespace

bool SamePupil(const PupilName& stored, const PupilName& given)
{
    return Listed(stored.name) == Listed(given.name) && Listed(stored.surname) == Listed(given.surname)
        && Listed(stored.school) == Listed(given.school);
}

QString StoredDateText(const QDateTime& dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime FromStoredDateText(const QString& text)
{
    return QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace StoreQuery {

namespace {

QString Conditions(const ResultFilter& filter, const std::function<QString(int)>& placeholder, QStringList* parameters)
{
    QStringList conditions;
    auto next = [&](const QString& value) {
        *parameters << value;
        return placeholder(parameters->size());
    };
    if (!filter.language.isEmpty())
        conditions << QStringLiteral("language = %1").arg(next(filter.language));
    // Each word narrows the schools through the index of folded words: a range of it per word.
    for (const QString& word : SchoolSearch::QueryWords(filter.school)) {
        const QString low = next(word);
        const QString high = next(SchoolSearch::PrefixEnd(word));
        conditions << QStringLiteral("school IN (SELECT s.name FROM school_words w JOIN schools s ON s.id = w.school_id"
                                     " WHERE w.word >= %1 AND w.word < %2)").arg(low, high);
    }
    if (!filter.matchId.isEmpty())
        conditions << QStringLiteral("match_id = %1").arg(next(filter.matchId));
    if (filter.playedSince)
        conditions << QStringLiteral("game_date >= %1").arg(next(StoredDateText(*filter.playedSince)));
    if (filter.scoreAbove)
        conditions << QStringLiteral("score > %1").arg(next(QString::number(*filter.scoreAbove)));
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

} // namespace

BestQuery Best(const ResultFilter& filter, const std::function<QString(int)>& placeholder)
{
    BestQuery query;
    query.sql = QStringLiteral("SELECT name, surname, school, born_year, score, difficulty, game_date, language, match_id FROM results")
        + Conditions(filter, placeholder, &query.parameters)
        + QStringLiteral(" ORDER BY score DESC, game_date, id LIMIT %1 OFFSET %2").arg(qMax(0, filter.limit)).arg(qMax(0, filter.offset));
    return query;
}

BestQuery Count(const ResultFilter& filter, const std::function<QString(int)>& placeholder)
{
    BestQuery query;
    query.sql = QStringLiteral("SELECT COUNT(*) FROM results") + Conditions(filter, placeholder, &query.parameters);
    return query;
}

} // namespace StoreQuery
