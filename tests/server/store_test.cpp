// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverfixtures.h"

#include "server/groupcommit.h"
#include "server/listpage.h"
#include "server/migrations.h"
#include "server/resultstore.h"
#include "server/storequery.h"
#include "server/teacherqueries.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <future>
#include <libpq-fe.h>
#include <thread>

namespace {

// Runs the result store through one parameterised fixture on SQLite and on PostgreSQL, then covers
// a migration of older rows, reconnection, concurrent storing, SQLite query plans and the group
// committer. Result builds a Submission whose fields other than those a test passes are always
// equal, so each test varies only surname, score, language, school, match and day. Surnames
// reduces what Best returns to an ordered list of surnames, which most expectations compare.
// StoreTest opens a fresh store per parameter in SetUp and skips when no PostgreSQL cluster
// exists. GateStore is a ResultStore whose StoreBatch blocks until released, so the GroupCommitter
// tests decide when each batch ends.
Submission Result(const QString& surname, int score, const QString& language = QStringLiteral("CZ"),
    const QString& school = QStringLiteral("ZŠ Brno"), const QString& matchId = {}, QDate played = QDate(2026, 12, 4))
{
    Submission s;
    s.name = QStringLiteral("Žofie");
    s.surname = surname;
    s.school = school;
    s.bornYear = 2012;
    s.score = score;
    s.difficulty = 15;
    s.gameDate = QDateTime(played, QTime(20, 15, 33));
    s.language = language;
    s.matchId = matchId;
    s.version = QStringLiteral("1.6");
    return s;
}

// Keeps the rows' order, so comparing the list checks both which rows came back and how they rank.
QStringList Surnames(const std::vector<StoredResult>& rows)
{
    QStringList names;
    for (const StoredResult& r : rows)
        names << r.surname;
    return names;
}

// Each test runs on SQLite and, when the fixture's cluster is there, on PostgreSQL.
class StoreTest : public testing::TestWithParam<const char*> {
protected:
    // SQLite gets a file inside the per-test temporary directory, so each test starts with an
    // empty database; PostgreSQL gets a database from the fixture, or the test is skipped when
    // Create returns null. GTEST_SKIP leaves SetUp, so OpenStore runs and store_ is set whenever a
    // test body runs.
    void SetUp() override
    {
        if (GetParam() == std::string("sqlite")) {
            address_ = dir_.filePath(QStringLiteral("results.sqlite"));
        } else {
            postgres_ = PostgresDatabase::Create();
            if (!postgres_)
                GTEST_SKIP() << "no PostgreSQL test cluster (run through ctest)";
            address_ = postgres_->Address();
        }
        store_ = OpenStore(address_);
    }

    // Members are destroyed in reverse order, so store_ closes before postgres_ drops its database
    // and before dir_ removes the SQLite file.
    QTemporaryDir dir_;
    std::unique_ptr<PostgresDatabase> postgres_;
    QString address_;
    std::unique_ptr<ResultStore> store_;
};

// The original, a resend and a copy that differs only in version leave one row between them, so
// the version is not part of what makes a result unique; the surname full of markup and quotes
// must come back unchanged.
TEST_P(StoreTest, StoresTextsIntactAndAResendIsTheSameRow)
{
    const Submission first = Result(QStringLiteral("<b>Ďáblík & \"Łoś\"</b>"), 900);
    store_->StoreBatch({first, Result(QStringLiteral("Novák"), 500)});
    store_->StoreBatch({first}); // resent
    Submission otherVersion = first;
    otherVersion.version = QStringLiteral("1.7"); // the same result, sent by a newer program
    store_->StoreBatch({otherVersion});
    EXPECT_EQ(store_->Count(), 2);

    // Best with an empty filter ranks by score, so the 900 row is rows[0] and the 500 row follows.
    const std::vector<StoredResult> rows = store_->Best({});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, QStringLiteral("Žofie"));
    EXPECT_EQ(rows[0].surname, QStringLiteral("<b>Ďáblík & \"Łoś\"</b>"));
    EXPECT_EQ(rows[0].school, QStringLiteral("ZŠ Brno"));
    EXPECT_EQ(rows[0].bornYear, 2012);
    EXPECT_EQ(rows[0].score, 900);
    EXPECT_EQ(rows[0].difficulty, 15);
    EXPECT_EQ(rows[0].gameDate, QDateTime(QDate(2026, 12, 4), QTime(20, 15, 33)));
    EXPECT_EQ(rows[0].language, QStringLiteral("CZ"));

