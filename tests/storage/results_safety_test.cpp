// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include "resultstestsupport.h"
#include "storage/files.h"
#include "storage/resultslock.h"

using Files::Status;

namespace {

// Tests the results store when things go wrong. The cases are a write cut short by a file-size
// limit, results files that cannot be read, temporary files left by a killed save, backups that
// meet symbolic links, and the lock that keeps writers apart, including one held by a separate
// RESULTS_WRITER process. DataFolder, Rec, NewResult and Summary build the folder and the records,
// and turn a list into "name:score" strings. Each save passes SaveOptions with a fixed today and
// an askRetry callback. The callback counts or refuses retries, so a test can tell a failed save
// from a read failure or a busy lock. kToday keeps loading and saving independent of the clock.
const QDate kToday(2026, 12, 10);

// A full file: twenty records of each language.
void PutFullFile(const DataFolder& data)
{
    // Each language gets twenty records named by language code and index, scored 1000 down to 981.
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
        // The old limit is saved, so Lift and the destructor can restore it.
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // test process.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        Lift();
        std::signal(SIGXFSZ, oldHandler_);
    }
    // Lift can run before the destructor, which then simply restores the same limit again.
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
    // The file is over 4000 bytes, so the 2000-byte limit always cuts a rewrite of it half-way.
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
    // Exactly one retry question is expected. The old file must be byte-for-byte intact, and with
    // QDir::Hidden no hidden temporary file may remain either.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(data.Bytes(Files::ResultsFileName), before);
    EXPECT_EQ(QDir(data.dir).entryList(QDir::Files | QDir::Hidden), QStringList {Files::ResultsFileName});

    // "Try again?" answered yes after room was made: the same result is stored.
    {
        FileSizeLimit limit(2000);
        // Lifting the limit inside the callback makes the retry that follows succeed.
        options.askRetry = [&] {
            ++asked;
            limit.Lift();
            return true;
        };
        EXPECT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 5000), options), Status::Ok);
    }
    EXPECT_EQ(asked, 2);
    const auto cz = Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday);
    // CZ already held twenty records scored up to 1000. The new 5000 goes first, and the list
    // stays at twenty, so the lowest record drops out.
    ASSERT_EQ(cz.list.size(), 20u);
    EXPECT_EQ(cz.list.front()->Name(), QStringLiteral("New"));
}

// While it lives, file access runs with the rights of an ordinary user, so that a file without
// read permission cannot be read even when the tests run as the superuser.
class OrdinaryUser {
public:
    explicit OrdinaryUser(const DataFolder& data)
    {
        // Without superuser rights there is nothing to drop, because file permissions already
        // apply.
        if (geteuid() != 0)
            return;
        // The ordinary user must reach the data folder, and could rewrite the file there.
        chmod(QFile::encodeName(data.root.path()).constData(), 0711);
        chmod(QFile::encodeName(data.dir).constData(), 0777);
        // seteuid changes only the effective user, and the real user stays root, so the destructor
        // can switch back with seteuid(0).
        dropped_ = seteuid(kNobody) == 0;
    }
    ~OrdinaryUser()
    {
        if (dropped_)
            (void)seteuid(0);
    }

private:
    static constexpr uid_t kNobody = 65534;
    bool dropped_ = false;
};

