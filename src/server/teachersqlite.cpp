// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/teacherqueries.h"
#include "server/teacherstore.h"

#include <sqlite3.h>

#include <mutex>
#include <variant>

namespace {

// How long a statement waits on another connection's lock before the step fails and StoreError is
// thrown: 10000 ms is 10 s.
constexpr int kBusyTimeoutMs = 10000;

using Value = std::variant<QString, int>;

// Keeps one SQLite connection for all threads. It is opened without SQLite's own mutex, so mutex_
// serialises every statement. Each query is prepared, bound and stepped afresh by RunLocked, which
// hands each row to a callback.
class SqliteTeacherStore : public TeacherStore {
public:
    explicit SqliteTeacherStore(const QString& path)
    {
        const QByteArray file = path.toUtf8();
        // Without SQLITE_OPEN_CREATE, a missing file fails to open rather than being created
        // empty, so the database must already exist.
        if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            // A failed open may still leave a handle, which has to be closed; a null handle means
            // SQLite could not allocate one.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreError("SQLite open " + path.toStdString() + ": " + message);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    }
    ~SqliteTeacherStore() override { sqlite3_close(db_); }

    void AddLink(const QString& school, const QByteArray& tokenHash, const QDateTime& madeAt) override
    {
        Run(TeacherQueries::kAddLink, {school, QString::fromLatin1(tokenHash), StoredDateText(madeAt)}, [](sqlite3_stmt*) {});
    }

    int RevokeLinks(const QString& school, const QDateTime& revokedAt) override
    {
        // The lock spans both the update and sqlite3_changes, so no other thread's statement can
        // change the count read in between.
        std::lock_guard lock(mutex_);
        RunLocked(TeacherQueries::kRevokeLinks, {StoredDateText(revokedAt), school}, [](sqlite3_stmt*) {});
        // For example, 2 when two open links of the school were ended.
        return sqlite3_changes(db_);
    }

    std::vector<SchoolLink> Links() override
    {
        std::vector<SchoolLink> links;
        Run(TeacherQueries::kLinks, {}, [&](sqlite3_stmt* row) {
            SchoolLink link{Text(row, 0), FromStoredDateText(Text(row, 1)), std::nullopt};
            // A NULL revoked_at marks a link that is still open.
            if (sqlite3_column_type(row, 2) != SQLITE_NULL)
                link.revokedAt = FromStoredDateText(Text(row, 2));
            links.push_back(link);
        });
        return links;
    }

    std::optional<QString> SchoolOfToken(const QByteArray& tokenHash) override
    {
        std::optional<QString> school;
        // The callback runs once per row. No row leaves nullopt; with several rows, the last one
        // read wins.
        Run(TeacherQueries::kSchoolOfToken, {QString::fromLatin1(tokenHash)}, [&](sqlite3_stmt* row) { school = Text(row, 0); });
        return school;
    }

    std::vector<StoredResult> SchoolGames(const QString& school, int bornYear) override
    {
        std::vector<StoredResult> games;
        auto eachRow = [&](sqlite3_stmt* row) {
            StoredResult game;
            game.name = Text(row, 0);
            game.surname = Text(row, 1);
            game.bornYear = sqlite3_column_int(row, 2);
            game.score = sqlite3_column_int(row, 3);
            game.difficulty = sqlite3_column_int(row, 4);
            game.gameDate = GameDateFromStoredText(Text(row, 5));
            games.push_back(std::move(game));
        };
        // A year of 0 selects every pupil. Otherwise the year is bound as an integer through the
        // int alternative of Value.
        if (bornYear == 0)
            Run(TeacherQueries::kSchoolGames, {school}, eachRow);
        else
            Run(TeacherQueries::kSchoolGamesBornIn, {school, bornYear}, eachRow);
        return games;
    }

    std::vector<StoredResult> SchoolGamesInFull(const QString& school, int bornYear) override
    {
        if (bornYear == 0)
            return Games(TeacherQueries::kSchoolGamesInFull, {school});
        return Games(TeacherQueries::kSchoolGamesInFullBornIn, {school, bornYear});
    }

    std::vector<StoredResult> PupilGames(const QString& school, const PupilKey& pupil) override
    {
        return Games(TeacherQueries::kPupilGames, {school, pupil.surname, pupil.name, pupil.bornYear});
    }

    std::vector<int> BornYears(const QString& school) override
    {
        std::vector<int> years;
        Run(TeacherQueries::kBornYears, {school}, [&](sqlite3_stmt* row) { years.push_back(sqlite3_column_int(row, 0)); });
        return years;
    }

    long long MatchResultCount(const QString& matchId) override
    {
        long long count = 0;
        Run(TeacherQueries::kMatchResultCount, {matchId}, [&](sqlite3_stmt* row) { count = sqlite3_column_int64(row, 0); });
        return count;
    }

private:
    static QString Text(sqlite3_stmt* row, int column)
    {
        // The length comes from sqlite3_column_bytes, so the text is read exactly; a NULL column
        // reads as an empty string.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, column)), sqlite3_column_bytes(row, column));
    }

    std::vector<StoredResult> Games(const char* sql, const std::vector<Value>& values)
    {
        std::vector<StoredResult> games;
        Run(sql, values, [&](sqlite3_stmt* row) {
            // The braces fill StoredResult in declaration order, so the query's nine columns must
            // stay in step with its fields.
            games.push_back({Text(row, 0), Text(row, 1), Text(row, 2), sqlite3_column_int(row, 3), sqlite3_column_int(row, 4),
                sqlite3_column_int(row, 5), GameDateFromStoredText(Text(row, 6)), Text(row, 7), Text(row, 8)});
        });
        return games;
    }

    // Run holds the lock for a single statement. A caller that must read connection state
    // afterwards locks mutex_ itself and calls RunLocked.
    template <typename EachRow>
    void Run(const char* sql, const std::vector<Value>& values, EachRow eachRow)
    {
        std::lock_guard lock(mutex_);
        RunLocked(sql, values, eachRow);
    }

    template <typename EachRow>
    void RunLocked(const char* sql, const std::vector<Value>& values, EachRow eachRow)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw StoreError("SQLite prepare: " + std::string(sqlite3_errmsg(db_)));
        // The statement is finalised on every exit, including throws from binding, stepping or the
        // row callback.
        std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owned(statement, &sqlite3_finalize);
        for (size_t i = 0; i < values.size(); ++i) {
            // SQLite numbers parameters from 1, so the first value binds to the first "?".
            const int index = static_cast<int>(i) + 1;
            int rc = SQLITE_OK;
            if (const int* number = std::get_if<int>(&values[i])) {
                rc = sqlite3_bind_int(statement, index, *number);
            } else {
                const QByteArray text = std::get<QString>(values[i]).toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, because text is destroyed at the
                // end of this iteration.
                rc = sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK)
                throw StoreError("SQLite bind: " + std::string(sqlite3_errmsg(db_)));
        }
        for (;;) {
            const int rc = sqlite3_step(statement);
            // SQLITE_DONE ends normally. SQLITE_BUSY after the timeout, or any other code, throws.
            if (rc == SQLITE_DONE)
                return;
            if (rc != SQLITE_ROW)
                throw StoreError("SQLite step: " + std::string(sqlite3_errmsg(db_)));
            eachRow(statement);
        }
    }

    // Serialises every use of db_, which the NOMUTEX open leaves unguarded by SQLite.
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

} // namespace

// Throws StoreError when the file cannot be opened.
std::unique_ptr<TeacherStore> OpenSqliteTeacherStore(const QString& path)
{
    return std::make_unique<SqliteTeacherStore>(path);
}
