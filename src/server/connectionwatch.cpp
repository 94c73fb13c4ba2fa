// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/connectionwatch.h"

#include <sys/socket.h>

ConnectionWatch::ConnectionWatch(std::chrono::milliseconds limit) : limit_(limit), thread_([this] { Run(); })
{
}

ConnectionWatch::~ConnectionWatch()
{
    Stop();
}

ConnectionWatch::Entry* ConnectionWatch::Opened(int socket)
{
    auto* entry = new Entry;
    entry->socket = socket;
    entry->receivingSince = Clock::now().time_since_epoch().count();
    std::lock_guard lock(mutex_);
    entries_.insert(entry);
    return entry;
}

void ConnectionWatch::Closed(Entry* entry)
{
    {
        // The library closes the socket only after this returns, so the watch never touches a
        // socket number that may already belong to another connection.
        std::lock_guard lock(mutex_);
        entries_.erase(entry);
    }
    delete entry;
}

void ConnectionWatch::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    if (thread_.joinable())
        thread_.join();
}

void ConnectionWatch::Run()
{
    const auto tick = std::min<std::chrono::milliseconds>(std::chrono::seconds(1), limit_ / 4 + std::chrono::milliseconds(1));
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, tick, [this] { return stopping_; })) {
        const Clock::time_point now = Clock::now();
        for (Entry* entry : entries_) {
            const Clock::time_point since{Clock::duration(entry->receivingSince.load())};
            if (!entry->handled && now - since > limit_)
                shutdown(entry->socket, SHUT_RDWR);
        }
    }
}
