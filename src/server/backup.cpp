// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/backup.h"
#include "server/resultstore.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kBusyTimeoutMs = 10000;

struct Database {
    sqlite3* db = nullptr;
    ~Database() { sqlite3_close(db); }
    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

void Open(Database& database, const QString& path, int flags)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &database.db, flags, nullptr) != SQLITE_OK)
        throw StoreError("backup: cannot open " + path.toStdString() + ": " + database.Error());
    sqlite3_busy_timeout(database.db, kBusyTimeoutMs);
}

void Copy(Database& from, Database& to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (!backup)
        throw StoreError("backup: " + to.Error());
    // All pages in one step: one read transaction, which in WAL mode never holds up the
    // writers, and no restart when they commit meanwhile.
    int rc = SQLITE_OK;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    do {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        else if (rc != SQLITE_OK)
            break;
    } while (rc != SQLITE_DONE);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw StoreError("backup: copying failed: " + std::string(sqlite3_errstr(rc)));
}

} // namespace

void BackupSqliteDatabase(const QString& source, const QString& target)
{
    if (!QFile::exists(source))
        throw StoreError("backup: there is no database at " + source.toStdString());
    const QString part = target + QStringLiteral(".part");
    const QByteArray partPath = QFile::encodeName(part);
    // Pupils' names: the copy is made unreadable to others before a byte goes in.
    unlink(partPath.constData());
    const int fd = open(partPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw StoreError("backup: cannot make " + part.toStdString() + ": " + std::strerror(errno));
    close(fd);
    try {
        Database from;
        Open(from, source, SQLITE_OPEN_READONLY);
        Database to;
        Open(to, part, SQLITE_OPEN_READWRITE);
        Copy(from, to);
        // The copy travels as one file, without -wal and -shm beside it.
        if (sqlite3_exec(to.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw StoreError("backup: " + to.Error());
    } catch (...) {
        unlink(partPath.constData());
        throw;
    }
    if (rename(partPath.constData(), QFile::encodeName(target).constData()) != 0) {
        const std::string why = std::strerror(errno);
        unlink(partPath.constData());
        throw StoreError("backup: cannot rename the copy to " + target.toStdString() + ": " + why);
    }
}
