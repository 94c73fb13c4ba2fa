// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/migrations.h"
#include "server/resultstore.h"
#include "server/schoolsearch.h"
#include "server/storequery.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// Below this much free room on the database's disk a commit may fail at any moment; the server
// then says it is not healthy before results are lost to it.
constexpr unsigned long long kMinFreeBytes = 8ull << 20;

// Owns one prepared statement on the given handle and finalizes it on destruction, so copying is
// deleted. Parameter indexes are counted from 1 and column indexes from 0, as in SQLite. A failed
// prepare throws StoreError with SQLite's own message.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql) : db_(db)
    {
        const QByteArray text = sql.toUtf8();
        // The byte length is passed explicitly, so the text needs no terminating NUL and may hold
        // any characters the QString held.
        if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr) != SQLITE_OK)
            throw StoreError("SQLite prepare: " + std::string(sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, const QString& value)
    {
        const QByteArray text = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. This is required because `text` is
        // destroyed when Bind returns, well before Step reads the value.
        Check(sqlite3_bind_text(stmt_, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    void Bind(int index, int value) { Check(sqlite3_bind_int(stmt_, index, value)); }
    void Bind(int index, long long value) { Check(sqlite3_bind_int64(stmt_, index, value)); }
    // True while a row is there to read.
    bool Step()
    {
        // SQLITE_ROW yields true and SQLITE_DONE yields false. Any other code, including the
        // interrupt raised by Connection's deadline, becomes a StoreError.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw StoreError("SQLite step: " + std::string(sqlite3_errmsg(db_)));
        return false;
    }
    // A statement that is run again must be reset and cleared first. Every loop here that reuses
    // one does this before binding, so no value from the previous run is carried over.
    void Reset()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    QString Text(int column) const
    {
        // The text is fetched before its byte count, the order SQLite asks for. A NULL column
        // gives a null pointer and 0 bytes, which reads as an empty string.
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

// One SQLite handle on the database file, with per-call deadlines. NOMUTEX leaves serialisation to
// the caller: SqliteStore guards each Connection with its own mutex.
class Connection {
public:
    explicit Connection(const QString& path)
    {
        const QByteArray file = path.toUtf8();
        if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            // A failed open may still return a handle that carries the error text, so it is closed
            // after the message is copied. A null handle means SQLite could not allocate one.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("SQLite open " + path.toStdString() + ": " + message);
        }
        // A lock held by another process is waited for, but not for longer than any call may
        // take; a statement that runs too long is interrupted at the same bound.
        sqlite3_busy_timeout(db_, kStoreTimeoutMs);
        // SQLite calls PastDeadline every 10000 virtual-machine steps. A nonzero return interrupts
        // the statement, and Step then throws.
        sqlite3_progress_handler(db_, 10000, &Connection::PastDeadline, this);
        // WAL lets the list pages read while results are written; FULL syncs every commit, so
        // an answered result survives a power cut too.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        // Foreign-key enforcement is a per-connection setting, so each connection turns it on
        // itself.
        Exec("PRAGMA foreign_keys=ON");
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Starts the clock of one call: statements run after this are interrupted once it has
    // run for longer than a call may take.
    void StartCall() { deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStoreTimeoutMs); }
    // For the operator's own commands, which may take as long as they need.
    void StartUnboundedCall() { deadline_ = std::chrono::steady_clock::time_point::max(); }

    // Runs SQL that takes no parameters. The error text that sqlite3_exec allocates must be freed
    // with sqlite3_free before throwing.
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
    // The deadline defaults to the largest time point, so nothing is interrupted before the first
    // StartCall.
    static int PastDeadline(void* self)
    {
        return std::chrono::steady_clock::now() > static_cast<Connection*>(self)->deadline_ ? 1 : 0;
    }
    sqlite3* db_ = nullptr;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
};

// Rolls back unless committed.
class Transaction {
public:
    // The begin text is chosen by the caller. Every caller here passes "BEGIN IMMEDIATE", which
    // takes the write lock at the start, so a later write in the same transaction does not wait on
    // another writer.
    Transaction(Connection& connection, const char* begin) : connection_(connection) { connection_.Exec(begin); }
    // A rollback error is ignored because a destructor must not throw, and it may run while a
    // StoreError is already unwinding.
    ~Transaction()
    {
        if (!done_)
            sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // done_ is set only after COMMIT succeeds. If COMMIT throws, the destructor still rolls back.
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
    // COALESCE turns the MAX of an empty table into 0, meaning no migration has been applied yet.
    Statement query(connection.get(), QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM schema_migrations"));
    query.Step();
    return query.Int(0);
}

// Adds the search words of each school not yet known.
void StoreSchools(Connection& connection, const QStringList& schools)
{
    // The shared texts mark their values with %1 and %2. Here they become SQLite's numbered ?1 and
    // ?2, so each value binds by number wherever it appears in the text. Both statements end in ON
    // CONFLICT DO NOTHING, so repeating a school or word adds nothing.
    Statement school(connection.get(), QString::fromLatin1(StoreQuery::kInsertSchool).arg(QStringLiteral("?1")));
    Statement word(connection.get(), QString::fromLatin1(StoreQuery::kInsertSchoolWord).arg(QStringLiteral("?1"), QStringLiteral("?2")));
    for (const QString& name : schools) {
        school.Reset();
        school.Bind(1, name);
        school.Step();
        for (const QString& folded : SchoolSearch::FoldedWords(name)) {
            word.Reset();
            word.Bind(1, name);
            word.Bind(2, folded);
            word.Step();
        }
    }
}

QStringList StoredSchools(Connection& connection)
{
    // Every distinct school already in the results, used to backfill search words during a
    // migration.
    Statement query(connection.get(), QStringLiteral("SELECT DISTINCT school FROM results"));
    QStringList schools;
    while (query.Step())
        schools << query.Text(0);
    return schools;
}

// The table creation, all newer steps and their records share one transaction. A failing step
// throws, and the rollback leaves the schema at the version it had before.
void Migrate(Connection& connection)
{
    Transaction transaction(connection, "BEGIN IMMEDIATE");
    connection.Exec("CREATE TABLE IF NOT EXISTS schema_migrations ("
                    "version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL DEFAULT (datetime('now')))");
    ApplyNewerSteps(SqliteMigrations(), CurrentVersion(connection), [&](const Migration& step) {
        connection.Exec(step.sql);
        // Results stored before step 2 have no search words, so step 2 also indexes every school
        // already in the results.
        if (step.version == 2)
            StoreSchools(connection, StoredSchools(connection));
        Statement record(connection.get(), QStringLiteral("INSERT INTO schema_migrations (version) VALUES (?)"));
        record.Bind(1, step.version);
        record.Step();
    });
    transaction.Commit();
}

// The results and their companions are the server's alone: pupils' names are in them.
void MakePrivate(const QString& path)
{
    // The WAL and shared-memory files hold the same data as the main file, so all three are set to
    // owner read and write only.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QByteArray file = (path + QLatin1String(suffix)).toLocal8Bit();
        chmod(file.constData(), S_IRUSR | S_IWUSR);
    }
}

// Writes go through writer_ and reads through reader_, both on the same file. With WAL, lists can
// be read while a batch is written. Each connection is used only with its own mutex held.
class SqliteStore : public ResultStore {
public:
    // folder_ is the database's directory, whose free space Healthy checks. Migrate runs before
    // the insert statement is prepared, because preparing it needs the results table.
    explicit SqliteStore(const QString& path) : folder_(QFileInfo(path).absolutePath()), writer_(path), reader_(path)
    {
        MakePrivate(path);
        Migrate(writer_);
        insert_ = std::make_unique<Statement>(writer_.get(),
            QStringLiteral("INSERT INTO results (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT DO NOTHING")
                .arg(QLatin1String(StoreQuery::kInsertColumns)));
    }
    // The cached insert is finalized before the connections close.
    ~SqliteStore() override { insert_.reset(); }

    // A whole batch is stored in one transaction: either every row is committed or none is. A row
    // that conflicts is skipped without error. Schools new to this process are collected in
    // first-seen order. For example, schools A, B, A with A already known give newSchools = [B].
    void StoreBatch(const std::vector<Submission>& results) override
    {
        std::lock_guard lock(writerMutex_);
        writer_.StartCall();
        Transaction transaction(writer_, "BEGIN IMMEDIATE");
        QStringList newSchools;
        for (const Submission& s : results) {
            if (!knownSchools_.contains(s.school) && !newSchools.contains(s.school))
                newSchools << s.school;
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
        // Leaves the cached insert reset between batches, holding no bound values.
        insert_->Reset();
        if (!newSchools.isEmpty())
            StoreSchools(writer_, newSchools);
        transaction.Commit();
        // Schools are marked known only after the commit succeeds. If the batch fails, the next
        // batch indexes them again. knownSchools_ starts empty in each process, so the first batch
        // with a stored school reruns inserts that add nothing.
        knownSchools_.insert(newSchools.begin(), newSchools.end());
    }

    std::vector<StoredResult> Best(const ResultFilter& filter) override
    {
        std::lock_guard lock(readerMutex_);
        reader_.StartCall();
        // The filter's school words are first resolved to school names by a separate query on the
        // same reader. The list query then takes these names and binds its parameters in order,
        // from 1.
        const StoreQuery::BestQuery best = StoreQuery::Best(filter, Schools(filter), &Mark);
        Statement query(reader_.get(), best.sql);
        for (int i = 0; i < best.parameters.size(); ++i)
            query.Bind(i + 1, best.parameters[i]);
        std::vector<StoredResult> rows;
        while (query.Step()) {
            // The column positions read here must match the column list that StoreQuery::Best
            // selects.
            rows.push_back({query.Text(0), query.Text(1), query.Text(2), query.Int(3), query.Int(4), query.Int(5),
                FromStoredDateText(query.Text(6)), query.Text(7), query.Text(8)});
        }
        return rows;
    }

    long long CountMatching(const ResultFilter& filter) override
    {
        std::lock_guard lock(readerMutex_);
        reader_.StartCall();
        const StoreQuery::BestQuery count = StoreQuery::Count(filter, Schools(filter), &Mark);
        Statement query(reader_.get(), count.sql);
        for (int i = 0; i < count.parameters.size(); ++i)
            query.Bind(i + 1, count.parameters[i]);
        query.Step();
        return query.Int64(0);
    }

    // Deletion can run as long as it needs. Matching uses SamePupil on each row rather than SQL
    // equality, so it follows SamePupil's rules. Ids are collected first and removed after the
    // scan ends. The return value is the number of rows removed.
    int DeletePupil(const QString& name, const QString& surname, const QString& school) override
    {
        std::lock_guard lock(writerMutex_);
        writer_.StartUnboundedCall();
        Transaction transaction(writer_, "BEGIN IMMEDIATE");
        std::vector<long long> ids;
        Statement query(writer_.get(), QStringLiteral("SELECT id, name, surname, school FROM results"));
        while (query.Step()) {
            if (SamePupil({query.Text(1), query.Text(2), query.Text(3)}, {name, surname, school}))
                ids.push_back(query.Int64(0));
        }
        Statement remove(writer_.get(), QStringLiteral("DELETE FROM results WHERE id = ?"));
        for (long long id : ids) {
            remove.Reset();
            remove.Bind(1, id);
            remove.Step();
        }
        transaction.Commit();
        return static_cast<int>(ids.size());
    }

    // Runs as a single autocommitted statement. sqlite3_changes reports the rows this DELETE
    // removed, for example 0 when no game is older than the cutoff.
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
        // Counting the whole table can take long on a large database, so no deadline applies.
        reader_.StartUnboundedCall();
        Statement query(reader_.get(), QStringLiteral("SELECT COUNT(*) FROM results"));
        query.Step();
        return query.Int64(0);
    }

    // Two checks are made. First, the space free to unprivileged users (f_bavail blocks times
    // f_frsize bytes) must reach 8 MiB: for example, 1000 blocks of 4096 bytes give 4096000 bytes,
    // which is unhealthy. Second, a trivial query must succeed on the reader. Any StoreError
    // counts as unhealthy.
    bool Healthy() override
    {
        struct statvfs disk {};
        const QByteArray folder = folder_.toLocal8Bit();
        if (statvfs(folder.constData(), &disk) != 0 || static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kMinFreeBytes)
            return false;
        try {
            std::lock_guard lock(readerMutex_);
            reader_.StartCall();
            Statement query(reader_.get(), QStringLiteral("SELECT 1"));
            return query.Step();
        } catch (const StoreError&) {
            return false;
        }
    }

    int SchemaVersion() override
    {
        std::lock_guard lock(readerMutex_);
        reader_.StartCall();
        // Reads the version through the reader, which sees the state last committed by the writer.
        return CurrentVersion(reader_);
    }

private:
    // SQLite's plain ? binds by position, so the parameter number is not needed.
    static QString Mark(int) { return QStringLiteral("?"); }

    // The schools the filter's words find; called with the reader's lock held.
    QStringList Schools(const ResultFilter& filter)
    {
        // An empty SQL text means the filter names no school, and the empty list goes to Best.
        const StoreQuery::BestQuery schools = StoreQuery::Schools(filter, &Mark);
        QStringList names;
        if (schools.sql.isEmpty())
            return names;
        Statement query(reader_.get(), schools.sql);
        for (int i = 0; i < schools.parameters.size(); ++i)
            query.Bind(i + 1, schools.parameters[i]);
        while (query.Step())
            names << query.Text(0);
        return names;
    }

    const QString folder_;
    std::mutex writerMutex_;
    Connection writer_;
    std::unique_ptr<Statement> insert_;
    // Accessed only with writerMutex_ held.
    std::set<QString> knownSchools_; // whose search words are surely stored
    std::mutex readerMutex_;
    Connection reader_;
};

} // namespace

std::unique_ptr<ResultStore> OpenSqliteStore(const QString& path)
{
    return std::make_unique<SqliteStore>(path);
}
