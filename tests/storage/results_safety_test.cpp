#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "resultstestsupport.h"
#include "storage/files.h"

using Files::Status;

namespace {

const QDate kToday(2026, 12, 10);

// A full file: twenty records of each language.
void PutFullFile(const DataFolder& data)
{
    QStringList records;
    for (const QString& language : Files::LanguageCodes())
        for (int i = 0; i < 20; ++i)
            records << Rec(QStringLiteral("%1%2").arg(language).arg(i), 1000 - i, language);
    data.PutRecords(Files::ResultsFileName, records);
}

// While it lives, no file of this process may grow beyond `bytes`: a write past it fails
// half-way, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        Lift();
        std::signal(SIGXFSZ, oldHandler_);
    }
    void Lift() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_ {};
    void (*oldHandler_)(int) = nullptr;
};

TEST(ResultsSafety, AWriteFailingHalfWayLeavesTheOldFileWhole)
{
    DataFolder data;
    PutFullFile(data);
    const QByteArray before = data.Bytes(Files::ResultsFileName);
    ASSERT_GT(before.size(), 4000);

    Files::SaveOptions options;
    options.today = kToday;
    int asked = 0;
    {
        FileSizeLimit limit(2000);
        options.askRetry = [&] {
            ++asked;
            return false;
        };
        EXPECT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 5000), options), Status::SaveFailed);
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(data.Bytes(Files::ResultsFileName), before);
    EXPECT_EQ(QDir(data.dir).entryList(QDir::Files | QDir::Hidden), QStringList {Files::ResultsFileName});

    // "Try again?" answered yes after room was made: the same result is stored.
    {
        FileSizeLimit limit(2000);
        options.askRetry = [&] {
            ++asked;
            limit.Lift();
            return true;
        };
        EXPECT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 5000), options), Status::Ok);
    }
    EXPECT_EQ(asked, 2);
    const auto cz = Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday);
    ASSERT_EQ(cz.list.size(), 20u);
    EXPECT_EQ(cz.list.front()->Name(), QStringLiteral("New"));
}

TEST(ResultsSafety, AnUnreadableResultsFileIsReportedAndNotRewritten)
{
    const struct {
        const char* what;
        bool earlierIsFolder;
        bool currentIsFolder;
        bool currentUnreadable;
    } cases[] = {
        {"results file is a folder", false, true, false},
        {"earlier file cannot be read", true, false, false},
        {"no permission to read", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.currentUnreadable && geteuid() == 0)
            continue; // the superuser reads every file
        DataFolder data;
        if (c.currentIsFolder)
            QDir().mkpath(data.File(Files::ResultsFileName));
        else
            PutFullFile(data);
        if (c.earlierIsFolder)
            QDir().mkpath(data.File(Files::EarlierFileName));
        if (c.currentUnreadable)
            QFile::setPermissions(data.File(Files::ResultsFileName), QFile::WriteOwner);
        const QByteArray before = data.Bytes(Files::ResultsFileName);

        const auto loaded = Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday);
        EXPECT_EQ(loaded.status, Status::ReadFailed);
        EXPECT_FALSE(loaded.errorString.isEmpty());
        EXPECT_EQ(Files::LoadOtherLanguageResults(data.dir, QStringLiteral("CZ"), kToday).status, Status::ReadFailed);

        Files::SaveOptions options;
        options.today = kToday;
        options.askRetry = [] {
            ADD_FAILURE() << "a read failure is no save failure";
            return false;
        };
        EXPECT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 5000), options), Status::ReadFailed);
        if (c.currentUnreadable)
            QFile::setPermissions(data.File(Files::ResultsFileName), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(data.Bytes(Files::ResultsFileName), before);
        EXPECT_EQ(QFileInfo(data.File(Files::ResultsFileName)).isDir(), c.currentIsFolder);
    }
}

TEST(ResultsLock, AHeldLockKeepsOthersOutButADeadHoldersLockDoesNot)
{
    DataFolder data;
    data.PutRecords(Files::ResultsFileName, {Rec(QStringLiteral("Ema"), 100)});
    const QByteArray before = data.Bytes(Files::ResultsFileName);

    QProcess holder;
    holder.start(QStringLiteral(RESULTS_WRITER), {QStringLiteral("hold"), data.dir});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));

    Files::SaveOptions options;
    options.today = kToday;
    options.lockTimeoutMs = 200;
    int asked = 0;
    options.askRetry = [&] { return ++asked < 2; };
    EXPECT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 50), options), Status::SaveFailed);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(data.Bytes(Files::ResultsFileName), before);

    // The holder dies without letting go: its lock must not block the results for ever.
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(data.File(Files::LockFileName)));
    options.askRetry = {};
    options.lockTimeoutMs = 5000;
    EXPECT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 50), options), Status::Ok);
    EXPECT_EQ(Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday).list.size(), 2u);
}

TEST(ResultsLock, TwoProcessesAddingAtOnceLoseNothing)
{
    constexpr int kEach = 200;
    DataFolder data;
    QProcess first;
    QProcess second;
    first.start(QStringLiteral(RESULTS_WRITER),
        {QStringLiteral("add"), data.dir, QStringLiteral("CZ"), QString::number(kEach), QStringLiteral("A")});
    second.start(QStringLiteral(RESULTS_WRITER),
        {QStringLiteral("add"), data.dir, QStringLiteral("DE"), QString::number(kEach), QStringLiteral("B")});
    ASSERT_TRUE(first.waitForFinished(300000));
    ASSERT_TRUE(second.waitForFinished(300000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardOutput().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();

    // Each language holds the last twenty of its writer, best first.
    QStringList lastA;
    QStringList lastB;
    for (int i = kEach - 1; i >= kEach - 20; --i) {
        lastA << QStringLiteral("A%1:%1").arg(i);
        lastB << QStringLiteral("B%1:%1").arg(i);
    }
    EXPECT_EQ(Summary(Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ")).list), lastA);
    EXPECT_EQ(Summary(Files::LoadOtherLanguageResults(data.dir, QStringLiteral("CZ")).list), lastB);
}

} // namespace