    // Another score, match or difficulty is another result.
    Submission again = first;
    // Only the match id differs from first, yet Count rises from 2 to 3, so the match id is part
    // of a result's identity.
    again.matchId = QStringLiteral("Jaro");
    store_->StoreBatch({again});
    EXPECT_EQ(store_->Count(), 3);
}

TEST_P(StoreTest, FiltersByLanguageSchoolMatchAndPeriodBestFirst)
{
    store_->StoreBatch({
        Result(QStringLiteral("A"), 300),
        Result(QStringLiteral("B"), 700),
        Result(QStringLiteral("C"), 700, QStringLiteral("CZ"), QStringLiteral("ZŠ Brno"), {}, QDate(2026, 12, 3)),
        Result(QStringLiteral("D"), 999, QStringLiteral("DE")),
        Result(QStringLiteral("E"), 800, QStringLiteral("CZ"), QStringLiteral("ZŠ Praha"), QStringLiteral("Jaro")),
        Result(QStringLiteral("F"), 100, QStringLiteral("CZ"), QStringLiteral("ZŠ Brno"), QStringLiteral("Jaro"), QDate(2026, 8, 31)),
    });
    // Language CZ leaves out D; B and C both have 700 and C was played a day earlier, so the order
    // is E 800, C, B, A 300, F 100.
    ResultFilter czech;
    czech.language = QStringLiteral("CZ");
    // Equal scores: the earlier game first.
    EXPECT_EQ(Surnames(store_->Best(czech)), (QStringList{"E", "C", "B", "A", "F"}));

    ResultFilter school = czech;
    school.school = QStringLiteral("ZŠ Brno");
    EXPECT_EQ(Surnames(store_->Best(school)), (QStringList{"C", "B", "A", "F"}));

    ResultFilter match;
    match.matchId = QStringLiteral("Jaro");
    EXPECT_EQ(Surnames(store_->Best(match)), (QStringList{"E", "F"}));

    // playedSince drops F, played before that moment, and limit 2 keeps the top two of E, C, B, A.
    ResultFilter since = czech;
    since.playedSince = QDateTime(QDate(2026, 9, 1), QTime(0, 0));
    since.limit = 2;
    EXPECT_EQ(Surnames(store_->Best(since)), (QStringList{"E", "C"}));

    // A value is a value, never SQL.
    ResultFilter sly;
    // Were the text spliced into SQL it would match every row; an empty answer shows it is
    // compared as a plain value.
    sly.school = QStringLiteral("x' OR '1'='1");
    EXPECT_TRUE(store_->Best(sly).empty());
}

TEST_P(StoreTest, DeletesEveryResultOfOnePupilOnly)
{
    // Three Novák rows share name and surname but one is at another school; DeletePupil matches
    // all three fields, so it removes 2 and leaves the Praha Novák at 500 ranked under Svoboda at
    // 600.
    store_->StoreBatch({Result(QStringLiteral("Novák"), 300), Result(QStringLiteral("Novák"), 400),
        Result(QStringLiteral("Novák"), 500, QStringLiteral("CZ"), QStringLiteral("ZŠ Praha")), Result(QStringLiteral("Svoboda"), 600)});
    EXPECT_EQ(store_->DeletePupil(QStringLiteral("Žofie"), QStringLiteral("Novák"), QStringLiteral("ZŠ Brno")), 2);
    EXPECT_EQ(Surnames(store_->Best({})), (QStringList{"Svoboda", "Novák"}));
}

