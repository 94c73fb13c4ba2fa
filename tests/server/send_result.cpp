// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Sends one result to a results server through the game's own sending code, as the game does
// at the end of a game, for the packaging check (tools/ci):
//   send_result SERVER NAME SURNAME SCHOOL     SERVER as http://host:port
// Exits 0 when the server took the result.
#include "brickwallversion.h"
#include "online/sendresult.h"
#include "results/player.h"
#include "results/resultdates.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: send_result SERVER NAME SURNAME SCHOOL\n");
        return 2;
    }
    Player player;
    player.SetName(arguments[2]);
    player.SetSurname(arguments[3]);
    player.SetSchool(arguments[4]);
    player.SetBornYear(2013);
    player.SetScore(777);
    player.SetDifficulty(12);
    // A game that ended a minute ago, in whole seconds as the game keeps them.
    player.SetGameDate(Files::OleDate(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 60)));
    player.SetMajorVer(BRICKWALL_VERSION_MAJOR);
    player.SetMinorVer(BRICKWALL_VERSION_MINOR);

    ResultSending::SendSettings settings;
    settings.server = arguments[1];
    settings.languageCode = QStringLiteral("CZ");
    settings.limits = ResultSending::SendLimits{10000, 10000, 10000};
    QString tail;
    const ResultSending::SendOutcome outcome = ResultSending::SendResult(player, tail, settings);
    if (outcome.code != ResultSending::SendOk) {
        std::fprintf(stderr, "send_result: not sent: %s\n", qPrintable(outcome.ErrorDetail));
        return 1;
    }
    if (!tail.isEmpty()) {
        std::fprintf(stderr, "send_result: the server asks for version %s\n", qPrintable(tail));
        return 1;
    }
    return 0;
}
