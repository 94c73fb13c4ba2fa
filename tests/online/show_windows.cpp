// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Shows one results window with sample data, for looking at it under a real X server
// (screenshots of each language). Not a test: nothing is checked.
//
//   show_windows finish|topten|connection|busy LANGUAGE DATA_DIR
//
// "busy" sends a result to the server that DATA_DIR's Game.ini names and shows the busy window
// while it waits.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "brickwallversion.h"
#include "lang/translations.h"
#include "online/connection.h"
#include "online/gamefinishform.h"
#include "online/topresults.h"
#include "results/player.h"
#include "storage/files.h"

namespace {

std::shared_ptr<Player> Sample(const QString& name, const QString& surname, int16_t score, int16_t difficulty, int daysAgo)
{
    auto p = std::make_shared<Player>();
    p->SetName(name);
    p->SetSurname(surname);
    p->SetSchool(QStringLiteral("ZŠ Komenského"));
    p->SetBornYear(2014);
    p->SetScore(score);
    p->SetDifficulty(difficulty);
    p->SetGameDate(Files::OleDate(QDateTime::currentDateTime().addDays(-daysAgo)));
    p->SetLanguage(QStringLiteral("CZ"));
    p->SetMajorVer(BRICKWALL_VERSION_MAJOR);
    p->SetMinorVer(BRICKWALL_VERSION_MINOR);
    return p;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: show_windows finish|topten|connection|busy LANGUAGE DATA_DIR\n");
        return 2;
    }
    OnlineContext context;
    context.lan = args.at(2).toInt();
    context.dataDir = args.at(3);
    const QString which = args.at(1);
    QWidget* window = nullptr;
    if (which == QLatin1String("finish") || which == QLatin1String("busy")) {
        auto* form = new GameFinishForm(Sample(QStringLiteral("Jana"), QStringLiteral("Nováková"), 2384, 15, 0),
            context, nullptr);
        if (which == QLatin1String("busy"))
            QTimer::singleShot(500, form, &GameFinishForm::SendResult);
        window = form;
    } else if (which == QLatin1String("topten")) {
        // Sample results of this language, some a month or two old, where there are none yet.
        if (!QFile::exists(Files::ResultsFolder(context.dataDir) + QStringLiteral("/") + QLatin1String(Files::ResultsFileName))) {
            const QStringList names{"Jana", "Petr", "Łucja", "Ondřej", "Zuzana", "Matěj", "Eliška", "Jakub",
                "Tereza", "Šimon", "Anna", "Vojtěch"};
            Files::ResultList results;
            for (int i = 0; i < names.size(); ++i) {
                results.push_back(Sample(names.at(i), QStringLiteral("Dvořák"), int16_t(3200 - 211 * i),
                    int16_t(5 + 4 * i), i * 8));
                results.back()->SetLanguage(Translations::LanguageCode(context.lan));
            }
            Files::SaveResults(context.dataDir, results, {});
        }
        window = new TopResults(context, nullptr);
    } else {
        window = new Connection(context, nullptr);
    }
    window->move(40, 40);
    window->show();
    return app.exec();
}