TEST_P(StoreTest, FindsASchoolByTheBeginningsOfItsWordsWhateverCaseAndAccents)
{
    store_->StoreBatch({Result(QStringLiteral("A"), 400, QStringLiteral("CZ"), QStringLiteral("ZŠ Úvoz Brno")),
        Result(QStringLiteral("B"), 300, QStringLiteral("CZ"), QStringLiteral("Szkoła Łódź")),
        Result(QStringLiteral("C"), 200, QStringLiteral("CZ"), QStringLiteral("ZŠ Brno-Líšeň")),
        Result(QStringLiteral("D"), 100, QStringLiteral("CZ"), QStringLiteral("Gymnázium Chodov"))});
    // Each search word must begin some word of the school, ignoring case and accents: zs begins ZŠ
    // and uvo begins Úvoz, lisen begins Líšeň after the hyphen, and brno begins a word in both A
    // and C.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("uvoz"), {"A"}},
        {QStringLiteral("ÚVOZ"), {"A"}},
        {QStringLiteral("zs uvo"), {"A"}},
        {QStringLiteral("brno"), {"A", "C"}},
        {QStringLiteral("lisen"), {"C"}},
        {QStringLiteral("szkola lodz"), {"B"}},
        {QStringLiteral("ch"), {"D"}}, // "ch" sorts after "h" in Czech: the words compare as bytes
        {QStringLiteral("voz"), {}},   // a word's beginning, not any part of it
        {QStringLiteral("zs praha"), {}},
        {QStringLiteral("x' OR '1'='1"), {}},
    };
    for (const auto& [search, surnames] : cases) {
        ResultFilter filter;
        filter.school = search;
        EXPECT_EQ(Surnames(store_->Best(filter)), surnames) << search.toStdString();
        // The count for a filter must equal the number of rows Best returns for it.
        EXPECT_EQ(store_->CountMatching(filter), surnames.size()) << search.toStdString();
    }
}

TEST_P(StoreTest, ALaterPageKnowsTheTotalAndThePlaceOfItsFirstRow)
{
    store_->StoreBatch({Result(QStringLiteral("A"), 900), Result(QStringLiteral("B"), 800, QStringLiteral("CZ"), QStringLiteral("ZŠ Brno"), {}, QDate(2026, 12, 1)),
        Result(QStringLiteral("C"), 800, QStringLiteral("CZ"), QStringLiteral("ZŠ Brno"), {}, QDate(2026, 12, 2)),
        Result(QStringLiteral("D"), 800, QStringLiteral("CZ"), QStringLiteral("ZŠ Brno"), {}, QDate(2026, 12, 3)), Result(QStringLiteral("E"), 700)});
    ResultFilter second;
    second.offset = 2;
    second.limit = 2;
    // Sorted A 900, then B, C, D at 800 by earlier game, then E 700, so offset 2 with limit 2
    // gives C and D. Ranks start at 1 and equal scores share one, so C and D take B's rank 2 from
    // the page before; E, fifth in order with no tie, gets 5.
    const ListSlice slice = ReadSlice(*store_, second);
    EXPECT_EQ(Surnames(slice.rows), (QStringList{"C", "D"}));
    EXPECT_EQ(slice.total, 5);
    EXPECT_EQ(slice.firstRank, 2); // tied with B on the page before
    EXPECT_EQ(Ranks(slice.rows, slice.offset, slice.firstRank), (std::vector<int>{2, 2}));
    second.offset = 4;
    const ListSlice last = ReadSlice(*store_, second);
    EXPECT_EQ(Surnames(last.rows), QStringList{"E"});
    EXPECT_EQ(last.firstRank, 5);
}

