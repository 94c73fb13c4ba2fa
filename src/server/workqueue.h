// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that run the database reads of the list pages, away from the threads that
// receive requests: a slow or stalled database then delays those pages and nothing else. The
// threads run at a lower priority than the rest of the server, so that results are stored first
// when the processor is busy, and the queue is bounded: when it is full a page is refused at once.
class WorkQueue {
public:
    using Job = std::function<void(bool run)>; // run false: the queue stopped before it ran

    WorkQueue(int threads, size_t capacity);
    // Stops: queued jobs are called with false, running ones are waited for.
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // False when the queue is full or stopped; the job is then not kept.
    bool Post(Job job);
    void Stop();

private:
    void Run();

    const size_t capacity_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
