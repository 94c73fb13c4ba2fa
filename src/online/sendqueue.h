// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/expected.h"
#include "online/sendresult.h"

class Player;

// Finished games waiting to be sent, in SendQueue.dat in the data folder: a game goes into the
// file before its send begins and leaves it only after the server has taken it, so a game is
// never lost, whatever ends the program, and one sent twice is listed once (the server keeps one
// row for a resend of the same result). Every change is read-change-write under the lock
// SendQueue.lock, the file replaced atomically, so copies of the program that share a data
// folder add and remove games without losing one.
//
// One game a line, ended by "\n": "1 <language> <match 0|1> <match id> <record>", the match id
// base64 (UTF-8) and the record the scrambled line of the results file, base64. The record is
// scrambled for the same reason as the results file: a pupil should not raise a waiting score
// with a text editor. A line the program cannot read stays in the file as it is.
class SendQueue {
public:
    static constexpr char FileName[] = "SendQueue.dat";
    static constexpr char LockFileName[] = "SendQueue.lock";
    // Thousands of games; a larger file is no queue of ours: read as empty and never written.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    // One waiting game with what its send needs beyond the record.
    struct Game {
        std::shared_ptr<Player> player;
        QString languageCode;
        bool match = false;
        QString matchId;
    };

    struct Report {
        int sent = 0;
        // Games still in the file after the run (those that cannot be read included).
        int waiting = 0;
        // Why the last failed send failed; empty when none failed.
        QString lastError;
    };

    // Where a run of SendWaiting is; the tests stop a process at each of them.
    enum class Step {
        Read,    // the waiting games are read; nothing sent yet
        Sent,    // the server has taken a game that is still in the file
        Removed, // that game has left the file
    };

    using Sender = std::function<ResultSending::SendOutcome(const Player&, const ResultSending::SendSettings&,
        const std::atomic<bool>* cancel)>;

    explicit SendQueue(QString dataDir);

    QString FilePath() const;

    // Adds the game at the end; a success once the file holding it is in place. The game's
    // record keeps what the results file keeps (a "|" in a text is left out).
    Expected<void> Add(const Game& game);

    // The games that can be read, oldest first.
    std::vector<Game> Waiting() const;

    // Sends the waiting games, oldest first, with the connection, server and limits of
    // `connection`. A sent game leaves the file. A game refused for good (a 4xx answer, a game
    // of an earlier version of the program) stays, and the run goes on with the next: a wrong
    // server address must not empty the queue. Any other failure (no answer, the server unwell,
    // a rate limit, a proxy refusing the login, `cancel` set) ends the run, the rest waiting for
    // the next one.
    Report SendWaiting(const ResultSending::SendSettings& connection, const std::atomic<bool>* cancel = nullptr);

    // Replaces the real send (tests).
    void SetSender(Sender sender) { sender_ = std::move(sender); }
    void SetStepWatcher(std::function<void(Step)> watcher) { watcher_ = std::move(watcher); }

    // The line of a game, without its "\n", and back; nothing for a line that is not one.
    static QByteArray LineOf(const Game& game);
    static std::optional<Game> GameOf(const QByteArray& line);

private:
    Expected<void> RemoveLine(const QByteArray& line);
    void Tell(Step step) const;

    QString dataDir_;
    Sender sender_;
    std::function<void(Step)> watcher_;
};