TEST_P(StoreTest, DeletesAPupilAsTheListsShowTheNameWithCaseCounting)
{
    // The second row's school has two spaces; the deletions below give one space and still reach
    // that row, so spacing in the school is not counted.
    store_->StoreBatch({Result(QStringLiteral("Novák"), 300), Result(QStringLiteral("Novák"), 400, QStringLiteral("CZ"), QStringLiteral("ZŠ  Brno"))});
    // "Nova" and a combining acute: the same letters as stored, written decomposed.
    EXPECT_EQ(store_->DeletePupil(QStringLiteral("Žofie"), QStringLiteral("nova\u0301k"), QStringLiteral("ZŠ Brno")), 0);
    // Lowercase n removed nothing above, while this capitalised decomposed form removes both rows:
    // a decomposed accent matches the stored composed letter, but case must match.
    EXPECT_EQ(store_->DeletePupil(QStringLiteral("Žofie"), QStringLiteral("Nova\u0301k"), QStringLiteral("ZŠ Brno")), 2);
    EXPECT_EQ(store_->Count(), 0);
}

TEST_P(StoreTest, ALockHeldByMaintenanceFailsACallAfterTheTimeOutInsteadOfHoldingIt)
{
    store_->StoreBatch({Result(QStringLiteral("A"), 100)});
    // Another session takes the table as VACUUM FULL or a migration does, and keeps it for
    // longer than any call may take; the store's calls fail instead of waiting it out.
    std::promise<void> taken;
    std::promise<void> done;
    // The thread opens its own connection, takes an exclusive lock and signals taken, then keeps
    // the lock until done is set or 30 seconds pass, so the store's call below meets a held lock.
    std::thread maintenance([&] {
        std::shared_future<void> finished = done.get_future().share();
        if (GetParam() == std::string("sqlite")) {
            sqlite3* db = nullptr;
            sqlite3_open(address_.toUtf8().constData(), &db);
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            taken.set_value();
            finished.wait_for(std::chrono::seconds(30));
            sqlite3_close(db);
        } else {
            PGconn* conn = PQconnectdb(address_.toUtf8().constData());
            PQclear(PQexec(conn, "BEGIN"));
            PQclear(PQexec(conn, "LOCK TABLE results IN ACCESS EXCLUSIVE MODE"));
            taken.set_value();
            finished.wait_for(std::chrono::seconds(30));
            PQfinish(conn);
        }
    });
    // Waiting for taken makes sure the lock is held before StoreBatch runs; otherwise the call
    // could finish first and no error would appear.
    taken.get_future().wait();
    std::string message;
    try {
        store_->StoreBatch({Result(QStringLiteral("B"), 200)});
    } catch (const StoreError& e) {
        message = e.what();
    }
    // The lock is let go only after the call has failed, and the thread is joined before the retry
    // so that the retry finds the table free.
    done.set_value();
    maintenance.join();
    // The database's own time-out ends the statement (the session stays usable); SQLite's
    // busy time-out gives up on the lock.
    EXPECT_NE(message.find(GetParam() == std::string("sqlite") ? "database is locked" : "statement timeout"), std::string::npos) << message;
    // The same store must still work after the failure, and Count 2 shows the failed call left no
    // row of its own.
    store_->StoreBatch({Result(QStringLiteral("B"), 200)});
    EXPECT_EQ(store_->Count(), 2);
}

TEST_P(StoreTest, OpeningAgainKeepsTheRowsAndTheSchemaVersion)
{
    store_->StoreBatch({Result(QStringLiteral("Novák"), 300)});
    // A new store reports the newest migration's version; reopening the same address must find it
    // already applied and keep the stored row.
    const int latest = GetParam() == std::string("sqlite") ? SqliteMigrations().back().version : PostgresMigrations().back().version;
    EXPECT_EQ(store_->SchemaVersion(), latest);
    store_.reset();
    store_ = OpenStore(address_);
    EXPECT_EQ(store_->SchemaVersion(), latest);
    EXPECT_EQ(store_->Count(), 1);
    EXPECT_TRUE(store_->Healthy());
}

