// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/migrations.h"
#include "server/resultstore.h"
#include "server/schoolsearch.h"
#include "server/storequery.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <poll.h>
#include <set>
#include <string>
#include <tuple>

namespace {

// Any number will do, as long as it stays the same: the lock that lets one server process at a
// time bring the schema up to date.
constexpr long long kMigrationLock = 0x6272636b77616c6cLL;
// The database ends a statement after kStoreTimeoutMs itself; this side gives up a little later,
// for a database that does not answer at all (a frozen process, a lost network).
constexpr auto kAnswerTimeout = std::chrono::milliseconds(kStoreTimeoutMs + 2000);
constexpr const char* kConnectTimeoutSeconds = "3";
// Two servers storing the same results at once may still meet in a deadlock inside the database
// (its own index pages); such a batch is tried again.
constexpr int kAttemptsOnConflict = 4;

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A failure with what decides whether to try again: the SQLSTATE code, and whether the
// connection itself was lost.
class PgFailure : public StoreError {
public:
    PgFailure(const std::string& message, std::string state, bool lost)
        : StoreError(message), state(std::move(state)), lost(lost)
    {
    }
    bool Conflict() const { return state == "40P01" || state == "40001"; }
    const std::string state;
    const bool lost;
};

class Connection {
public:
    explicit Connection(const QString& address) : address_(address.toUtf8()) { EnsureOpen(); }
    ~Connection() { PQfinish(conn_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects when there is no connection (the first call, or after one was lost).
    void EnsureOpen()
    {
        if (conn_)
            return;
        const char* keywords[] = {"connect_timeout", "dbname", nullptr};
        const char* values[] = {kConnectTimeoutSeconds, address_.constData(), nullptr};
        // The address is expanded after our default, so a connect_timeout written in it wins.
        conn_ = PQconnectdbParams(keywords, values, 1);
        if (PQstatus(conn_) != CONNECTION_OK) {
            const std::string message = PQerrorMessage(conn_);
            Drop();
            throw PgFailure("PostgreSQL connect: " + message, {}, true);
        }
        PQsetnonblocking(conn_, 1);
        // Notices ("already exists, skipping") are no failures; the log stays for those.
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        Exec("SET client_encoding = 'UTF8'");
        Exec(("SET statement_timeout = " + std::to_string(kStoreTimeoutMs)).c_str());
    }

    // One statement; the answer is waited for no longer than kAnswerTimeout (unbounded while
    // an operator's command or a migration runs).
    ResultPtr Exec(const char* sql, const QStringList& parameters = {})
    {
        EnsureOpen();
        std::vector<QByteArray> texts;
        std::vector<const char*> values;
        texts.reserve(parameters.size());
        for (const QString& p : parameters) {
            texts.push_back(p.toUtf8());
            values.push_back(texts.back().constData());
        }
        if (PQsendQueryParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0) != 1)
            Lose(PQerrorMessage(conn_));
        Await();
        ResultPtr last(nullptr, &PQclear);
        while (PGresult* next = PQgetResult(conn_)) {
            last.reset(next);
            Await();
        }
        if (!last)
            Lose(PQerrorMessage(conn_));
        Check(last.get());
        return last;
    }

    // Several statements without parameters, as a migration step holds them.
    void ExecScript(const char* sql)
    {
        EnsureOpen();
        if (PQsendQuery(conn_, sql) != 1)
            Lose(PQerrorMessage(conn_));
        Await();
        std::string failure;
        while (PGresult* next = PQgetResult(conn_)) {
            ResultPtr result(next, &PQclear);
            const ExecStatusType status = PQresultStatus(next);
            if (failure.empty() && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                failure = PrimaryMessage(next);
            Await();
        }
        if (!failure.empty())
            throw PgFailure("PostgreSQL: " + failure, {}, false);
    }

    // Rolls back what a failed transaction left open, so the connection serves the next call.
    void Rollback()
    {
        try {
            if (conn_)
                Exec("ROLLBACK");
        } catch (const StoreError&) {
        }
    }

    void SetUnbounded(bool unbounded) { unbounded_ = unbounded; }

private:
    // Sends what is still to go and waits until the next result can be read without blocking.
    void Await()
    {
        const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
        for (;;) {
            const int flushed = PQflush(conn_);
            if (flushed < 0 || PQconsumeInput(conn_) != 1)
                Lose(PQerrorMessage(conn_));
            if (flushed == 0 && !PQisBusy(conn_))
                return;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (!unbounded_ && left.count() <= 0)
                Lose("the database did not answer in time");
            pollfd socket{PQsocket(conn_), static_cast<short>(POLLIN | (flushed == 1 ? POLLOUT : 0)), 0};
            poll(&socket, 1, unbounded_ ? 1000 : static_cast<int>(std::min<long long>(left.count(), 1000)));
        }
    }

    [[noreturn]] void Lose(const std::string& message)
    {
        Drop();
        throw PgFailure("PostgreSQL: " + message, {}, true);
    }

    void Drop()
    {
        PQfinish(conn_);
        conn_ = nullptr;
    }

    static std::string PrimaryMessage(PGresult* result)
    {
        // Only the primary message: its detail may quote the values of a row.
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        return primary ? primary : "the statement failed";
    }

    void Check(PGresult* result)
    {
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return;
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const std::string message = "PostgreSQL: " + PrimaryMessage(result);
        // A database shutting down or restarting ends the session: class 57P and 08.
        const bool lost = PQstatus(conn_) != CONNECTION_OK || (state && (std::string(state).starts_with("57P") || std::string(state).starts_with("08")));
        if (lost)
            Drop();
        throw PgFailure(message, state ? state : "", lost);
    }

    QByteArray address_;
    PGconn* conn_ = nullptr;
    bool unbounded_ = false;
};

// Runs `work` once more when the connection was lost on the way (a restarted database leaves
// every open connection dead), and a few more times after a deadlock or serialisation failure.
template <typename Work>
auto Retrying(Work work)
{
    bool reconnected = false;
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const PgFailure& failure) {
            const bool again = (failure.lost && !reconnected) || (failure.Conflict() && attempt < kAttemptsOnConflict);
            if (!again)
                throw;
            reconnected = reconnected || failure.lost;
        }
    }
}

// Runs `work` in one transaction on the connection; rolls back when it throws.
template <typename Work>
auto InTransaction(Connection& connection, Work work)
{
    connection.Exec("BEGIN");
    try {
        auto result = work();
        connection.Exec("COMMIT");
        return result;
    } catch (...) {
        connection.Rollback();
        throw;
    }
}

int CurrentVersion(Connection& connection)
{
    ResultPtr result = connection.Exec("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    return QByteArray(PQgetvalue(result.get(), 0, 0)).toInt();
}

// Adds the search words of each school (in a fixed order, as every server does).
void StoreSchools(Connection& connection, QStringList schools)
{
    schools.sort();
    const QByteArray school = QString::fromLatin1(StoreQuery::kInsertSchool).arg(QStringLiteral("$1")).toUtf8();
    const QByteArray word = QString::fromLatin1(StoreQuery::kInsertSchoolWord).arg(QStringLiteral("$1"), QStringLiteral("$2")).toUtf8();
    for (const QString& name : schools) {
        connection.Exec(school.constData(), {name});
        QStringList words = SchoolSearch::FoldedWords(name);
        words.sort();
        for (const QString& folded : words)
            connection.Exec(word.constData(), {name, folded});
    }
}

void Migrate(Connection& connection)
{
    // A step may build an index over many rows: no time bound while the schema changes.
    connection.SetUnbounded(true);
    InTransaction(connection, [&] {
        connection.Exec("SET LOCAL statement_timeout = 0");
        connection.Exec("SELECT pg_advisory_xact_lock($1)", {QString::number(kMigrationLock)});
        connection.Exec("CREATE TABLE IF NOT EXISTS schema_migrations ("
                        "version INTEGER PRIMARY KEY, applied_at TIMESTAMPTZ NOT NULL DEFAULT now())");
        ApplyNewerSteps(PostgresMigrations(), CurrentVersion(connection), [&](const Migration& step) {
            connection.ExecScript(step.sql);
            if (step.version == 2) {
                ResultPtr schools = connection.Exec("SELECT DISTINCT school FROM results");
                QStringList names;
                for (int r = 0; r < PQntuples(schools.get()); ++r)
                    names << QString::fromUtf8(PQgetvalue(schools.get(), r, 0));
                StoreSchools(connection, names);
            }
            connection.Exec("INSERT INTO schema_migrations (version) VALUES ($1)", {QString::number(step.version)});
        });
        return 0;
    });
    connection.SetUnbounded(false);
}

// The order in which every server inserts a batch: two servers given the same results then wait
// for each other instead of each holding a row the other one needs.
bool InsertOrder(const Submission& a, const Submission& b)
{
    auto key = [](const Submission& s) {
        return std::tie(s.name, s.surname, s.school, s.bornYear, s.score, s.difficulty, s.gameDate, s.language, s.matchId);
    };
    return key(a) < key(b);
}

QString InsertStatement(size_t rows)
{
    QStringList tuples;
    for (size_t r = 0; r < rows; ++r) {
        QStringList marks;
        for (int c = 1; c <= StoreQuery::kInsertColumnCount; ++c)
            marks << QStringLiteral("$%1").arg(r * StoreQuery::kInsertColumnCount + c);
        tuples << u'(' + marks.join(u',') + u')';
    }
    return QStringLiteral("INSERT INTO results (%1) VALUES %2 ON CONFLICT DO NOTHING")
        .arg(QLatin1String(StoreQuery::kInsertColumns), tuples.join(u','));
}

class PostgresStore : public ResultStore {
public:
    explicit PostgresStore(const QString& address) : writer_(address), reader_(address), probe_(address) { Migrate(writer_); }

    void StoreBatch(const std::vector<Submission>& results) override
    {
        std::vector<Submission> sorted = results;
        std::sort(sorted.begin(), sorted.end(), InsertOrder);
        QStringList parameters;
        QStringList newSchools;
        for (const Submission& s : sorted) {
            parameters << s.name << s.surname << s.school << QString::number(s.bornYear) << QString::number(s.score)
                       << QString::number(s.difficulty) << StoredDateText(s.gameDate) << s.language
                       << (s.match ? QStringLiteral("true") : QStringLiteral("false")) << s.matchId << s.version;
            if (!knownSchools_.contains(s.school) && !newSchools.contains(s.school))
                newSchools << s.school;
        }
        const QByteArray insert = InsertStatement(sorted.size()).toUtf8();
        std::lock_guard lock(writerMutex_);
        Retrying([&] {
            // The schools first: they may stay when the results fail, and are then simply there
            // for the resent batch. One statement stores the whole batch, in one round trip.
            if (!newSchools.isEmpty())
                StoreSchools(writer_, newSchools);
            writer_.Exec(insert.constData(), parameters);
            return 0;
        });
        knownSchools_.insert(newSchools.begin(), newSchools.end());
    }

    std::vector<StoredResult> Best(const ResultFilter& filter) override
    {
        std::lock_guard lock(readerMutex_);
        ResultPtr result = Retrying([&] {
            const StoreQuery::BestQuery best = StoreQuery::Best(filter, Schools(filter), &Mark);
            return reader_.Exec(best.sql.toUtf8().constData(), best.parameters);
        });
        std::vector<StoredResult> rows;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            auto text = [&](int c) { return QString::fromUtf8(PQgetvalue(result.get(), r, c)); };
            rows.push_back({text(0), text(1), text(2), text(3).toInt(), text(4).toInt(), text(5).toInt(),
                FromStoredDateText(text(6)), text(7), text(8)});
        }
        return rows;
    }

    long long CountMatching(const ResultFilter& filter) override
    {
        std::lock_guard lock(readerMutex_);
        ResultPtr result = Retrying([&] {
            const StoreQuery::BestQuery count = StoreQuery::Count(filter, Schools(filter), &Mark);
            return reader_.Exec(count.sql.toUtf8().constData(), count.parameters);
        });
        return QByteArray(PQgetvalue(result.get(), 0, 0)).toLongLong();
    }

    int DeletePupil(const QString& name, const QString& surname, const QString& school) override
    {
        std::lock_guard lock(writerMutex_);
        writer_.SetUnbounded(true);
        const int removed = InTransaction(writer_, [&] {
            writer_.Exec("SET LOCAL statement_timeout = 0");
            ResultPtr rows = writer_.Exec("SELECT id, name, surname, school FROM results FOR UPDATE");
            QStringList ids;
            for (int r = 0; r < PQntuples(rows.get()); ++r) {
                auto text = [&](int c) { return QString::fromUtf8(PQgetvalue(rows.get(), r, c)); };
                if (SamePupil({text(1), text(2), text(3)}, {name, surname, school}))
                    ids << text(0);
            }
            if (!ids.isEmpty())
                writer_.Exec("DELETE FROM results WHERE id = ANY ($1::bigint[])", {u'{' + ids.join(u',') + u'}'});
            return static_cast<int>(ids.size());
        });
        writer_.SetUnbounded(false);
        return removed;
    }

    int DeleteGamesBefore(const QDateTime& cutoff) override
    {
        std::lock_guard lock(writerMutex_);
        writer_.EnsureOpen();
        ResultPtr result = writer_.Exec("DELETE FROM results WHERE game_date < $1", {StoredDateText(cutoff)});
        return QByteArray(PQcmdTuples(result.get())).toInt();
    }

    long long Count() override
    {
        std::lock_guard lock(readerMutex_);
        ResultPtr result = Retrying([&] { return reader_.Exec("SELECT COUNT(*) FROM results"); });
        return QByteArray(PQgetvalue(result.get(), 0, 0)).toLongLong();
    }

    bool Healthy() override
    {
        // A connection of its own, so that a slow list query never makes the server look down.
        try {
            std::lock_guard lock(probeMutex_);
            Retrying([&] { return probe_.Exec("SELECT 1"); });
            return true;
        } catch (const StoreError&) {
            return false;
        }
    }

    int SchemaVersion() override
    {
        std::lock_guard lock(readerMutex_);
        return Retrying([&] { return CurrentVersion(reader_); });
    }

private:
    static QString Mark(int n) { return QStringLiteral("$%1").arg(n); }

    // The schools the filter's words find; called with the reader's lock held.
    QStringList Schools(const ResultFilter& filter)
    {
        const StoreQuery::BestQuery schools = StoreQuery::Schools(filter, &Mark);
        QStringList names;
        if (schools.sql.isEmpty())
            return names;
        ResultPtr result = reader_.Exec(schools.sql.toUtf8().constData(), schools.parameters);
        for (int r = 0; r < PQntuples(result.get()); ++r)
            names << QString::fromUtf8(PQgetvalue(result.get(), r, 0));
        return names;
    }

    std::mutex writerMutex_;
    Connection writer_;
    std::set<QString> knownSchools_; // whose search words are surely stored
    std::mutex readerMutex_;
    Connection reader_;
    std::mutex probeMutex_;
    Connection probe_;
};

} // namespace

std::unique_ptr<ResultStore> OpenPostgresStore(const QString& connection)
{
    return std::make_unique<PostgresStore>(connection);
}
