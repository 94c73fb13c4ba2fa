// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/healthmonitor.h"

HealthMonitor::HealthMonitor(ResultStore& store, std::chrono::milliseconds interval)
    : store_(store), interval_(interval), thread_([this] { Run(); })
{
}

HealthMonitor::~HealthMonitor()
{
    Stop();
}

bool HealthMonitor::Healthy(Clock::time_point now) const
{
    // Zero means no question is open. A question open for 1 s is past the 900 ms kPatience, so the
    // monitor is unhealthy even before the store answers.
    const long long started = probeStartedAt_;
    if (started != 0 && now - Clock::time_point(Clock::duration(started)) > kPatience)
        return false;
    return probeOk_ && !lastBatchFailed_;
}

void HealthMonitor::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    // A question to a stalled database ends within the store's time-out.
    if (thread_.joinable())
        thread_.join();
}

void HealthMonitor::Run()
{
    for (;;) {
        // The start is stamped before the blocking question and cleared after it, so Healthy on
        // another thread can see a stalled question. The first question runs as soon as the thread
        // starts.
        probeStartedAt_ = Clock::now().time_since_epoch().count();
        probeOk_ = store_.Healthy();
        probeStartedAt_ = 0;
        std::unique_lock lock(mutex_);
        // The wait is true only once stopping_ is set; otherwise the next question follows after
        // interval_.
        if (wake_.wait_for(lock, interval_, [this] { return stopping_; }))
            return;
    }
}
