// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>

#include "results/player.h"
#include "storage/files.h"

// Adds a finished game's record to the results file from the window's thread without ever
// blocking it on another copy of the program: while another copy holds the results lock, the
// save looks again every few milliseconds from the event loop. After `patience` of waiting it
// asks options.askRetry whether to go on waiting. Emits Finished once and then deletes itself.
class ResultSave : public QObject {
    Q_OBJECT

public:
    ResultSave(QString dataDir, std::shared_ptr<Player> player, Files::SaveOptions options, QObject* parent = nullptr);
    // A save still waiting when its owner goes makes one last attempt, waiting a short while.
    ~ResultSave() override;

    void SetPatience(int ms) { patienceMs_ = ms; }
    // Makes the first attempt at once; Finished may be emitted before this returns.
    void Start();

signals:
    void Finished(Files::Status status);

private:
    void Attempt();
    void Finish(Files::Status status);

    QString dataDir_;
    std::shared_ptr<Player> player_;
    Files::SaveOptions options_;
    QElapsedTimer waiting_;
    int patienceMs_ = 10000;
    bool finished_ = false;
};
