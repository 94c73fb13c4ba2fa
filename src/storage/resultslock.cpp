// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/resultslock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstdlib>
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

namespace {

// Opens the lock file, made when missing. A new file is made aside with its mode set and then
// linked into place, so that it never carries less than its mode, whatever the umask and
// wherever its maker is killed. A file that this user may not open for writing is opened for
// reading: flock needs no more. -1 when neither works.
int OpenLockFile(const QByteArray& path, mode_t mode)
{
    for (;;) {
        int fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            return fd;
        if (errno == EACCES)
            return ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (errno != ENOENT)
            return -1;
        QByteArray aside = path + ".XXXXXX";
        fd = ::mkostemp(aside.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        const bool made = ::fchmod(fd, mode) == 0 && ::link(aside.constData(), path.constData()) == 0;
        const int error = errno;
        ::unlink(aside.constData());
        if (made)
            return fd;
        ::close(fd);
        // Made by another game meanwhile, or the file aside swept away by the holder's clean-up.
        if (error != EEXIST && error != ENOENT)
            return -1;
    }
}

} // namespace

ResultsLock::Outcome ResultsLock::TryOnce()
{
    if (fd_ >= 0)
        return Outcome::Locked;
    const QByteArray path = QFile::encodeName(path_);
    for (;;) {
        const int fd = OpenLockFile(path, mode_t(mode_));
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
