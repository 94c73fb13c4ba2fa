// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/resultsave.h"

#include <QTimer>

namespace {

constexpr int kLookAgainMs = 20;
constexpr int kLastWaitMs = 2000;

} // namespace

ResultSave::ResultSave(QString dataDir, std::shared_ptr<Player> player, Files::SaveOptions options, QObject* parent)
    : QObject(parent)
    , dataDir_(std::move(dataDir))
    , player_(std::move(player))
    , options_(std::move(options))
{
    // Set to 0 so that each attempt tries the lock only once and does not block the window's
    // thread; the waiting is done by the timer in Attempt instead.
    options_.lockTimeoutMs = 0;
}

ResultSave::~ResultSave()
{
    // A save that finished, or was never started, makes no last attempt. Clearing askRetry means
    // no question is asked while the object is being destroyed.
    if (finished_ || !waiting_.isValid())
        return;
    Files::SaveOptions last = options_;
    last.askRetry = {};
    last.lockTimeoutMs = kLastWaitMs;
    Files::AddResult(dataDir_, player_, last);
}

void ResultSave::Start()
{
    waiting_.start();
    Attempt();
}

void ResultSave::Attempt()
{
    const Files::Status status = Files::AddResult(dataDir_, player_, options_);
    if (status != Files::Status::Busy) {
        Finish(status);
        return;
    }
    // Patience is counted from Start or from the last "yes". With 10000 ms the question comes
    // after about 10 s, and a yes starts the count again.
    if (waiting_.hasExpired(patienceMs_)) {
        if (!options_.askRetry || !options_.askRetry()) {
            Finish(Files::Status::SaveFailed);
            return;
        }
        waiting_.start();
    }
    QTimer::singleShot(kLookAgainMs, this, &ResultSave::Attempt);
}

void ResultSave::Finish(Files::Status status)
{
    finished_ = true;
    emit Finished(status);
    // Deleted later, so the slots connected to Finished still run on a live object.
    deleteLater();
}
