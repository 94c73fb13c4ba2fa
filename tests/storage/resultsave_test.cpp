// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QProcess>

#include <optional>

#include "resultstestsupport.h"
#include "storage/resultsave.h"

using Files::Status;

namespace {

// A fixed day, handed both to the save and to the load that checks it, so the two agree on which
// day it is whatever the clock says when the test runs.
const QDate kToday(2026, 12, 10);

// The event loop of a window, for the saves that wait in it.
QCoreApplication& App()
{
    // All static: QCoreApplication keeps references to argc and argv, so they must outlive it, and
    // the one application made on the first call serves every test in the process.
    static int argc = 1;
    static char name[] = "resultsave_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Another copy of the program in the middle of its save, for `seconds`.
struct Holder {
    QProcess process;

    Holder(const DataFolder& data, int seconds)
    {
        // RESULTS_WRITER is the helper program's path from the build; its hold mode takes the
        // results lock of the same data folder and prints "locked" once it has it.
        process.start(QStringLiteral(RESULTS_WRITER), {QStringLiteral("hold"), data.dir, QString::number(seconds)});
        // Blocks up to ten seconds for that line, so the save under test starts only after the
        // other process owns the lock.
        EXPECT_TRUE(process.waitForReadyRead(10000));
        EXPECT_EQ(process.readAllStandardOutput().trimmed(), QByteArray("locked"));
    }
    ~Holder()
    {
        // Killed rather than waited for, so a hold of 60 seconds does not keep the test running to
        // its end.
        process.kill();
        process.waitForFinished(10000);
    }
};

std::optional<Status> RunUntilFinished(ResultSave* save, std::optional<Status>& finished)
{
    // Thirty seconds in all; each round waits at most 50 ms for an event, so the deadline is
    // checked often even when nothing arrives.
    const QDeadlineTimer deadline(30000);
    QPointer<ResultSave> alive(save);
    while (!finished && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Runs any deleteLater still pending, so the QPointer check below tells a save that removed
    // itself from one left alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the finished save deletes itself
    EXPECT_TRUE(alive.isNull());
    // Empty when the deadline passed before Finished was emitted.
    return finished;
}

TEST(ResultSave, WaitsForAnotherCopysSaveWithoutHoldingUpTheWindow)
{
    App();
    DataFolder data;
    data.PutRecords(Files::ResultsFileName, {Rec(QStringLiteral("Ema"), 100)});
    Holder holder(data, 2);

    Files::SaveOptions options;
    options.today = kToday;
    auto* save = new ResultSave(data.dir, NewResult(QStringLiteral("New"), 50), options);
    std::optional<Status> finished;
    QObject::connect(save, &ResultSave::Finished, [&](Status status) { finished = status; });
    // Start must come back at once while the lock is held; the wait goes on in the event loop.
    save->Start();
    // Start came back while the other copy still held the lock: the window goes on.
    EXPECT_FALSE(finished);

    EXPECT_EQ(RunUntilFinished(save, finished), Status::Ok);
    EXPECT_EQ(Summary(Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday).list),
        (QStringList {"Ema:100", "New:50"}));
}

TEST(ResultSave, AsksAfterWaitingLongAndGivesUpOnNo)
{
    App();
    DataFolder data;
    data.PutRecords(Files::ResultsFileName, {Rec(QStringLiteral("Ema"), 100)});
    const QByteArray before = data.Bytes(Files::ResultsFileName);
    Holder holder(data, 60);

    int asked = 0;
    Files::SaveOptions options;
    options.today = kToday;
    // The first question answers yes and the second no, so the save asks exactly twice and then
    // gives up.
    options.askRetry = [&] { return ++asked < 2; };
    auto* save = new ResultSave(data.dir, NewResult(QStringLiteral("New"), 50), options);
    // A patience far shorter than the 60-second hold, so the questions come long before the other
    // process lets go.
    save->SetPatience(100);
    std::optional<Status> finished;
    QObject::connect(save, &ResultSave::Finished, [&](Status status) { finished = status; });
    save->Start();

    EXPECT_EQ(RunUntilFinished(save, finished), Status::SaveFailed);
    EXPECT_EQ(asked, 2);
    // Giving up leaves the results file byte for byte as it was.
    EXPECT_EQ(data.Bytes(Files::ResultsFileName), before);
}

TEST(ResultSave, AReadFailureIsPassedOn)
{
    App();
    DataFolder data;
    // A folder stands where the results file should be, so reading it fails and Finished reports
    // ReadFailed, not a save failure.
    QDir().mkpath(data.File(Files::ResultsFileName));
    auto* save = new ResultSave(data.dir, NewResult(QStringLiteral("New"), 50), {});
    std::optional<Status> finished;
    QObject::connect(save, &ResultSave::Finished, [&](Status status) { finished = status; });
    save->Start();
    EXPECT_EQ(RunUntilFinished(save, finished), Status::ReadFailed);
}

} // namespace
