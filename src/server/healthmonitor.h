// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/resultstore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Whether results can be stored now, known at once: a thread asks the database every second,
// and /healthz reads the answer instead of waiting for the database itself. Not healthy: the
// last question failed, or has gone unanswered for longer than kPatience, or the last batch of
// results failed and none has been stored since.
class HealthMonitor {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kPatience = std::chrono::milliseconds(900);

    explicit HealthMonitor(ResultStore& store, std::chrono::milliseconds interval = std::chrono::seconds(1));
    ~HealthMonitor();
    HealthMonitor(const HealthMonitor&) = delete;
    HealthMonitor& operator=(const HealthMonitor&) = delete;

    bool Healthy(Clock::time_point now = Clock::now()) const;
    // Told by the committer after each batch.
    void BatchStored(bool stored) { lastBatchFailed_ = !stored; }
    void Stop();

private:
    void Run();

    ResultStore& store_;
    const std::chrono::milliseconds interval_;
    std::atomic<bool> probeOk_{true};
    std::atomic<long long> probeStartedAt_{0}; // ticks of Clock; 0 while no question is open
    std::atomic<bool> lastBatchFailed_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