TEST_P(StoreTest, AFailedBatchStoresNothingAndTheNextOneGoesIn)
{
    if (GetParam() == std::string("sqlite"))
        GTEST_SKIP() << "SQLite takes any whole number";
    Submission outOfRange = Result(QStringLiteral("Z"), 100);
    outOfRange.bornYear = 40000; // beyond the column's type: the database refuses the row
    // A, the refused row and B go in one batch; Count 0 afterwards shows the good rows on either
    // side were undone with it.
    EXPECT_THROW(store_->StoreBatch({Result(QStringLiteral("A"), 100), outOfRange, Result(QStringLiteral("B"), 100)}), StoreError);
    EXPECT_EQ(store_->Count(), 0);
    store_->StoreBatch({Result(QStringLiteral("C"), 100)});
    EXPECT_EQ(Surnames(store_->Best({})), QStringList{"C"});
}

INSTANTIATE_TEST_SUITE_P(Databases, StoreTest, testing::Values("sqlite", "postgresql"));

// Opens a short-lived connection, runs the SQL and discards the result; errors are not checked, so
// callers look at the effect instead.
void PostgresExec(const QString& address, const QString& sql)
{
    PGconn* conn = PQconnectdb(address.toUtf8().constData());
    PQclear(PQexec(conn, sql.toUtf8().constData()));
    PQfinish(conn);
}

// Builds a database as it stood at version 1 and writes a row straight into the table, so
// OpenStore must bring existing data up to the newest schema.
TEST(SchemaVersion2, MakesTheSchoolsStoredBeforeItSearchable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.sqlite"));
    const QString insert = QStringLiteral("INSERT INTO results (name, surname, school, born_year, score, difficulty, game_date, language, match, match_id, version)"
                                          " VALUES ('Jan', 'Old', 'ZŠ Úvoz Brno', 2012, 500, 15, '2026-12-04 20:15:33', 'CZ', false, '', '1.6');");
    // Recording version 1 makes OpenStore treat the first migration as applied and run only the
    // later ones on top of the row.
    const QString first = QStringLiteral("CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY, applied_at TEXT);"
                                         "INSERT INTO schema_migrations (version) VALUES (1);");
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, (first + QString::fromUtf8(SqliteMigrations().front().sql) + insert).toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::vector<QString> addresses = {path};
    const std::unique_ptr<PostgresDatabase> postgres = PostgresDatabase::Create();
    if (postgres) {
        PostgresExec(postgres->Address(), first + QString::fromUtf8(PostgresMigrations().front().sql) + insert);
        addresses.push_back(postgres->Address());
    }
    // SQLite always, and PostgreSQL when a cluster exists, must find the old row by the
    // accent-free word uvoz.
    for (const QString& address : addresses) {
        const std::unique_ptr<ResultStore> store = OpenStore(address);
        ResultFilter filter;
        filter.school = QStringLiteral("uvoz");
        EXPECT_EQ(Surnames(store->Best(filter)), QStringList{"Old"}) << address.toStdString();
    }
}

TEST(PostgresStore, ConnectionsEndedByTheDatabaseAreOpenedAgainBeforeACallFails)
{
    const std::unique_ptr<PostgresDatabase> postgres = PostgresDatabase::Create();
    if (!postgres)
        GTEST_SKIP() << "no PostgreSQL test cluster (run through ctest)";
    const std::unique_ptr<ResultStore> store = OpenStore(postgres->Address());
    store->StoreBatch({Result(QStringLiteral("A"), 100)});
    ASSERT_EQ(store->Best({}).size(), 1u);
    // As a restart of the database does to every open connection.
    const QString endOthers = QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                             " WHERE datname = current_database() AND pid <> pg_backend_pid()");
    // Ending every other backend of this database cuts the store's open connections; the next
    // StoreBatch must open a connection again and succeed instead of throwing.
    PostgresExec(postgres->Address(), endOthers);
    EXPECT_NO_THROW(store->StoreBatch({Result(QStringLiteral("B"), 200)}));
    // Done again before a read, so reads as well as writes reconnect.
    PostgresExec(postgres->Address(), endOthers);
    EXPECT_EQ(Surnames(store->Best({})), (QStringList{"B", "A"}));
    EXPECT_TRUE(store->Healthy());
}

