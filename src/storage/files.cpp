// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/files.h"

#include "base/expected.h"
#include "platform/logging.h"
#include "storage/atomicfile.h"
#include "storage/resultslock.h"
#include "storage/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>


namespace Files {

namespace {

struct FileContent {
    Status status = Status::NoFile;
    ResultList records;
    QString errorString;
};

// Where the results live: the PC's shared results folder when the settings name one (`shared`),
// else the pupil's data folder.
struct Place {
    QDir dir;
    bool shared = false;
};

Place ResultsPlace(const QString& dataDir)
{
    const QString shared = Settings::ReadSharedResultsFolder(dataDir);
    return shared.isEmpty() ? Place{QDir(dataDir), false} : Place{QDir(shared), true};
}

// Files made in a shared folder: every pupil of the folder's group replaces them in turn (the
// atomic write refuses to replace a file its user may not write). The folder's set-group-id bit
// gives them its group.
constexpr QFileDevice::Permissions SharedFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther;
constexpr unsigned SharedLockMode = 0664;

// Whether the files are the group's too: in the shared results folder, and in any folder that
// its group may write (a data folder that a school shares through --data-dir).
bool GroupShares(const Place& place)
{
    return place.shared || (QFileInfo(place.dir.path()).permissions() & QFileDevice::WriteGroup);
}

QFileDevice::Permissions PermissionsIn(const Place& place)
{
    return GroupShares(place) ? SharedFilePermissions : QFileDevice::Permissions{};
}

FileContent Unreadable(const QString& path, const QString& why)
{
    return {Status::ReadFailed, {}, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why)};
}

// The lines of a results file. A written line never holds a line feed (it is "***"), so every
// line feed ends a line; the carriage return before it belongs to the line end. A carriage
// return anywhere else is a byte of the scrambled text.
FileContent ReadOneFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return Unreadable(path, QStringLiteral("a symbolic link, not a results file"));
    if (!info.exists())
        return {};
    if (!info.isFile())
        return Unreadable(path, QStringLiteral("not a plain file"));
    if (info.size() > MaxFileBytes)
        return Unreadable(path, QStringLiteral("larger than %1 bytes").arg(MaxFileBytes));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unreadable(path, file.errorString());
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Unreadable(path, file.errorString());
    if (bytes.size() > MaxFileBytes)
        return Unreadable(path, QStringLiteral("larger than %1 bytes").arg(MaxFileBytes));

    FileContent content;
    content.status = Status::Ok;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        else if (end > start && bytes[end - 1] == '\r')
            --end;
        if (end - start > MaxLineBytes)
            return Unreadable(path, QStringLiteral("a line longer than %1 bytes").arg(MaxLineBytes));
        if (end > start)
            content.records.push_back(ParseResultLine(QByteArrayView(bytes).sliced(start, end - start), path));
        start = next;
    }
    return content;
}

// Both results files; when both are there, their records merged.
FileContent ReadResultsFiles(const QDir& dir)
{
    FileContent current = ReadOneFile(dir.filePath(QLatin1String(ResultsFileName)));
    if (current.status == Status::ReadFailed)
        return current;
    FileContent earlier = ReadOneFile(dir.filePath(QLatin1String(EarlierFileName)));
    if (earlier.status != Status::Ok)
        return earlier.status == Status::ReadFailed ? earlier : current;
    if (current.status != Status::Ok)
        return earlier;
    current.records = MergeFileRecords(current.records, earlier.records);
    return current;
}

QDate TodayOf(QDate today)
{
    return today.isValid() ? today : QDate::currentDate();
}

bool AskAgain(const SaveOptions& options)
{
    return options.askRetry && options.askRetry();
}

