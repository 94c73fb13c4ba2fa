// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Helper process of the send-queue tests, killed by them at chosen points.
//
//   sendqueue_child send DATA_DIR SERVER
//       Sends the queue of DATA_DIR to SERVER. At every step of the run it prints the step
//       ("read", "sent", "removed") and waits for a line on stdin before it goes on.
//
//   sendqueue_child add DATA_DIR COUNT TAG
//       Adds COUNT games of the players TAG0, TAG1, ..., printing "added N" after each.

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>
#include <iostream>
#include <string>

#include "brickwallversion.h"
#include "online/sendqueue.h"
#include "results/player.h"
#include "storage/files.h"

namespace {

int Send(const QString& dataDir, const QString& server)
{
    SendQueue queue(dataDir);
    queue.SetStepWatcher([](SendQueue::Step step) {
        const char* names[] = {"read", "sent", "removed"};
        std::printf("%s\n", names[int(step)]);
        std::fflush(stdout);
        std::string go;
        std::getline(std::cin, go);
    });
    ResultSending::SendSettings connection;
    connection.server = server;
    connection.limits = ResultSending::SendLimits{5000, 5000, 5000};
    const SendQueue::Report report = queue.SendWaiting(connection);
    std::printf("done %d %d\n", report.sent, report.waiting);
    return report.lastError.isEmpty() ? 0 : 1;
}

int Add(const QString& dataDir, int count, const QString& tag)
{
    SendQueue queue(dataDir);
    for (int i = 0; i < count; ++i) {
        auto player = std::make_shared<Player>();
        player->SetName(tag + QString::number(i));
        player->SetSurname(QStringLiteral("Přerušená"));
        player->SetSchool(QStringLiteral("ZŠ Úvoz Brno"));
        player->SetBornYear(2014);
        player->SetScore(int16_t(i));
        player->SetDifficulty(10);
        player->SetGameDate(Files::OleDate(QDateTime::currentDateTime()));
        player->SetLanguage(QStringLiteral("CZ"));
        player->SetMajorVer(BRICKWALL_VERSION_MAJOR);
        player->SetMinorVer(BRICKWALL_VERSION_MINOR);
        if (const auto added = queue.Add({player, QStringLiteral("CZ"), false, {}}); !added) {
            std::printf("failed %d %s\n", i, qPrintable(added.error()));
            return 1;
        }
        std::printf("added %d\n", i);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("send"))
        return Send(args[2], args[3]);
    if (args.size() == 5 && args[1] == QLatin1String("add"))
        return Add(args[2], args[3].toInt(), args[4]);
    std::fprintf(stderr, "usage: sendqueue_child send DATA_DIR SERVER | add DATA_DIR COUNT TAG\n");
    return 2;
}
