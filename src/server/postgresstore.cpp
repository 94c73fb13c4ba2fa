// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/migrations.h"
#include "server/resultstore.h"
#include "server/storequery.h"

#include <libpq-fe.h>

#include <mutex>
#include <set>
#include <string>

namespace {

// Any number will do, as long as it stays the same: the lock that lets one server process at a
// time bring the schema up to date.
constexpr long long kMigrationLock = 0x6272636b77616c6cLL;

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

class Connection {
public:
    explicit Connection(const QString& address) : address_(address.toUtf8()) { Open(); }
    ~Connection() { PQfinish(conn_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Reconnects after the connection was lost (a restarted database, say).
    void EnsureOpen()
    {
        if (PQstatus(conn_) == CONNECTION_OK)
            return;
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK)
            throw StoreError("PostgreSQL connect: " + std::string(PQerrorMessage(conn_)));
        prepared_.clear();
    }

    ResultPtr Exec(const char* sql, const QStringList& parameters = {})
    {
        std::vector<QByteArray> texts;
        std::vector<const char*> values;
        texts.reserve(parameters.size());
        for (const QString& p : parameters) {
            texts.push_back(p.toUtf8());
            values.push_back(texts.back().constData());
        }
        ResultPtr result(PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0), &PQclear);
        Check(result.get());
        return result;
    }

    // Runs one prepared statement for each set of parameters in a single transaction, sent as
    // one pipeline: one round trip for the whole batch. Throws (after rolling back) when any fails.
    void ExecBatch(const char* name, const char* sql, int parameterCount, const std::vector<std::vector<QByteArray>>& batch)
    {
        if (!prepared_.contains(name)) {
            ResultPtr prepared(PQprepare(conn_, name, sql, parameterCount, nullptr), &PQclear);
            Check(prepared.get());
            prepared_.insert(name);
        }
        if (PQenterPipelineMode(conn_) != 1)
            throw StoreError("PostgreSQL: " + std::string(PQerrorMessage(conn_)));
        bool sent = PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        std::vector<const char*> values(parameterCount);
        for (const std::vector<QByteArray>& row : batch) {
            for (int i = 0; i < parameterCount; ++i)
                values[i] = row[i].constData();
            sent = sent && PQsendQueryPrepared(conn_, name, parameterCount, values.data(), nullptr, nullptr, 0) == 1;
        }
        sent = sent && PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        sent = sent && PQpipelineSync(conn_) == 1;

        // One result and a null for each statement, then the sync.
        std::string failure = sent ? std::string() : PQerrorMessage(conn_);
        for (size_t i = 0; sent && i < batch.size() + 2; ++i) {
            ResultPtr result(PQgetResult(conn_), &PQclear);
            if (!result) {
                failure = PQerrorMessage(conn_);
                break;
            }
            const ExecStatusType status = PQresultStatus(result.get());
            if (status != PGRES_COMMAND_OK && failure.empty()) {
                const char* primary = PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY);
                failure = primary ? primary : "the batch was not stored";
            }
            while (PGresult* rest = PQgetResult(conn_))
                PQclear(rest);
        }
        if (sent) {
            while (PGresult* sync = PQgetResult(conn_)) {
                const bool done = PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
                PQclear(sync);
                if (done)
                    break;
            }
        }
        PQexitPipelineMode(conn_);
        if (!failure.empty()) {
            Rollback();
            throw StoreError("PostgreSQL: " + failure);
        }
    }

    // Several statements without parameters, as a migration step holds them.
    void ExecScript(const char* sql)
    {
        ResultPtr result(PQexec(conn_, sql), &PQclear);
        Check(result.get());
    }

    // Rolls back what a failed transaction left open, so the connection serves the next call.
    void Rollback() { PQclear(PQexec(conn_, "ROLLBACK")); }

private:
    void Open()
    {
        conn_ = PQconnectdb(address_.constData());
        if (PQstatus(conn_) != CONNECTION_OK)
            throw StoreError("PostgreSQL connect: " + std::string(PQerrorMessage(conn_)));
        PQclear(PQexec(conn_, "SET client_encoding = 'UTF8'"));
    }
    void Check(PGresult* result)
    {
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // Only the primary message: its detail may quote the values of a row.
            const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
            throw StoreError("PostgreSQL: " + std::string(primary ? primary : PQerrorMessage(conn_)));
        }
    }

    QByteArray address_;
    PGconn* conn_ = nullptr;
    std::set<std::string> prepared_;
};

