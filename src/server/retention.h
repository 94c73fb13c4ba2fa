// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/resultstore.h"

#include <QDateTime>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Pupils' results are personal data kept only for a while: the games played more than
// keep-days ago are deleted when the server starts and once a day after that.
class RetentionSweeper {
public:
    using Now = std::function<QDateTime()>;

    RetentionSweeper(ResultStore& store, int keepDays, Now now = &QDateTime::currentDateTime);
    ~RetentionSweeper();
    RetentionSweeper(const RetentionSweeper&) = delete;
    RetentionSweeper& operator=(const RetentionSweeper&) = delete;

    // Deletes the games played before now minus keep-days; returns how many went.
    int SweepOnce();
    // Sweeps now and then every `interval` on a thread of its own, until destroyed. A failed
    // sweep is logged and tried again at the next one.
    void Start(std::chrono::milliseconds interval = std::chrono::hours(24));

private:
    ResultStore& store_;
    const int keepDays_;
    const Now now_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
