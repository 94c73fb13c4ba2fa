// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/teacherqueries.h"
#include "server/teacherstore.h"

#include <libpq-fe.h>

#include <QStringList>
#include <mutex>

namespace {

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

// "?" to "$1", "$2", ...: the queries hold no quoted text, so every "?" is a parameter.
QByteArray Numbered(const char* sql)
{
    // Example: "WHERE school = ? AND born_year = ?" becomes "WHERE school = $1 AND born_year =
    // $2". The counter starts at 0 and is pre-incremented, so numbering starts at 1 as PostgreSQL
    // requires.
    QByteArray numbered;
    int next = 0;
    for (const char* c = sql; *c; ++c) {
        if (*c == '?')
            numbered += '$' + QByteArray::number(++next);
        else
            numbered += *c;
    }
    return numbered;
}

// Serves the teachers' queries over one libpq connection shared by all threads. Every query goes
// through Exec, which serialises on mutex_ and reads every value back as UTF-8 text.
class PostgresTeacherStore : public TeacherStore {
public:
    explicit PostgresTeacherStore(const QString& address)
    {
        const QByteArray text = address.toUtf8();
        // A constructor that throws never reaches its destructor, so a failed connection object is
        // finished here before the exception leaves.
        conn_ = PQconnectdb(text.constData());
        if (PQstatus(conn_) != CONNECTION_OK) {
            const std::string message = PQerrorMessage(conn_);
            PQfinish(conn_);
            throw StoreError("PostgreSQL connect: " + message);
        }
        // Puts the session in UTF-8, to match the toUtf8 parameters built in Exec and the fromUtf8
        // reads in Text.
        PQclear(PQexec(conn_, "SET client_encoding = 'UTF8'"));
    }
    ~PostgresTeacherStore() override { PQfinish(conn_); }

    void AddLink(const QString& school, const QByteArray& tokenHash, const QDateTime& madeAt) override
    {
        Exec(TeacherQueries::kAddLink, {school, QString::fromLatin1(tokenHash), StoredDateText(madeAt)});
    }

    int RevokeLinks(const QString& school, const QDateTime& revokedAt) override
    {
        // PQcmdTuples gives the UPDATE's affected-row count as text, e.g. "2" when two open links
        // of the school were ended.
        ResultPtr result = Exec(TeacherQueries::kRevokeLinks, {StoredDateText(revokedAt), school});
        return QByteArray(PQcmdTuples(result.get())).toInt();
    }

    std::vector<SchoolLink> Links() override
    {
        ResultPtr result = Exec(TeacherQueries::kLinks, {});
        std::vector<SchoolLink> links;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            // PQgetvalue reads a NULL as an empty string, so PQgetisnull tells an open link apart
            // before any revocation date is parsed.
            SchoolLink link{Text(result, r, 0), FromStoredDateText(Text(result, r, 1)), std::nullopt};
            if (!PQgetisnull(result.get(), r, 2))
                link.revokedAt = FromStoredDateText(Text(result, r, 2));
            links.push_back(link);
        }
        return links;
    }

    std::optional<QString> SchoolOfToken(const QByteArray& tokenHash) override
    {
        ResultPtr result = Exec(TeacherQueries::kSchoolOfToken, {QString::fromLatin1(tokenHash)});
        // No row means no open link holds this hash; if there are several, the first row read is
        // returned.
        if (PQntuples(result.get()) == 0)
            return std::nullopt;
        return Text(result, 0, 0);
    }

