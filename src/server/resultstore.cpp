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

// NFC joins a letter and its combining accent into one character, and simplified() trims both ends
// and turns each run of whitespace into one blank. Case is left alone.
QString Listed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C).simplified();
}

} // namespace

// All three fields must match after Listed: " Anna  Nová" equals "Anna Nová", but "anna" does not
// equal "Anna".
bool SamePupil(const PupilName& stored, const PupilName& given)
{
    return Listed(stored.name) == Listed(given.name) && Listed(stored.surname) == Listed(given.surname)
        && Listed(stored.school) == Listed(given.school);
}

QString StoredDateText(const QDateTime& dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The stored text is cut to its first 19 characters, the length of "yyyy-MM-dd HH:mm:ss", so
// "2026-12-04 20:15:33.5+01" still reads as 20:15:33. Text in any other shape gives an invalid
// QDateTime.
QDateTime FromStoredDateText(const QString& text)
{
    return QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace StoreQuery {

namespace {

// Each value is appended to *parameters before placeholder is called, so a placeholder's number is
// its 1-based position. With a language and a match id, the parameters are [language, id] and the
// marks are placeholder(1) and placeholder(2). Best and Count build their conditions through this
// same order.
QString Conditions(const ResultFilter& filter, const QStringList& schools, const Placeholder& placeholder, QStringList* parameters)
{
    QStringList conditions;
    auto next = [&](const QString& value) {
        *parameters << value;
        return placeholder(parameters->size());
    };
    if (!filter.language.isEmpty())
        conditions << QStringLiteral("language = %1").arg(next(filter.language));
    // The school condition depends on whether the filter has search words, not on `schools`. Words
    // that matched no school give "1 = 0", which selects nothing, instead of dropping the
    // condition and selecting every school.
    if (!SchoolSearch::QueryWords(filter.school).isEmpty()) {
        QStringList marks;
        for (const QString& school : schools)
            marks << next(school);
        conditions << (marks.isEmpty() ? QStringLiteral("1 = 0") : QStringLiteral("school IN (%1)").arg(marks.join(QStringLiteral(", "))));
    }
    if (!filter.matchId.isEmpty())
        conditions << QStringLiteral("match_id = %1").arg(next(filter.matchId));
    if (filter.playedSince)
        conditions << QStringLiteral("game_date >= %1").arg(next(StoredDateText(*filter.playedSince)));
    if (filter.scoreAbove)
        conditions << QStringLiteral("score > %1").arg(next(QString::number(*filter.scoreAbove)));
    // With no conditions the text is empty, so the query has no WHERE.
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

} // namespace

// Each word adds two parameters, the range [word, PrefixEnd(word)). INTERSECT keeps only the
// schools where every word begins one of their words. For "ZS uvo" the parameters are "zs",
// "zs"+U+10FFFF, "uvo", "uvo"+U+10FFFF at placeholders 1 to 4. With no words, sql stays empty.
BestQuery Schools(const ResultFilter& filter, const Placeholder& placeholder)
{
    BestQuery query;
    QStringList perWord;
    for (const QString& word : SchoolSearch::QueryWords(filter.school)) {
        query.parameters << word;
        const QString low = placeholder(query.parameters.size());
        query.parameters << SchoolSearch::PrefixEnd(word);
        const QString high = placeholder(query.parameters.size());
        perWord << QStringLiteral("SELECT s.name FROM school_words w JOIN schools s ON s.id = w.school_id"
                                  " WHERE w.word >= %1 AND w.word < %2").arg(low, high);
    }
    if (!perWord.isEmpty())
        query.sql = perWord.join(QStringLiteral(" INTERSECT ")) + QStringLiteral(" LIMIT %1").arg(kMaxSchools);
    return query;
}

// Limit and offset are clamped to 0 or more and written into the SQL as numbers, not as
// parameters. The id at the end of the order keeps equal score and date in one fixed order, so
// pages do not overlap.
BestQuery Best(const ResultFilter& filter, const QStringList& schools, const Placeholder& placeholder)
{
    BestQuery query;
    query.sql = QStringLiteral("SELECT name, surname, school, born_year, score, difficulty, game_date, language, match_id FROM results")
        + Conditions(filter, schools, placeholder, &query.parameters)
        + QStringLiteral(" ORDER BY score DESC, game_date, id LIMIT %1 OFFSET %2").arg(qMax(0, filter.limit)).arg(qMax(0, filter.offset));
    return query;
}

// These are the same conditions as Best, with no order, limit or offset.
BestQuery Count(const ResultFilter& filter, const QStringList& schools, const Placeholder& placeholder)
{
    BestQuery query;
    query.sql = QStringLiteral("SELECT COUNT(*) FROM results") + Conditions(filter, schools, placeholder, &query.parameters);
    return query;
}

} // namespace StoreQuery
