// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// brickwall-server: the central results list of the typing game.
#include "brickwallversion.h"
#include "server/backup.h"
#include "server/httpserver.h"
#include "server/retention.h"
#include "server/serveroptions.h"
#include "server/teacherstore.h"

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// How long stopping may take in all, whatever the database does; systemd's own limit is longer.
constexpr auto kStopGrace = std::chrono::seconds(15);

int DeletePupil(ResultStore& store, const ServerOptions& options)
{
    const int removed = store.DeletePupil(options.name, options.surname, options.school);
    std::printf("removed %d result(s)\n", removed);
    return 0;
}

int Backup(const ServerOptions& options)
{
    BackupSqliteDatabase(options.database, options.backupFile);
    std::printf("copied %s to %s\n", qPrintable(options.database), qPrintable(options.backupFile));
    return 0;
}

// Each connection is an open file: the soft limit (often 1024) goes up to the hard one.
void RaiseOpenFilesLimit()
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

int SchoolLinkCommand(const ServerOptions& options)
{
    const std::unique_ptr<TeacherStore> teachers = OpenTeacherStore(options.database);
    QString output;
    const int code = RunSchoolLink(*teachers, options.schoolLink, QDateTime::currentDateTime(), &output);
    std::fputs(output.toUtf8().constData(), stdout);
    return code;
}

int Serve(ResultStore& store, const ServerOptions& options, const sigset_t& stopSignals)
{
    RetentionSweeper retention(store, options.keepDays);
    retention.Start();
    const std::unique_ptr<TeacherStore> teachers = OpenTeacherStore(options.database);
    HttpServer server(store, options.config, &QDateTime::currentDateTime, teachers.get());
    QString error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "brickwall-server: %s\n", qPrintable(error));
        return 1;
    }
    const bool tls = !options.config.tlsCertificate.isEmpty();
    std::printf("brickwall-server %d.%d listening on port %d (%s)\n", BRICKWALL_VERSION_MAJOR, BRICKWALL_VERSION_MINOR, server.Port(),
        tls ? "HTTPS" : "HTTP");
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fprintf(stderr, "stopping: finishing the requests in flight\n");
    // Requests still waiting then are never answered, so none is answered as stored unless it was.
    std::thread([] {
        std::this_thread::sleep_for(kStopGrace);
        std::fprintf(stderr, "stopping took too long; leaving the rest unanswered\n");
        _exit(1);
    }).detach();
    server.Shutdown();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // glibc looks at /etc/localtime again for every local time unless TZ names it once.
    setenv("TZ", ":/etc/localtime", 0);
    // The database, its folder and its journal hold pupils' names: the server's user's alone.
    umask(077);
    RaiseOpenFilesLimit();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brickwall-server"));

    QString message;
    bool failed = false;
    const std::optional<ServerOptions> options = ParseServerOptions(QCoreApplication::arguments(), &message, &failed);
    if (!options) {
        std::fprintf(failed ? stderr : stdout, "%s\n", qPrintable(message));
        return failed ? 2 : 0;
    }

    // Every thread started from here on leaves SIGTERM and SIGINT to sigwait in this one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        if (options->command == ServerOptions::Command::Backup)
            return Backup(*options);
        if (options->command == ServerOptions::Command::DeletePupil && !options->database.startsWith(u"postgres")
            && !QFile::exists(options->database)) {
            std::fprintf(stderr, "brickwall-server: there is no database %s\n", qPrintable(options->database));
            return 1;
        }
        const std::unique_ptr<ResultStore> store = OpenStore(options->database);
        if (options->command == ServerOptions::Command::DeletePupil)
            return DeletePupil(*store, *options);
        if (options->command == ServerOptions::Command::SchoolLink)
            return SchoolLinkCommand(*options);
        return Serve(*store, *options, stopSignals);
    } catch (const StoreError& e) {
        std::fprintf(stderr, "brickwall-server: %s\n", e.what());
        return 1;
    }
}