TEST(ResultsSafety, AnUnreadableResultsFileIsReportedAndNotRewritten)
{
    // The line is one byte over the longest line the loader accepts.
    const QByteArray tooLongLine(Files::MaxLineBytes + 1, 'a');
    const struct {
        const char* what;
        std::function<void(const DataFolder&)> make;
    } cases[] = {
        {"results file is a folder", [](const DataFolder& data) { QDir().mkpath(data.File(Files::ResultsFileName)); }},
        {"earlier file cannot be read",
            [](const DataFolder& data) {
                PutFullFile(data);
                QDir().mkpath(data.File(Files::EarlierFileName));
            }},
        {"no permission to read",
            [](const DataFolder& data) {
                PutFullFile(data);
                // With only write bits set, reading fails for the owner and, under OrdinaryUser,
                // for a superuser too.
                QFile::setPermissions(data.File(Files::ResultsFileName), QFile::WriteOwner | QFile::WriteOther);
            }},
        {"longer than any results file",
            [](const DataFolder& data) {
                PutFullFile(data);
                QFile file(data.File(Files::ResultsFileName));
                ASSERT_TRUE(file.open(QIODevice::Append));
                // Appending continues until the file is larger than MaxFileBytes.
                while (file.size() <= Files::MaxFileBytes)
                    file.write(data.Bytes(Files::ResultsFileName));
            }},
        {"a line longer than any record",
            [&](const DataFolder& data) {
                PutFullFile(data);
                data.Put(Files::ResultsFileName, data.Bytes(Files::ResultsFileName) + tooLongLine + "\r\n");
            }},
        {"a symbolic link",
            [](const DataFolder& data) {
                PutFullFile(data);
                // The results name becomes a link to a file with the same bytes, so only the link
                // itself can make loading fail.
                QFile::rename(data.File(Files::ResultsFileName), data.File("elsewhere.dat"));
                QFile::link(QStringLiteral("elsewhere.dat"), data.File(Files::ResultsFileName));
            }},
        {"a symbolic link to nothing",
            [](const DataFolder& data) {
                QDir().mkpath(data.dir);
                // The link points to a name that does not exist.
                QFile::link(QStringLiteral("elsewhere.dat"), data.File(Files::ResultsFileName));
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder data;
        c.make(data);
        // The listing records the name, any link target and the size of every entry, hidden and
        // system ones included, so any created, removed or changed entry shows up.
        const auto listing = [&] {
            QStringList entries;
            for (const QFileInfo& info : QDir(data.dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                entries << info.fileName() + (info.isSymLink() ? QStringLiteral(" -> ") + info.symLinkTarget() : QString()) + QStringLiteral(" %1").arg(info.size());
            return entries;
        };
        const QStringList before = listing();
        const QByteArray bytesBefore = data.Bytes("elsewhere.dat") + data.Bytes(Files::ResultsFileName);
        {
            OrdinaryUser user(data);
            const auto loaded = Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday);
            EXPECT_EQ(loaded.status, Status::ReadFailed);
            EXPECT_FALSE(loaded.errorString.isEmpty());
            // Loading the other languages must fail too, because they are read from the same file.
            EXPECT_EQ(Files::LoadOtherLanguageResults(data.dir, QStringLiteral("CZ"), kToday).status, Status::ReadFailed);

            Files::SaveOptions options;
            options.today = kToday;
            // A read failure must be reported without any retry question, so reaching this
            // callback is a test failure.
            options.askRetry = [] {
                ADD_FAILURE() << "a read failure is no save failure";
                return false;
            };
            // AddResult must return ReadFailed rather than write a new file over one it could not
            // read.
            EXPECT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 5000), options), Status::ReadFailed);
        }
        // Read access is given back to the owner, so the no-permission case can have its bytes
        // compared.
        QFile::setPermissions(data.File(Files::ResultsFileName), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(listing(), before);
        EXPECT_EQ(data.Bytes("elsewhere.dat") + data.Bytes(Files::ResultsFileName), bytesBefore);
    }
}

TEST(ResultsSafety, TemporaryFilesOfAKilledSaveAreRemovedByTheNextSave)
{
    DataFolder data;
    PutFullFile(data);
    // What a save killed before its rename leaves where the file system has no unnamed files.
    for (const char* leftover : {"Game-1.dat.AbC123", "Game-1.dat.x9Y8z7", "Game1.bak.QwErTy"})
        data.Put(leftover, "half a file");
    for (const char* other : {"Game-1.dat.keep", "Game-1.dat.AbC123.txt", "notes.txt"})
        data.Put(other, "not ours to remove");

    Files::SaveOptions options;
    options.today = kToday;
    ASSERT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 5000), options), Status::Ok);
    EXPECT_EQ(QDir(data.dir).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList {"Game-1.dat", "Game-1.dat.AbC123.txt", "Game-1.dat.keep", "notes.txt"}));
}

TEST(ResultsSafety, AnEarlierFileIsNeverBackedUpThroughALink)
{
    DataFolder data;
    // The earlier file holds one record, Old with 300.
    data.PutRecords(Files::EarlierFileName, {Rec(QStringLiteral("Old"), 300)});
    const QByteArray earlier = data.Bytes(Files::EarlierFileName);
    data.Put("victim", "keep me");
    // The plain backup name is a link to victim, and the first numbered name is a dangling link.
    // The backup must therefore go to Game1.2.bak, the first name that is no link, and write
    // through neither link.
    QFile::link(QStringLiteral("victim"), data.File(Files::BackupFileName));
    QFile::link(QStringLiteral("nowhere"), data.File("Game1.1.bak")); // a dangling link takes its name too

    Files::SaveOptions options;
    options.today = kToday;
    ASSERT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 50), options), Status::Ok);
    EXPECT_EQ(data.Bytes("victim"), QByteArray("keep me"));
    EXPECT_TRUE(QFileInfo(data.File(Files::BackupFileName)).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(data.File("nowhere")));
    EXPECT_EQ(data.Bytes("Game1.2.bak"), earlier);
    // The earlier record joins the current results, best first, so Old:300 comes before New:50.
    EXPECT_EQ(Summary(Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday).list),
        (QStringList {"Old:300", "New:50"}));
}

