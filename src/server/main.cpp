// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// brickwall-server: the central results list of the typing game.
#include "server/httpserver.h"
#include "server/serveroptions.h"
#include "server/teacherstore.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <pthread.h>

namespace {

int DeletePupil(ResultStore& store, const ServerOptions& options)
{
    const int removed = store.DeletePupil(options.name, options.surname, options.school);
    std::printf("removed %d result(s)\n", removed);
    return 0;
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
    const std::unique_ptr<TeacherStore> teachers = OpenTeacherStore(options.database);
    HttpServer server(store, options.config, &QDateTime::currentDateTime, teachers.get());
    QString error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "brickwall-server: %s\n", qPrintable(error));
        return 1;
    }
    const bool tls = !options.config.tlsCertificate.isEmpty();
    std::printf("brickwall-server %s listening on port %d (%s)\n", qPrintable(options.config.newestVersion.Text()), server.Port(),
        tls ? "HTTPS" : "HTTP");
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fprintf(stderr, "stopping: finishing the requests in flight\n");
    server.Shutdown();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // glibc looks at /etc/localtime again for every local time unless TZ names it once.
    setenv("TZ", ":/etc/localtime", 0);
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
