// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

// Bounds the time a client may take to send a whole request. The HTTP library only bounds the
// silence between two bytes, so a client sending a byte every few seconds would hold its
// connection for ever; this watch cuts such a connection once it has been receiving one request
// for longer than the limit. It shuts the socket down and leaves closing it to the library.
class ConnectionWatch {
public:
    using Clock = std::chrono::steady_clock;

    // One watched connection, kept as the library's socket context.
    struct Entry {
        int socket = -1;
        std::atomic<Clock::rep> receivingSince{0}; // while a request is being received
        std::atomic<bool> handled{false};          // the request is whole: its answer is being made
    };

    explicit ConnectionWatch(std::chrono::milliseconds limit);
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    Entry* Opened(int socket);
    void Closed(Entry* entry);
    // The request is whole.
    static void Received(Entry* entry) { entry->handled = true; }
    // The answer went out; the connection may now receive its next request.
    static void Answered(Entry* entry)
    {
        entry->receivingSince = Clock::now().time_since_epoch().count();
        entry->handled = false;
    }
    void Stop();

private:
    void Run();

    const std::chrono::milliseconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::unordered_set<Entry*> entries_;
    bool stopping_ = false;
    std::thread thread_;
};