TEST(PostgresStore, TwoServersStoringTheSameResultsAtOnceBothSucceed)
{
    const std::unique_ptr<PostgresDatabase> postgres = PostgresDatabase::Create();
    if (!postgres)
        GTEST_SKIP() << "no PostgreSQL test cluster (run through ctest)";
    const std::unique_ptr<ResultStore> first = OpenStore(postgres->Address());
    const std::unique_ptr<ResultStore> second = OpenStore(postgres->Address());
    constexpr int kRounds = 15;
    constexpr int kBatch = 300;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Submission> batch;
        for (int i = 0; i < kBatch; ++i)
            batch.push_back(Result(QStringLiteral("R%1").arg(round), i));
        // Both stores insert the same 300 rows at once, one in reverse order; each round's surname
        // makes its rows new, so a final Count of 15 × 300 = 4500 shows each result was stored
        // once and neither call threw.
        std::vector<Submission> reversed(batch.rbegin(), batch.rend());
        // The same results, received in the opposite order by the other server.
        std::future<void> other = std::async(std::launch::async, [&] { second->StoreBatch(reversed); });
        EXPECT_NO_THROW(first->StoreBatch(batch));
        EXPECT_NO_THROW(other.get());
    }
    EXPECT_EQ(first->Count(), kRounds * kBatch);
}

TEST(SqliteStore, RefusesADatabaseOfANewerSchema)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.sqlite"));
    // Opening once creates the schema at the newest version; a version 99 row then claims a schema
    // above every migration, and opening again must throw StoreError.
    OpenSqliteStore(path).reset();
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "INSERT INTO schema_migrations (version) VALUES (99)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(OpenSqliteStore(path), StoreError);
}

// What SQLite's planner reads for each list and teacher's query, with no statistics but the
// schema's own: a school's list and pages read the school's part of one index, a list of many
// schools reads the language's index in its order, and nothing reads the whole table.
TEST(SqliteStore, ListsAndTeachersPagesReadTheirPartOfAnIndex)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.sqlite"));
    OpenSqliteStore(path).reset();
    // Numbered placeholders ?1, ?2 and so on are valid SQLite, so the generated SQL can be
    // explained without binding any value.
    const auto mark = [](int n) { return QStringLiteral("?%1").arg(n); };
    ResultFilter oneSchool;
    oneSchool.language = QStringLiteral("CZ");
    oneSchool.school = QStringLiteral("uvoz");
    oneSchool.offset = 1000;
    QStringList manySchools;
    // Forty schools match the search, and for that many the planner is expected to read the
    // language index in its order.
    for (int i = 0; i < 40; ++i)
        manySchools << QStringLiteral("ZŠ %1").arg(i);
    ResultFilter match;
    match.matchId = QStringLiteral("m1");
    const struct {
        QString sql;
        const char* index;
    } cases[] = {
        {StoreQuery::Best(oneSchool, {QStringLiteral("ZŠ Úvoz Brno")}, mark).sql, "results_unique"},
        {StoreQuery::Count(oneSchool, {QStringLiteral("ZŠ Úvoz Brno")}, mark).sql, "results_unique"},
        {StoreQuery::Best(oneSchool, manySchools, mark).sql, "results_by_language"},
        {StoreQuery::Best(match, {}, mark).sql, "results_by_match"},
        {QString::fromLatin1(TeacherQueries::kSchoolGames), "COVERING INDEX results_unique"},
        {QString::fromLatin1(TeacherQueries::kSchoolGamesBornIn), "COVERING INDEX results_unique"},
        {QString::fromLatin1(TeacherQueries::kSchoolGamesInFull), "COVERING INDEX results_unique"},
        {QString::fromLatin1(TeacherQueries::kPupilGames), "COVERING INDEX results_unique"},
        {QString::fromLatin1(TeacherQueries::kBornYears), "COVERING INDEX results_unique"},
    };
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    for (const auto& c : cases) {
        sqlite3_stmt* plan = nullptr;
        // EXPLAIN QUERY PLAN yields one row per step with its text in column 3; the steps are
        // joined and searched for the expected index name and for a full SCAN of results.
        ASSERT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + c.sql).toUtf8().constData(), -1, &plan, nullptr), SQLITE_OK)
            << c.sql.toStdString();
        QString steps;
        while (sqlite3_step(plan) == SQLITE_ROW)
            steps += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3))) + u'\n';
        sqlite3_finalize(plan);
        EXPECT_TRUE(steps.contains(QLatin1String(c.index))) << c.sql.toStdString() << "\n" << steps.toStdString();
        EXPECT_FALSE(steps.contains(QLatin1String("SCAN results"))) << c.sql.toStdString() << "\n" << steps.toStdString();
    }
    sqlite3_close(db);
}

