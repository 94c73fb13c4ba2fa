// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The lock held around every read-merge-write of the results file, so that two copies of the
// program lose no result: an advisory lock (flock) on the file Game-1.lock. The kernel lets go
// of it when its holder ends, however it ends, so a lock left by a killed game never blocks a
// later save; what the file holds means nothing.
//
// In a folder that several users share the lock file is made group-writable whatever the umask,
// and a lock file that this user may not open for writing (another user's, made where the folder
// does not pass its group on) is opened for reading: flock needs no right to write, so such a
// lock is still waited for, and taken over when its holder was killed.
class ResultsLock {
public:
    enum class Outcome {
        Locked,
        // Another live process holds the lock.
        Busy,
        // The lock file cannot be made or opened (no folder, no right to write, a symbolic link).
        Failed,
    };

    // `mode`: the permissions of a lock file this process makes (owner-only unless shared).
    explicit ResultsLock(QString path, unsigned mode = 0600);
    ~ResultsLock();
    ResultsLock(const ResultsLock&) = delete;
    ResultsLock& operator=(const ResultsLock&) = delete;

    // Tries for at most `waitMs` milliseconds (0: once) to take the lock.
    Outcome Lock(int waitMs);
    bool IsLocked() const { return fd_ >= 0; }
    // Removes the lock file and lets go; also done by the destructor.
    void Unlock();

private:
    Outcome TryOnce();

    QString path_;
    unsigned mode_;
    int fd_ = -1;
};
