// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/groupcommit.h"

#include <cstdio>
#include <vector>

// The worker thread starts from the initializer list, and thread_ is the last member declared, so
// the mutex, queue and stopping_ already exist when Run first takes the lock.
GroupCommitter::GroupCommitter(ResultStore& store, size_t maxBatch, BatchDone batchDone)
    : store_(store), maxBatch_(maxBatch), batchDone_(std::move(batchDone)), thread_([this] { Run(); })
{
}

GroupCommitter::~GroupCommitter()
{
    Stop();
}

void GroupCommitter::Submit(Submission result, Done done)
{
    {
        std::lock_guard lock(mutex_);
        // A result is queued only while not stopping. After Stop, done(false) runs here on the
        // caller's thread, after the lock is released, so the callback never runs with mutex_
        // held.
        if (!stopping_) {
            queue_.push_back({std::move(result), std::move(done)});
            wake_.notify_one();
            return;
        }
    }
    done(false);
}

void GroupCommitter::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_one();
    }
    if (thread_.joinable())
        thread_.join();
}

void GroupCommitter::Run()
{
    std::vector<Pending> batch;
    std::vector<Submission> results;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // The wait ends on new work or on stopping_. Run returns only when it finds the queue
            // empty, so a Stop still drains every result queued before it, batch by batch.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            // Takes at most maxBatch_ results in arrival order, and the rest waits for the next
            // turn: 2500 queued with the default 1000 commit as 1000, 1000 and 500.
            while (!queue_.empty() && batch.size() < maxBatch_) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        results.clear();
        for (const Pending& p : batch)
            results.push_back(p.result);
        bool stored = true;
        // Only a StoreError counts as a failed commit. Every callback of the batch then hears the
        // same outcome, and they run after the lock is released.
        try {
            store_.StoreBatch(results);
            Report(true, results.size(), nullptr);
        } catch (const StoreError& e) {
            stored = false;
            Report(false, results.size(), e.what());
        }
        for (Pending& p : batch)
            p.done(stored);
        batch.clear();
    }
}

void GroupCommitter::Report(bool stored, size_t results, const char* error)
{
    if (batchDone_)
        batchDone_(stored);
    // The post-increment is zero only on the first failure of a run, so one line is logged. Three
    // failures then a success print one failure line and "after 3 failed batch(es)", and the
    // counter returns to 0.
    if (!stored && failedBatches_++ == 0)
        std::fprintf(stderr, "storing %zu results failed: %s; further failures are counted until a batch is stored\n", results, error);
    if (stored && failedBatches_ > 0) {
        std::fprintf(stderr, "storing results works again after %lld failed batch(es)\n", failedBatches_);
        failedBatches_ = 0;
    }
}
