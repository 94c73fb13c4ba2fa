// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/resultstore.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Stores results in batches: what arrives while one transaction commits goes into the next
// one, so many requests share one commit (and one disk sync). A result's callback runs only
// after its transaction has committed (true) or failed (false), on the committer's thread.
class GroupCommitter {
public:
    using Done = std::function<void(bool stored)>;

    using BatchDone = std::function<void(bool stored)>;

    // `batchDone` hears of each batch's outcome. A failure is logged once for a run of failed
    // batches, and the end of the run once with how many failed.
    explicit GroupCommitter(ResultStore& store, size_t maxBatch = 1000, BatchDone batchDone = {});
    // Stores what is queued, then stops.
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    void Submit(Submission result, Done done);
    // Stores what is queued and stops taking more; Submit then answers false at once.
    void Stop();

private:
    struct Pending {
        Submission result;
        Done done;
    };
    void Run();
    void Report(bool stored, size_t results, const char* error);

    ResultStore& store_;
    const size_t maxBatch_;
    const BatchDone batchDone_;
    long long failedBatches_ = 0; // in the current run of failures
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::thread thread_;
};
