// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/autosender.h"

#include <QThread>

#include "online/sendresult.h"
#include "platform/logging.h"
#include "results/player.h"
#include "storage/settings.h"

AutoSender::AutoSender(QString dataDir, QObject* parent)
    : QObject(parent)
    , dataDir_(std::move(dataDir))
{
}

// Sets cancel_, which the running queue was handed by pointer, and then waits, because the
// worker's lambda captures this and writes report_ and reads dataDir_ until the thread has ended.
AutoSender::~AutoSender()
{
    if (!worker_)
        return;
    cancel_ = true;
    worker_->wait();
    delete worker_;
}

void AutoSender::GameFinished(const Player& player)
{
    // No server takes a negative score.
    const Settings::Snapshot stored = Settings::Snapshot::Load(dataDir_);
    // The settings are loaded again for each game, so a change stored in the connection window
    // counts from the next game on.
    if (!stored.AutoSend() || player.Score() < 0)
        return;
    const ResultSending::SendSettings settings = ResultSending::ReadSendSettings(stored, player.Language());
    SendQueue::Game game{std::make_shared<Player>(player), player.Language(), settings.match, settings.matchId};
    // The copy made by make_shared still shares the player's student-file object; clearing it
    // leaves the queued game with only the player's own data.
    game.player->SetStuObject(nullptr);
    // A game that could not be queued is only logged: the run below still starts and sends what
    // waited from earlier games.
    if (const Expected<void> queued = SendQueue(dataDir_).Add(game); !queued)
        qCWarning(lcOnline, "brickwall: the game could not be queued for sending: %s", qUtf8Printable(queued.error()));
    StartRun(stored);
}

void AutoSender::SendWaiting()
{
    SendWaiting(Settings::Snapshot::Load(dataDir_));
}

void AutoSender::SendWaiting(const Settings::Snapshot& settings)
{
    if (settings.AutoSend())
        StartRun(settings);
}

void AutoSender::StartRun(const Settings::Snapshot& settings)
{
    // A second thread is never started on the same queue: the request is kept in again_, and any
    // number of requests made meanwhile lead to one run after this one.
    if (worker_) {
        again_ = true;
        return;
    }
    again_ = false;
    const ResultSending::SendSettings connection = ResultSending::ReadSendSettings(settings, QString());
    worker_ = QThread::create([this, connection] { report_ = SendQueue(dataDir_).SendWaiting(connection, &cancel_); });
    // finished comes from the worker thread, so RunEnded is queued to this object's own thread and
    // report_ is read there only after the run has written it.
    connect(worker_, &QThread::finished, this, &AutoSender::RunEnded);
    worker_->start();
}

void AutoSender::RunEnded()
{
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    if (!report_.lastError.isEmpty())
        qCWarning(lcOnline, "brickwall: %d result(s) wait to be sent: %s", report_.waiting, qUtf8Printable(report_.lastError));
    emit Finished(report_);
    // The run asked for meanwhile takes the settings as they are now.
    if (again_)
        StartRun(Settings::Snapshot::Load(dataDir_));
}