    std::vector<StoredResult> SchoolGames(const QString& school, int bornYear) override
    {
        // A year of 0 selects every pupil. The year travels as text, like every other parameter,
        // and the server infers its type.
        ResultPtr result = bornYear == 0 ? Exec(TeacherQueries::kSchoolGames, {school})
                                         : Exec(TeacherQueries::kSchoolGamesBornIn, {school, QString::number(bornYear)});
        std::vector<StoredResult> games;
        // Only the six columns of the score query are filled; the other StoredResult fields keep
        // their defaults.
        games.reserve(PQntuples(result.get()));
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            StoredResult game;
            game.name = Text(result, r, 0);
            game.surname = Text(result, r, 1);
            game.bornYear = Text(result, r, 2).toInt();
            game.score = Text(result, r, 3).toInt();
            game.difficulty = Text(result, r, 4).toInt();
            game.gameDate = GameDateFromStoredText(Text(result, r, 5));
            games.push_back(std::move(game));
        }
        return games;
    }

    std::vector<StoredResult> SchoolGamesInFull(const QString& school, int bornYear) override
    {
        if (bornYear == 0)
            return Games(TeacherQueries::kSchoolGamesInFull, {school});
        return Games(TeacherQueries::kSchoolGamesInFullBornIn, {school, QString::number(bornYear)});
    }

    std::vector<StoredResult> PupilGames(const QString& school, const PupilKey& pupil) override
    {
        return Games(TeacherQueries::kPupilGames, {school, pupil.surname, pupil.name, QString::number(pupil.bornYear)});
    }

    std::vector<int> BornYears(const QString& school) override
    {
        ResultPtr result = Exec(TeacherQueries::kBornYears, {school});
        std::vector<int> years;
        for (int r = 0; r < PQntuples(result.get()); ++r)
            years.push_back(Text(result, r, 0).toInt());
        return years;
    }

    long long MatchResultCount(const QString& matchId) override
    {
        ResultPtr result = Exec(TeacherQueries::kMatchResultCount, {matchId});
        // COUNT(*) yields exactly one row even for an unknown competition, so row 0 exists and
        // reads 0 there.
        return Text(result, 0, 0).toLongLong();
    }

private:
    static QString Text(const ResultPtr& result, int row, int column)
    {
        // libpq values are NUL-terminated text, so no length is needed; a NULL column reads as an
        // empty string.
        return QString::fromUtf8(PQgetvalue(result.get(), row, column));
    }

    std::vector<StoredResult> Games(const char* sql, const QStringList& parameters)
    {
        ResultPtr result = Exec(sql, parameters);
        std::vector<StoredResult> games;
        games.reserve(PQntuples(result.get()));
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            auto text = [&](int c) { return Text(result, r, c); };
            // The braces fill StoredResult in declaration order, so these nine columns must stay
            // in step with its fields.
            games.push_back({text(0), text(1), text(2), text(3).toInt(), text(4).toInt(), text(5).toInt(),
                GameDateFromStoredText(text(6)), text(7), text(8)});
        }
        return games;
    }

    ResultPtr Exec(const char* sql, const QStringList& parameters)
    {
        // Placeholders and parameter bytes are prepared before the lock is taken, keeping the
        // locked section to the connection's own work.
        const QByteArray numbered = Numbered(sql);
        std::vector<QByteArray> texts;
        std::vector<const char*> values;
        // texts owns the UTF-8 bytes that values points into, and must live until PQexecParams
        // returns.
        texts.reserve(parameters.size());
        for (const QString& p : parameters) {
            texts.push_back(p.toUtf8());
            values.push_back(texts.back().constData());
        }
        std::lock_guard lock(mutex_);
        // A dropped connection is reset once under the lock. If the reset also fails, StoreError
        // is thrown and the query is not sent.
        if (PQstatus(conn_) != CONNECTION_OK) {
            PQreset(conn_);
            if (PQstatus(conn_) != CONNECTION_OK)
                throw StoreError("PostgreSQL connect: " + std::string(PQerrorMessage(conn_)));
        }
        // Null types let the server infer each parameter's type from the query. Null lengths and
        // formats mark the parameters as text, and the final 0 asks for text results, which Text
        // reads.
        ResultPtr result(PQexecParams(conn_, numbered.constData(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                             nullptr, 0),
            &PQclear);
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // Only the primary message: its detail may quote the values of a row.
            const char* primary = PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY);
            throw StoreError("PostgreSQL: " + std::string(primary ? primary : PQerrorMessage(conn_)));
        }
        return result;
    }

    // Guards conn_, because one libpq connection must not be used by two threads at once.
    std::mutex mutex_;
    PGconn* conn_ = nullptr;
};

} // namespace

// The constructor throws StoreError when the address cannot be connected to, so no half-made store
// is returned.
std::unique_ptr<TeacherStore> OpenPostgresTeacherStore(const QString& connection)
{
    return std::make_unique<PostgresTeacherStore>(connection);
}
