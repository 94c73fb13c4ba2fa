// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/autosender.h"

#include <QThread>
#include <cstdio>

#include "online/sendresult.h"
#include "storage/player.h"
#include "storage/settings.h"

AutoSender::AutoSender(QString dataDir, QObject* parent)
    : QObject(parent)
    , dataDir_(std::move(dataDir))
{
}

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
    if (!Settings::ReadAutoSend(dataDir_) || player.Score() < 0)
        return;
    const ResultSending::SendSettings settings = ResultSending::ReadSendSettings(dataDir_, player.Language());
    SendQueue::Game game{std::make_shared<Player>(player), player.Language(), settings.match, settings.matchId};
    game.player->SetStuObject(nullptr);
    if (const Expected<void> queued = SendQueue(dataDir_).Add(game); !queued)
        std::fprintf(stderr, "brickwall: the game could not be queued for sending: %s\n", qPrintable(queued.error()));
    StartRun();
}

void AutoSender::SendWaiting()
{
    if (Settings::ReadAutoSend(dataDir_))
        StartRun();
}

void AutoSender::StartRun()
{
    if (worker_) {
        again_ = true;
        return;
    }
    again_ = false;
    const ResultSending::SendSettings connection = ResultSending::ReadSendSettings(dataDir_, QString());
    worker_ = QThread::create([this, connection] { report_ = SendQueue(dataDir_).SendWaiting(connection, &cancel_); });
    connect(worker_, &QThread::finished, this, &AutoSender::RunEnded);
    worker_->start();
}

void AutoSender::RunEnded()
{
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    if (!report_.lastError.isEmpty())
        std::fprintf(stderr, "brickwall: %d result(s) wait to be sent: %s\n", report_.waiting, qPrintable(report_.lastError));
    emit Finished(report_);
    if (again_)
        StartRun();
}
