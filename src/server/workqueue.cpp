// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/workqueue.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Linux gives each thread its own nice value.
constexpr int kPageNice = 10;

} // namespace

// The threads start at once and wait in Run. `capacity` counts only queued jobs, not running ones.
WorkQueue::WorkQueue(int threads, size_t capacity) : capacity_(capacity)
{
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { Run(); });
}

WorkQueue::~WorkQueue()
{
    Stop();
}

bool WorkQueue::Post(Job job)
{
    std::lock_guard lock(mutex_);
    if (stopping_ || jobs_.size() >= capacity_)
        return false;
    jobs_.push_back(std::move(job));
    wake_.notify_one();
    return true;
}

void WorkQueue::Stop()
{
    // Queued jobs are taken out under the lock but called outside it, so a job that calls Post is
    // refused instead of locking the non-recursive mutex again.
    std::deque<Job> left;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        left.swap(jobs_);
        wake_.notify_all();
    }
    for (Job& job : left)
        job(false);
    // A second Stop finds nothing queued and no joinable thread.
    for (std::thread& thread : threads_) {
        if (thread.joinable())
            thread.join();
    }
}

void WorkQueue::Run()
{
    // Only the calling worker thread is lowered, because the nice value is per thread.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kPageNice);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stop empties the queue before it wakes the threads, so an empty queue here means
            // stopping and the thread ends.
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job(true);
    }
}
