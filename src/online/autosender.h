// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <atomic>

#include "online/sendqueue.h"

class Player;
class QThread;
namespace Settings {
class Snapshot;
}

// Sends every finished game by itself where the settings ask for it (settings/connection/
// autosend): the game goes into the data folder's send queue, and the queue is sent on a worker
// thread while the windows go on. What cannot be sent now waits for the next game or start.
// The pupil is not asked anything; a send that fails leaves one line on stderr.
class AutoSender : public QObject {
    Q_OBJECT
public:
    explicit AutoSender(QString dataDir, QObject* parent = nullptr);
    // Stops a send under way (its game stays queued) and waits for the worker.
    ~AutoSender() override;

    // A game has ended: when sending by itself is on, queues it and sends what waits.
    void GameFinished(const Player& player);
    // When sending by itself is on, sends what waits from earlier games.
    void SendWaiting();
    void SendWaiting(const Settings::Snapshot& settings);
    // Whether a send runs now.
    bool Busy() const { return worker_ != nullptr; }

signals:
    // A run of the queue has ended.
    void Finished(const SendQueue::Report& report);

private:
    void StartRun(const Settings::Snapshot& settings);
    void RunEnded();

    QString dataDir_;
    QThread* worker_ = nullptr;
    SendQueue::Report report_;
    // A run was asked for while one was under way: one more follows it.
    bool again_ = false;
    std::atomic<bool> cancel_{false};
};