TEST(ResultsLock, ALiveHolderKeepsOthersOutButADeadHoldersLockDoesNot)
{
    DataFolder data;
    data.PutRecords(Files::ResultsFileName, {Rec(QStringLiteral("Ema"), 100)});
    const QByteArray before = data.Bytes(Files::ResultsFileName);

    QProcess holder;
    // In "hold" mode the writer prints "locked" once it holds the lock and keeps it. Reading that
    // line ensures the lock is taken before this process tries.
    holder.start(QStringLiteral(RESULTS_WRITER), {QStringLiteral("hold"), data.dir});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));

    Files::SaveOptions options;
    options.today = kToday;
    // The save waits 200 ms for the live holder and then must give up with Busy, without a retry
    // question.
    options.lockTimeoutMs = 200;
    options.askRetry = [] {
        ADD_FAILURE() << "a busy lock is no failed save";
        return false;
    };
    EXPECT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 50), options), Status::Busy);
    EXPECT_EQ(data.Bytes(Files::ResultsFileName), before);

    // The holder dies without letting go: its lock must not block the results for ever.
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(data.File(Files::LockFileName)));
    // With no waiting allowed, an Ok result shows that the dead holder's lock is taken over at
    // once rather than waited out.
    options.lockTimeoutMs = 0;
    EXPECT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 50), options), Status::Ok);
    // The folder now holds Ema and New.
    EXPECT_EQ(Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday).list.size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(data.File(Files::LockFileName)));
}

TEST(ResultsLock, AnEmptyLockFileLeftByAKilledGameNeverBlocksASave)
{
    // A game killed between making the lock file and writing into it leaves it empty.
    DataFolder data;
    // The lock file has zero bytes, as the comment above describes.
    data.Put(Files::LockFileName, QByteArray());
    Files::SaveOptions options;
    options.today = kToday;
    options.lockTimeoutMs = 0;
    EXPECT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 50), options), Status::Ok);
    EXPECT_EQ(Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday).list.size(), 1u);
}

TEST(ResultsLock, TwoProcessesAddingAtOnceLoseNothing)
{
    // Both writers are started before either is awaited, so their saves overlap. Each adds 200
    // results to its own language.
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
    // The writer scores each result by its index, so the best twenty are the last twenty, indices
    // 199 down to 180.
    for (int i = kEach - 1; i >= kEach - 20; --i) {
        lastA << QStringLiteral("A%1:%1").arg(i);
        lastB << QStringLiteral("B%1:%1").arg(i);
    }
    EXPECT_EQ(Summary(Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ")).list), lastA);
    // From CZ, the other-language list holds only the DE writer's records, because only these two
    // languages were written.
    EXPECT_EQ(Summary(Files::LoadOtherLanguageResults(data.dir, QStringLiteral("CZ")).list), lastB);
}

} // namespace

// A lock made in a shared folder must be one the group may open, whatever the umask of the
// pupil who made it.
TEST(ResultsLock, ALockFileHasTheModeAskedForWhateverTheUmask)
{
    // A umask of 077 would strip the group and other bits from a new file. The old umask is saved
    // and restored after the loop.
    const mode_t umaskBefore = ::umask(077);
    const std::pair<unsigned, mode_t> cases[] = {{0600, 0600}, {0664, 0664}};
    for (const auto& [asked, expected] : cases) {
        DataFolder data;
        QDir().mkpath(data.dir);
        ResultsLock lock(data.File(Files::LockFileName), asked);
        ASSERT_EQ(lock.Lock(0), ResultsLock::Outcome::Locked);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(data.File(Files::LockFileName)).constData(), &st), 0);
        // Masking with 07777 drops the file-type bits, leaving only the permission, setuid, setgid
        // and sticky bits to compare.
        EXPECT_EQ(st.st_mode & 07777, expected) << std::oct << asked;
    }
    ::umask(umaskBefore);
}