// Runs `work` in one transaction on the connection; rolls back when it throws.
template <typename Work>
auto InTransaction(Connection& connection, Work work)
{
    connection.EnsureOpen();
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

void Migrate(Connection& connection)
{
    InTransaction(connection, [&] {
        connection.Exec("SELECT pg_advisory_xact_lock($1)", {QString::number(kMigrationLock)});
        connection.Exec("CREATE TABLE IF NOT EXISTS schema_migrations ("
                        "version INTEGER PRIMARY KEY, applied_at TIMESTAMPTZ NOT NULL DEFAULT now())");
        ApplyNewerSteps(PostgresMigrations(), CurrentVersion(connection), [&](const Migration& step) {
            connection.ExecScript(step.sql);
            connection.Exec("INSERT INTO schema_migrations (version) VALUES ($1)", {QString::number(step.version)});
        });
        return 0;
    });
}

class PostgresStore : public ResultStore {
public:
    explicit PostgresStore(const QString& address) : writer_(address), reader_(address) { Migrate(writer_); }

    void StoreBatch(const std::vector<Submission>& results) override
    {
        static const QByteArray insert = QStringLiteral(
            "INSERT INTO results (%1) VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11) ON CONFLICT DO NOTHING")
                                             .arg(QLatin1String(StoreQuery::kInsertColumns))
                                             .toUtf8();
        std::vector<std::vector<QByteArray>> rows;
        rows.reserve(results.size());
        for (const Submission& s : results) {
            rows.push_back({s.name.toUtf8(), s.surname.toUtf8(), s.school.toUtf8(), QByteArray::number(s.bornYear),
                QByteArray::number(s.score), QByteArray::number(s.difficulty), StoredDateText(s.gameDate).toUtf8(),
                s.language.toUtf8(), s.match ? "true" : "false", s.matchId.toUtf8(), s.version.toUtf8()});
        }
        std::lock_guard lock(writerMutex_);
        writer_.EnsureOpen();
        writer_.ExecBatch("insert_result", insert.constData(), StoreQuery::kInsertColumnCount, rows);
    }

    std::vector<StoredResult> Best(const ResultFilter& filter) override
    {
        const StoreQuery::BestQuery best = StoreQuery::Best(filter, [](int n) { return QStringLiteral("$%1").arg(n); });
        std::lock_guard lock(readerMutex_);
        reader_.EnsureOpen();
        ResultPtr result = reader_.Exec(best.sql.toUtf8().constData(), best.parameters);
        std::vector<StoredResult> rows;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            auto text = [&](int c) { return QString::fromUtf8(PQgetvalue(result.get(), r, c)); };
            rows.push_back({text(0), text(1), text(2), text(3).toInt(), text(4).toInt(), text(5).toInt(),
                FromStoredDateText(text(6)), text(7), text(8)});
        }
        return rows;
    }

    int DeletePupil(const QString& name, const QString& surname, const QString& school) override
    {
        std::lock_guard lock(writerMutex_);
        writer_.EnsureOpen();
        ResultPtr result = writer_.Exec("DELETE FROM results WHERE name = $1 AND surname = $2 AND school = $3", {name, surname, school});
        return QByteArray(PQcmdTuples(result.get())).toInt();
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
        reader_.EnsureOpen();
        ResultPtr result = reader_.Exec("SELECT COUNT(*) FROM results");
        return QByteArray(PQgetvalue(result.get(), 0, 0)).toLongLong();
    }

    bool Healthy() override
    {
        try {
            std::lock_guard lock(readerMutex_);
            reader_.EnsureOpen();
            reader_.Exec("SELECT 1");
            return true;
        } catch (const StoreError&) {
            return false;
        }
    }

    int SchemaVersion() override
    {
        std::lock_guard lock(readerMutex_);
        reader_.EnsureOpen();
        return CurrentVersion(reader_);
    }

private:
    std::mutex writerMutex_;
    Connection writer_;
    std::mutex readerMutex_;
    Connection reader_;
};

} // namespace

std::unique_ptr<ResultStore> OpenPostgresStore(const QString& connection)
{
    return std::make_unique<PostgresStore>(connection);
}