// A store that holds each batch until the test lets it go, and can fail.
class GateStore : public ResultStore {
public:
    // Signals entered on each call, then blocks until release is set; the shared future then stays
    // ready, so later calls pass straight through. With fail set it throws before the batch's size
    // is recorded.
    void StoreBatch(const std::vector<Submission>& results) override
    {
        entered.set_value();
        released.wait();
        if (fail)
            throw StoreError("disk full");
        batches.push_back(results.size());
    }
    std::vector<StoredResult> Best(const ResultFilter&) override { return {}; }
    long long CountMatching(const ResultFilter&) override { return 0; }
    int DeletePupil(const QString&, const QString&, const QString&) override { return 0; }
    long long Count() override { return 0; }
    bool Healthy() override { return true; }
    int SchemaVersion() override { return 1; }

    // A promise can be set only once, so a test must replace entered before a second batch reaches
    // StoreBatch.
    std::promise<void> entered;
    std::promise<void> release;
    // Shared so that every call waiting on it sees the same release.
    std::shared_future<void> released = release.get_future().share();
    bool fail = false;
    std::vector<size_t> batches;
};

TEST(GroupCommitter, AnswersOnlyAfterTheCommitAndBatchesWhatWaited)
{
    GateStore store;
    std::atomic<int> stored{0};
    {
        GroupCommitter committer(store);
        committer.Submit(Result(QStringLiteral("A"), 1), [&](bool ok) { stored += ok; });
        // A is held inside the store, so its callback has not run: the answer comes only after the
        // write returns.
        store.entered.get_future().wait(); // the first batch is being written
        EXPECT_EQ(stored, 0);
        // A fresh promise keeps the next batch's set_value from throwing on one that is already
        // set.
        store.entered = {};
        // These five queue while A's batch is blocked and go to the store together once it
        // returns.
        for (int i = 0; i < 5; ++i)
            committer.Submit(Result(QStringLiteral("B"), i), [&](bool ok) { stored += ok; });
        store.release.set_value();
    } // stopping stores what is queued
    // Leaving the block destroys the committer, which writes the queued five first; six true
    // answers in batches of 1 and 5 follow.
    EXPECT_EQ(stored, 6);
    EXPECT_EQ(store.batches, (std::vector<size_t>{1, 5}));
}

TEST(GroupCommitter, AFailedCommitAnswersFalse)
{
    GateStore store;
    store.fail = true;
    // Released in advance, so the batch fails at once instead of blocking.
    store.release.set_value();
    std::promise<bool> answer;
    GroupCommitter committer(store);
    committer.Submit(Result(QStringLiteral("A"), 1), [&](bool ok) { answer.set_value(ok); });
    EXPECT_FALSE(answer.get_future().get());
    // After Stop, Submit must answer false before it returns, since late is read right after the
    // call and starts as true.
    committer.Stop();
    bool late = true;
    committer.Submit(Result(QStringLiteral("B"), 1), [&](bool ok) { late = ok; });
    EXPECT_FALSE(late);
}

} // namespace
