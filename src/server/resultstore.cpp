// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/resultstore.h"
#include "server/storequery.h"

std::unique_ptr<ResultStore> OpenStore(const QString& database)
{
    if (database.startsWith(u"postgresql://") || database.startsWith(u"postgres://"))
        return OpenPostgresStore(database);
    return OpenSqliteStore(database);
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

BestQuery Best(const ResultFilter& filter, const std::function<QString(int)>& placeholder)
{
    BestQuery query;
    QStringList conditions;
    auto add = [&](const char* column, const QString& value) {
        query.parameters << value;
        conditions << QStringLiteral("%1 = %2").arg(QLatin1String(column), placeholder(query.parameters.size()));
    };
    if (!filter.language.isEmpty())
        add("language", filter.language);
    if (!filter.school.isEmpty())
        add("school", filter.school);
    if (!filter.matchId.isEmpty())
        add("match_id", filter.matchId);
    if (filter.playedSince) {
        query.parameters << StoredDateText(*filter.playedSince);
        conditions << QStringLiteral("game_date >= %1").arg(placeholder(query.parameters.size()));
    }
    query.sql = QStringLiteral("SELECT name, surname, school, born_year, score, difficulty, game_date, language, match_id FROM results");
    if (!conditions.isEmpty())
        query.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    query.sql += QStringLiteral(" ORDER BY score DESC, game_date, id LIMIT %1").arg(qMax(0, filter.limit));
    return query;
}

} // namespace StoreQuery
