// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/sendqueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "results/player.h"
#include "results/resultrecord.h"
#include "storage/atomicfile.h"
#include "storage/resultslock.h"

namespace {

// The first field of every queue line: GameOf rejects a line whose first field differs, so a line
// in another layout stays in the file untouched.
constexpr char kFormat[] = "1";
// The record is read as a line of the current results file format.
const QString kRecordFormat = QStringLiteral("Game-1.dat");
// Another copy only reads or writes a small file while it holds the lock.
constexpr int kLockWaitMs = 5000;

// The lines of the file, without their "\n"; an empty list when there is no file. A failure
// when the file cannot be read or is not ours.
Expected<std::vector<QByteArray>> ReadLines(const QString& path)
{
    // A missing path yields an empty queue, but a dangling symlink also reports exists() as false,
    // so isSymLink is checked too and such a path falls to the failure below.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::vector<QByteArray>{};
    if (info.isSymLink() || !info.isFile())
        return Unexpected(QStringLiteral("%1 is not a plain file.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unexpected(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    // Reading one byte past the limit tells an oversized file apart from one exactly at the limit:
    // a file at the limit reads back MaxFileBytes bytes, and a larger one reads MaxFileBytes + 1.
    const QByteArray bytes = file.read(SendQueue::MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > SendQueue::MaxFileBytes)
        return Unexpected(QStringLiteral("%1 cannot be read or is larger than %2 bytes.").arg(path).arg(SendQueue::MaxFileBytes));
    std::vector<QByteArray> lines;
    // Empty pieces are dropped, so the final "\n" and any blank lines give no entries: "A\n\nB\n"
    // gives two lines.
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.isEmpty())
            lines.push_back(line);
    }
    return lines;
}

Expected<void> WriteLines(const QString& path, const std::vector<QByteArray>& lines)
{
    // A queue with no games is stored as no file at all, which ReadLines in turn reads as an empty
    // list.
    if (lines.empty()) {
        QFile file(path);
        if (file.exists() && !file.remove())
            return Unexpected(file.errorString());
        return {};
    }
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + '\n';
    if (bytes.size() > SendQueue::MaxFileBytes)
        return Unexpected(QStringLiteral("%1 would grow beyond %2 bytes.").arg(path).arg(SendQueue::MaxFileBytes));
    // The file holds pupils' names.
    return WriteAtomically(path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

Expected<void> TakeLock(ResultsLock& lock)
{
    // Busy means another copy still held the lock after the wait; Failed means the lock itself
    // could not be made, and each gets its own message.
    switch (lock.Lock(kLockWaitMs)) {
    case ResultsLock::Outcome::Locked:
        return {};
    case ResultsLock::Outcome::Busy:
        return Unexpected(QStringLiteral("Another copy of the game holds %1.").arg(SendQueue::LockFileName));
    case ResultsLock::Outcome::Failed:
        break;
    }
    return Unexpected(QStringLiteral("%1 cannot be made.").arg(SendQueue::LockFileName));
}

// Takes the lock, then reads the file afresh: another copy may have changed it since.
Expected<std::vector<QByteArray>> ReadLocked(ResultsLock& lock, const QString& path)
{
    if (const Expected<void> locked = TakeLock(lock); !locked)
        return Unexpected(locked.error());
    return ReadLines(path);
}

bool IsLanguageCode(const QByteArray& text)
{
    // Accepts 1 to 8 uppercase ASCII letters, so "CZ" passes but "cz" and "" do not; this also
    // keeps spaces out of the second field, which GameOf splits on.
    if (text.isEmpty() || text.size() > 8)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

SendQueue::SendQueue(QString dataDir)
    : dataDir_(std::move(dataDir))
    , sender_([](const Player& player, const ResultSending::SendSettings& settings, const std::atomic<bool>* cancel) {
        QString tail;
        return ResultSending::SendResult(player, tail, settings, cancel);
    })
{
}

QString SendQueue::FilePath() const
{
    return QDir(dataDir_).filePath(QLatin1String(FileName));
}

QByteArray SendQueue::LineOf(const Game& game)
{
    // The match id and record are base64, whose alphabet has no space, so a space inside them
    // cannot add a sixth field when GameOf splits the line.
    return QByteArray(kFormat) + ' ' + game.languageCode.toLatin1() + ' ' + (game.match ? "1" : "0") + ' '
        + game.matchId.toUtf8().toBase64() + ' ' + Files::ResultLine(*game.player).toBase64();
}

std::optional<SendQueue::Game> SendQueue::GameOf(const QByteArray& line)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 5 || parts[0] != kFormat || !IsLanguageCode(parts[1]) || (parts[2] != "0" && parts[2] != "1"))
        return std::nullopt;
    // With AbortOnBase64DecodingErrors, malformed base64 gives an empty result instead of a
    // partial decode, so one damaged field rejects the whole line.
    const auto matchId = QByteArray::fromBase64Encoding(parts[3], QByteArray::AbortOnBase64DecodingErrors);
    const auto record = QByteArray::fromBase64Encoding(parts[4], QByteArray::AbortOnBase64DecodingErrors);
    if (!matchId || !record || (*record).isEmpty())
        return std::nullopt;
    Game game;
    game.player = Files::ParseResultLine(*record, kRecordFormat);
    game.languageCode = QString::fromLatin1(parts[1]);
    game.match = parts[2] == "1";
    game.matchId = QString::fromUtf8(*matchId);
    return game;
}

Expected<void> SendQueue::Add(const Game& game)
{
    // The language code must pass the same check that GameOf applies when it reads the line back.
    if (!game.player || !IsLanguageCode(game.languageCode.toLatin1()))
        return Unexpected(QStringLiteral("Not a game to send."));
    // The file is read only after the lock is taken, so a game that another copy added in between
    // is kept when this write replaces the file.
    ResultsLock lock(QDir(dataDir_).filePath(QLatin1String(LockFileName)));
    Expected<std::vector<QByteArray>> lines = ReadLocked(lock, FilePath());
    if (!lines)
        return Unexpected(lines.error());
    lines->push_back(LineOf(game));
    return WriteLines(FilePath(), *lines);
}

// Reads without the lock: the file is only ever replaced whole, so a reader sees either the old
// file or the new one. Lines that GameOf rejects are skipped here but stay in the file.
std::vector<SendQueue::Game> SendQueue::Waiting() const
{
    std::vector<Game> games;
    const Expected<std::vector<QByteArray>> lines = ReadLines(FilePath());
    if (!lines)
        return games;
    for (const QByteArray& line : *lines) {
        if (std::optional<Game> game = GameOf(line))
            games.push_back(std::move(*game));
    }
    return games;
}

SendQueue::Report SendQueue::SendWaiting(const ResultSending::SendSettings& connection, const std::atomic<bool>* cancel)
{
    using namespace ResultSending;
    Report report;
    std::vector<QByteArray> lines;
    {
        ResultsLock lock(QDir(dataDir_).filePath(QLatin1String(LockFileName)));
        Expected<std::vector<QByteArray>> read = ReadLocked(lock, FilePath());
        if (!read) {
            report.lastError = read.error();
            return report;
        }
        lines = *std::move(read);
    }
    Tell(Step::Read);
    for (const QByteArray& line : lines) {
        if (cancel && cancel->load())
            break;
        const std::optional<Game> game = GameOf(line);
        if (!game)
            continue;
        // Each game is sent with its own stored language and match fields on top of the shared
        // connection settings.
        SendSettings settings = connection;
        settings.languageCode = game->languageCode;
        settings.match = game->match;
        settings.matchId = game->matchId;
        const SendOutcome outcome = sender_(*game->player, settings, cancel);
        if (outcome.code != SendOk && outcome.code != SendNegativeScore) {
            report.lastError = outcome.ErrorDetail.isEmpty()
                ? QStringLiteral("A game of an earlier version of the program is not sent.")
                : outcome.ErrorDetail;
            if (outcome.RefusedForGood)
                continue;
            break;
        }
        // Taken, or a negative score that no server takes: either way it is done with.
        Tell(Step::Sent);
        // Should this fail, the game stays and is sent once more: the server lists it once.
        if (const Expected<void> removed = RemoveLine(line); !removed) {
            report.lastError = removed.error();
            break;
        }
        // A negative score leaves the queue like a sent game but is not counted in report.sent.
        if (outcome.code == SendOk)
            ++report.sent;
        Tell(Step::Removed);
    }
    // The file is only ever replaced whole: it can be read without the lock.
    const Expected<std::vector<QByteArray>> left = ReadLines(FilePath());
    report.waiting = left ? int(left->size()) : 0;
    return report;
}

Expected<void> SendQueue::RemoveLine(const QByteArray& line)
{
    // Another copy may have added or sent games since this one read the file: read it afresh.
    ResultsLock lock(QDir(dataDir_).filePath(QLatin1String(LockFileName)));
    Expected<std::vector<QByteArray>> lines = ReadLocked(lock, FilePath());
    if (!lines)
        return Unexpected(lines.error());
    // Only the first identical line is removed, so two queued copies of the same game leave one at
    // a time. If the line is already gone, another copy has sent it, and that counts as success.
    const auto at = std::find(lines->begin(), lines->end(), line);
    if (at == lines->end())
        return {};
    lines->erase(at);
    return WriteLines(FilePath(), *lines);
}

void SendQueue::Tell(Step step) const
{
    if (watcher_)
        watcher_(step);
}
