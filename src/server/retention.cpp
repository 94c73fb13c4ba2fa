// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/retention.h"

#include <cstdio>

RetentionSweeper::RetentionSweeper(ResultStore& store, int keepDays, Now now)
    : store_(store), keepDays_(keepDays), now_(std::move(now))
{
}

// stopping_ is set under the mutex, so the thread cannot test it and then start waiting after the
// notify. The join happens only when Start made a thread.
RetentionSweeper::~RetentionSweeper()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

int RetentionSweeper::SweepOnce()
{
    // With keep-days 730 at 2026-12-04 20:15:33, the cutoff is 2024-12-04 20:15:33.
    const QDateTime cutoff = now_().addDays(-keepDays_);
    const int removed = store_.DeleteGamesBefore(cutoff);
    if (removed > 0) {
        std::fprintf(stderr, "retention: removed %d game(s) played before %s (keep-days %d)\n", removed,
            qPrintable(StoredDateText(cutoff)), keepDays_);
    }
    return removed;
}

void RetentionSweeper::Start(std::chrono::milliseconds interval)
{
    // The first sweep runs at once. The mutex is released during SweepOnce, so a destructor is not
    // held up by a slow database. Only StoreError is caught. The predicate ends the wait early
    // once stopping_ is set.
    thread_ = std::thread([this, interval] {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            lock.unlock();
            try {
                SweepOnce();
            } catch (const StoreError& e) {
                std::fprintf(stderr, "retention: deleting old games failed: %s\n", e.what());
            }
            lock.lock();
            wake_.wait_for(lock, interval, [this] { return stopping_; });
        }
    });
}
