// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/resultslock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

ResultsLock::ResultsLock(QString path, unsigned mode)
    : path_(std::move(path))
    , mode_(mode)
{
}

ResultsLock::~ResultsLock()
{
    Unlock();
}

ResultsLock::Outcome ResultsLock::Lock(int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const Outcome outcome = TryOnce();
        if (outcome != Outcome::Busy || deadline.hasExpired())
            return outcome;
        // A save takes a few milliseconds.
        QThread::msleep(2);
    }
}

ResultsLock::Outcome ResultsLock::TryOnce()
{
    if (fd_ >= 0)
        return Outcome::Locked;
    const QByteArray path = QFile::encodeName(path_);
    for (;;) {
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode_t(mode_));
        if (fd < 0 && errno == EACCES)
            fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return Outcome::Failed;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
        }
        // The holder before us removes the file when it lets go: the lock counts only when it
        // is still on the file that the name stands for.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            // The umask may have taken the group's right to write from a file made here.
            if (held.st_uid == ::geteuid() && (held.st_mode & 07777) != mode_)
                ::fchmod(fd, mode_t(mode_));
            fd_ = fd;
            return Outcome::Locked;
        }
        ::close(fd);
    }
}

void ResultsLock::Unlock()
{
    if (fd_ < 0)
        return;
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
    fd_ = -1;
}