// Files written aside by a save that was killed before it could rename them (where the file
// system has no unnamed temporary files): "Game-1.dat.AbC123", and lock files made aside by a
// game killed before it could link them. Only called under the lock, when no other save can be
// writing one. (A lock file being made aside by a game that waits for the lock may go too: that
// game then makes another.)
void RemoveLeftovers(const QDir& dir)
{
    static const QRegularExpression leftover(
        QStringLiteral(R"(^(Game-1\.dat|Game-1\.lock|Game1(\.[0-9]+)?\.bak)\.[A-Za-z0-9]{6}$)"));
    const QStringList names = dir.entryList({QStringLiteral("Game-1.dat.*"), QStringLiteral("Game-1.lock.*"),
                                                QStringLiteral("Game1.bak.*"), QStringLiteral("Game1.*.bak.*")},
        QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (leftover.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
    }
}

// The first free name for a copy of the earlier-format file: Game1.bak, then Game1.1.bak,
// Game1.2.bak...: a copy kept earlier is never replaced. Empty when all are taken.
QString FreeBackupPath(const QDir& dir)
{
    for (int number = 0; number <= MaxBackupNumber; ++number) {
        const QString name = number == 0 ? QLatin1String(BackupFileName)
                                         : QStringLiteral("Game1.%1.bak").arg(number);
        const QFileInfo info(dir.filePath(name));
        if (!info.exists() && !info.isSymLink())
            return info.filePath();
    }
    return {};
}

// Keeps a copy of the earlier-format file, then removes it. When the copy cannot be written (or
// every backup name is taken) the earlier file stays, and is read again (and merged) at the
// next save.
void RetireEarlierFile(const QDir& dir, QFileDevice::Permissions permissions)
{
    const QString earlier = dir.filePath(QLatin1String(EarlierFileName));
    if (!QFileInfo(earlier).isFile() || QFileInfo(earlier).isSymLink())
        return;
    QFile old(earlier);
    if (!old.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = old.read(MaxFileBytes + 1);
    if (old.error() != QFileDevice::NoError || bytes.size() > MaxFileBytes)
        return;
    old.close();
    const QString backup = FreeBackupPath(dir);
    if (backup.isEmpty()) {
        qCWarning(lcStorage, "brickwall: %s is kept: every backup name up to Game1.%d.bak is taken",
            qUtf8Printable(QDir::toNativeSeparators(earlier)), MaxBackupNumber);
        return;
    }
    if (WriteAtomically(backup, bytes, permissions))
        QFile::remove(earlier);
}

// One attempt at writing the file.
bool TrySave(const Place& place, const ResultList& current, const ResultList& others, QDate today)
{
    QByteArray bytes;
    for (const ResultList* list : {&current, &others}) {
        for (const auto& player : *list) {
            if (!player || !PassesMonthRule(player->GameDate(), today))
                continue;
            bytes += ResultLine(*player);
            bytes += "\r\n";
        }
    }
    if (!WriteAtomically(place.dir.filePath(QLatin1String(ResultsFileName)), bytes, PermissionsIn(place)))
        return false;
    RetireEarlierFile(place.dir, PermissionsIn(place));
    return true;
}

// Takes the results lock; on a failure to take it (not a live holder), asks whether to try
// again. Fails with Busy or SaveFailed.
Expected<void, Status> Lock(ResultsLock& lock, const Place& place, const SaveOptions& options)
{
    for (;;) {
        // A shared folder is the technician's to make: one made by a pupil would be that pupil's.
        const bool there = place.shared ? place.dir.exists() : QDir().mkpath(place.dir.path());
        const ResultsLock::Outcome outcome = there ? lock.Lock(options.lockTimeoutMs) : ResultsLock::Outcome::Failed;
        if (outcome == ResultsLock::Outcome::Locked)
            return {};
        if (outcome == ResultsLock::Outcome::Busy)
            return Unexpected(Status::Busy);
        if (!AskAgain(options))
            return Unexpected(Status::SaveFailed);
    }
}

// Reads, merges (through `merge`, given the lists read, failing with ReadFailed when the file
// cannot be read) and writes under the lock. The lock is
// let go before the user is asked to try again, so that another copy is never kept waiting on
// the question.
template <typename Merge>
Status ReadMergeWrite(const QString& dataDir, const SaveOptions& options, Merge merge)
{
    const Place place = ResultsPlace(dataDir);
    const QDate today = TodayOf(options.today);
    for (;;) {
        ResultsLock lock(place.dir.filePath(QLatin1String(LockFileName)), GroupShares(place) ? SharedLockMode : 0600);
        if (const Expected<void, Status> locked = Lock(lock, place, options); !locked)
            return locked.error();
        RemoveLeftovers(place.dir);
        const Expected<Lists, Status> lists = merge(place.dir, today);
        if (!lists)
            return lists.error();
        if (TrySave(place, lists->current, lists->others, today))
            return Status::Ok;
        lock.Unlock();
        if (!AskAgain(options))
            return Status::SaveFailed;
    }
}

LoadResult Load(const QString& dataDir, const QString& language, QDate today, bool currentLanguage)
{
    FileContent content = ReadResultsFiles(ResultsPlace(dataDir).dir);
    LoadResult result;
    result.status = content.status;
    result.errorString = content.errorString;
    if (content.status != Status::Ok)
        return result;
    Lists lists = SplitRecords(content.records, language, TodayOf(today));
    result.list = std::move(currentLanguage ? lists.current : lists.others);
    return result;
}

} // namespace

Status AddResult(const QString& dataDir, const std::shared_ptr<Player>& player, const SaveOptions& options)
{
    if (!player)
        return Status::SaveFailed;
    return ReadMergeWrite(dataDir, options, [&](const QDir& dir, QDate today) -> Expected<Lists, Status> {
        const FileContent content = ReadResultsFiles(dir);
        if (content.status == Status::ReadFailed)
            return Unexpected(Status::ReadFailed);
        Lists lists = SplitRecords(content.records, player->Language(), today);
        MergeResult(lists.current, player);
        return lists;
    });
}

LoadResult LoadCurrentLanguageResults(const QString& dataDir, const QString& language, QDate today)
{
    return Load(dataDir, language, today, true);
}

LoadResult LoadOtherLanguageResults(const QString& dataDir, const QString& language, QDate today)
{
    return Load(dataDir, language, today, false);
}

Status SaveResults(const QString& dataDir, const ResultList& current, const ResultList& others,
    const SaveOptions& options)
{
    return ReadMergeWrite(dataDir, options, [&](const QDir&, QDate) -> Expected<Lists, Status> {
        return Lists{current, others};
    });
}

QString ResultsFolder(const QString& dataDir)
{
    return ResultsPlace(dataDir).dir.path();
}

} // namespace Files
