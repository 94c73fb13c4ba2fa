// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/migrations.h"
#include "server/resultstore.h"
#include "server/storequery.h"

#include <sqlite3.h>

#include <mutex>

namespace {

constexpr int kBusyTimeoutMs = 10000;

class Statement {
public:
    Statement(sqlite3* db, const QString& sql) : db_(db)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr) != SQLITE_OK)
            throw StoreError("SQLite prepare: " + std::string(sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, const QString& value)
    {
        const QByteArray text = value.toUtf8();
        Check(sqlite3_bind_text(stmt_, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    void Bind(int index, int value) { Check(sqlite3_bind_int(stmt_, index, value)); }
    // True while a row is there to read.
    bool Step()
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw StoreError("SQLite step: " + std::string(sqlite3_errmsg(db_)));
        return false;
    }
    void Reset()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    QString Text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
            sqlite3_column_bytes(stmt_, column));
    }
    int Int(int column) const { return sqlite3_column_int(stmt_, column); }
    long long Int64(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    void Check(int rc)
    {
        if (rc != SQLITE_OK)
            throw StoreError("SQLite bind: " + std::string(sqlite3_errmsg(db_)));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class Connection {
public:
    explicit Connection(const QString& path)
    {
        const QByteArray file = path.toUtf8();
        if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("SQLite open " + path.toStdString() + ": " + message);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // WAL lets the list pages read while results are written; FULL syncs every commit, so
        // an answered result survives a power cut too.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        Exec("PRAGMA foreign_keys=ON");
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Exec(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StoreError("SQLite: " + message);
        }
    }
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Rolls back unless committed.
class Transaction {
public:
    Transaction(Connection& connection, const char* begin) : connection_(connection) { connection_.Exec(begin); }
    ~Transaction()
    {
        if (!done_)
            sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit()
    {
        connection_.Exec("COMMIT");
        done_ = true;
    }

private:
    Connection& connection_;
    bool done_ = false;
};

int CurrentVersion(Connection& connection)
{
    Statement query(connection.get(), QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM schema_migrations"));
    query.Step();
    return query.Int(0);
}

void Migrate(Connection& connection)
{
    Transaction transaction(connection, "BEGIN IMMEDIATE");
    connection.Exec("CREATE TABLE IF NOT EXISTS schema_migrations ("
                    "version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL DEFAULT (datetime('now')))");
    ApplyNewerSteps(SqliteMigrations(), CurrentVersion(connection), [&](const Migration& step) {
        connection.Exec(step.sql);
        Statement record(connection.get(), QStringLiteral("INSERT INTO schema_migrations (version) VALUES (?)"));
        record.Bind(1, step.version);
        record.Step();
    });
    transaction.Commit();
}

class SqliteStore : public ResultStore {
public:
    explicit SqliteStore(const QString& path) : writer_(path), reader_(path)
    {
        Migrate(writer_);
        insert_ = std::make_unique<Statement>(writer_.get(),
            QStringLiteral("INSERT INTO results (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT DO NOTHING")
                .arg(QLatin1String(StoreQuery::kInsertColumns)));
    }
    ~SqliteStore() override { insert_.reset(); }

    void StoreBatch(const std::vector<Submission>& results) override
    {
        std::lock_guard lock(writerMutex_);
        Transaction transaction(writer_, "BEGIN IMMEDIATE");
        for (const Submission& s : results) {
            Statement& insert = *insert_;
            insert.Reset();
            insert.Bind(1, s.name);
            insert.Bind(2, s.surname);
            insert.Bind(3, s.school);
            insert.Bind(4, s.bornYear);
            insert.Bind(5, s.score);
            insert.Bind(6, s.difficulty);
            insert.Bind(7, StoredDateText(s.gameDate));
            insert.Bind(8, s.language);
            insert.Bind(9, s.match ? 1 : 0);
            insert.Bind(10, s.matchId);
            insert.Bind(11, s.version);
            insert.Step();
        }
        insert_->Reset();
        transaction.Commit();
    }

    std::vector<StoredResult> Best(const ResultFilter& filter) override
    {
        const StoreQuery::BestQuery best = StoreQuery::Best(filter, [](int) { return QStringLiteral("?"); });
        std::lock_guard lock(readerMutex_);
        Statement query(reader_.get(), best.sql);
        for (int i = 0; i < best.parameters.size(); ++i)
            query.Bind(i + 1, best.parameters[i]);
        std::vector<StoredResult> rows;
        while (query.Step()) {
            rows.push_back({query.Text(0), query.Text(1), query.Text(2), query.Int(3), query.Int(4), query.Int(5),
                FromStoredDateText(query.Text(6)), query.Text(7), query.Text(8)});
        }
        return rows;
    }

    int DeletePupil(const QString& name, const QString& surname, const QString& school) override
    {
        std::lock_guard lock(writerMutex_);
        Statement remove(writer_.get(), QStringLiteral("DELETE FROM results WHERE name = ? AND surname = ? AND school = ?"));
        remove.Bind(1, name);
        remove.Bind(2, surname);
        remove.Bind(3, school);
        remove.Step();
        return sqlite3_changes(writer_.get());
    }

    int DeleteGamesBefore(const QDateTime& cutoff) override
    {
        std::lock_guard lock(writerMutex_);
        // The stored text sorts as the date it spells.
        Statement remove(writer_.get(), QStringLiteral("DELETE FROM results WHERE game_date < ?"));
        remove.Bind(1, StoredDateText(cutoff));
        remove.Step();
        return sqlite3_changes(writer_.get());
    }

    long long Count() override
    {
        std::lock_guard lock(readerMutex_);
        Statement query(reader_.get(), QStringLiteral("SELECT COUNT(*) FROM results"));
        query.Step();
        return query.Int64(0);
    }

    bool Healthy() override
    {
        try {
            std::lock_guard lock(readerMutex_);
            Statement query(reader_.get(), QStringLiteral("SELECT 1"));
            return query.Step();
        } catch (const StoreError&) {
            return false;
        }
    }

    int SchemaVersion() override
    {
        std::lock_guard lock(readerMutex_);
        return CurrentVersion(reader_);
    }

private:
    std::mutex writerMutex_;
    Connection writer_;
    std::unique_ptr<Statement> insert_;
    std::mutex readerMutex_;
    Connection reader_;
};

} // namespace

std::unique_ptr<ResultStore> OpenSqliteStore(const QString& path)
{
    return std::make_unique<SqliteStore>(path);
}
