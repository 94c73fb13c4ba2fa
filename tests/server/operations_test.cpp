// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a technician runs beside the serving: the daily deletion of old games and the backup.
#include "serverfixtures.h"

#include "server/backup.h"
#include "server/resultstore.h"
#include "server/retention.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace {

// Every submission is the same apart from its surname and play time, so the surname names each row
// in the checks.
Submission Played(const QString& surname, const QDateTime& when)
{
    Submission s;
    s.name = QStringLiteral("Žofie");
    s.surname = surname;
    s.school = QStringLiteral("ZŠ Brno");
    s.bornYear = 2012;
    s.score = 500;
    s.difficulty = 15;
    s.gameDate = when;
    s.language = QStringLiteral("CZ");
    s.version = QStringLiteral("1.6");
    return s;
}

// Lists every stored surname, sorted so that comparisons ignore the store's order. The limit of
// 100000 is far above any row count here.
QStringList Surnames(ResultStore& store)
{
    ResultFilter all;
    all.limit = 100000;
    QStringList names;
    for (const StoredResult& r : store.Best(all))
        names << r.surname;
    names.sort();
    return names;
}

// Runs each retention test on a SQLite file in a temporary folder and on PostgreSQL, skipping the
// latter when no test cluster is running.
class Retention : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (GetParam() == std::string("sqlite")) {
            store_ = OpenStore(dir_.filePath(QStringLiteral("results.sqlite")));
        } else {
            postgres_ = PostgresDatabase::Create();
            if (!postgres_)
                GTEST_SKIP() << "no PostgreSQL test cluster (run through ctest)";
            store_ = OpenStore(postgres_->Address());
        }
    }
    // Members are destroyed in reverse order, so store_ closes before dir_ deletes its folder.
    QTemporaryDir dir_;
    std::unique_ptr<PostgresDatabase> postgres_;
    std::unique_ptr<ResultStore> store_;
};

TEST_P(Retention, DeletesTheGamesPlayedMoreThanKeepDaysAgoAndNothingNewer)
{
    const QDateTime now = TestNow();
    const QDateTime cutoff = now.addDays(-730);
    store_->StoreBatch({Played(QStringLiteral("Old"), QDateTime(QDate(2020, 1, 1), QTime(8, 0))),
        Played(QStringLiteral("JustOver"), cutoff.addSecs(-1)), Played(QStringLiteral("AtTheLimit"), cutoff),
        Played(QStringLiteral("Recent"), now.addDays(-1)), Played(QStringLiteral("Today"), now)});
    // The clock is injected, so the sweep sees a fixed now.
    RetentionSweeper sweeper(*store_, 730, [now] { return now; });
    // Only rows older than the cutoff go. Old and JustOver, one second past the cutoff, are
    // deleted; AtTheLimit, exactly at it, stays. A second sweep then finds nothing.
    EXPECT_EQ(sweeper.SweepOnce(), 2);
    EXPECT_EQ(Surnames(*store_), (QStringList{"AtTheLimit", "Recent", "Today"}));
    EXPECT_EQ(sweeper.SweepOnce(), 0);

    // Started, it sweeps at once and again after each interval, with the clock of that moment.
    std::atomic<int> days{0};
    // The clock reads the atomic days on every sweep, so changing days moves the sweeper's now
    // while it runs.
    RetentionSweeper daily(*store_, 730, [&] { return now.addDays(days); });
    store_->StoreBatch({Played(QStringLiteral("Old"), QDateTime(QDate(2020, 1, 1), QTime(8, 0)))});
    daily.Start(std::chrono::milliseconds(20));
    // Polls for up to 500 × 10 ms, five seconds, for the background sweep to remove the re-added
    // Old row.
    for (int i = 0; i < 500 && Surnames(*store_).contains(QStringLiteral("Old")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Surnames(*store_), (QStringList{"AtTheLimit", "Recent", "Today"}));
    // Now moves 729 days ahead, so the cutoff becomes one day before the original now. AtTheLimit
    // falls out, while Recent, exactly one day old, stays.
    days = 729;
    for (int i = 0; i < 500 && Surnames(*store_).size() > 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Surnames(*store_), (QStringList{"Recent", "Today"}));
}

INSTANTIATE_TEST_SUITE_P(Databases, Retention, testing::Values("sqlite", "postgresql"));

// Opens the file read-only, runs SQLite's integrity check and joins the rows it returns. A healthy
// file gives "ok"; a file that does not open gives an empty string.
QString IntegrityCheck(const QString& path)
{
    sqlite3* db = nullptr;
    QString answer;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(db, "PRAGMA integrity_check", [](void* out, int, char** values, char**) {
            *static_cast<QString*>(out) += QString::fromUtf8(values[0]);
            return 0;
        }, &answer, nullptr);
    }
    sqlite3_close(db);
    return answer;
}

TEST(Backup, CopiesEverythingCommittedBeforeItWhileAWriterGoesOn)
{
    QTemporaryDir dir;
    const QString live = dir.filePath(QStringLiteral("results.sqlite"));
    const QString copy = dir.filePath(QStringLiteral("backup.sqlite"));
    const std::unique_ptr<ResultStore> store = OpenStore(live);
    const QDateTime when = TestNow();
    std::atomic<int> committed{0};
    std::atomic<bool> stop{false};
    // The writer stores two rows per batch without pause until told to stop, counting each
    // committed batch.
    std::thread writer([&] {
        for (int n = 0; !stop; ++n) {
            store->StoreBatch({Played(QStringLiteral("W%1").arg(n), when), Played(QStringLiteral("X%1").arg(n), when)});
            committed = n + 1;
        }
    });
    while (committed < 200)
        std::this_thread::yield();
    // Every batch counted before the backup starts must be in the copy.
    const int before = committed;
    BackupSqliteDatabase(live, copy);
    stop = true;
    writer.join();

    EXPECT_EQ(IntegrityCheck(copy), QStringLiteral("ok"));
    // The copy is finished whole, with no write-ahead log or partial file beside it.
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".part")));
    EXPECT_EQ(QFileInfo(copy).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    const std::unique_ptr<ResultStore> restored = OpenStore(copy);
    const QStringList names = Surnames(*restored);
    for (int n = 0; n < before; ++n)
        ASSERT_TRUE(names.contains(QStringLiteral("W%1").arg(n)) && names.contains(QStringLiteral("X%1").arg(n))) << n;
    // A batch is in the copy whole or not at all.
    EXPECT_EQ(names.size() % 2, 0);
    EXPECT_LE(restored->Count(), store->Count());
}

TEST(Backup, AFailedBackupLeavesTheOlderCopyAndSaysWhy)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("backup.sqlite"));
    OpenStore(dir.filePath(QStringLiteral("results.sqlite")))->StoreBatch({Played(QStringLiteral("Kept"), TestNow())});
    BackupSqliteDatabase(dir.filePath(QStringLiteral("results.sqlite")), copy);
    try {
        // A missing source must throw a StoreError that names the file.
        BackupSqliteDatabase(dir.filePath(QStringLiteral("missing.sqlite")), copy);
        FAIL() << "a missing database was backed up";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.sqlite"), std::string::npos) << e.what();
    }
    EXPECT_THROW(BackupSqliteDatabase(dir.filePath(QStringLiteral("results.sqlite")), dir.filePath(QStringLiteral("no/such/folder/b.sqlite"))), StoreError);
    EXPECT_EQ(Surnames(*OpenStore(copy)), QStringList{QStringLiteral("Kept")});
}

} // namespace
