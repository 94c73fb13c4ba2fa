// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Helper process of the results-file tests.
//
//   results_writer add DATA_DIR LANGUAGE COUNT TAG
//       Adds COUNT results of LANGUAGE, scores 0, 1, 2, ... of the players TAG0, TAG1, ...
//       Before each one it checks that its previous result is still the best of its
//       language: only this process writes that language, so a missing one was lost by
//       another writer. Prints "lost N"; exits 1 when N > 0.
//
//   results_writer list DATA_DIR LANGUAGE
//       Prints the names of the current top list of LANGUAGE, one a line, best first.
//
//   results_writer hold DATA_DIR [SECONDS]
//       Takes the results lock of the data folder's results folder, prints "locked" and keeps it
//       for SECONDS (a minute when not given). A lock file it makes is 0644: another user of
//       the group may open it for reading only, as where the folder does not pass its group
//       on; the hardest lock the game leaves for another user to take over.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QThread>

#include <cstdio>
#include <memory>

#include "results/player.h"
#include "storage/files.h"
#include "storage/resultslock.h"

namespace {

int Add(const QString& dataDir, const QString& language, int count, const QString& tag)
{
    int lost = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            const auto loaded = Files::LoadCurrentLanguageResults(dataDir, language);
            if (loaded.list.empty() || loaded.list.front()->Name() != tag + QString::number(i - 1))
                ++lost;
        }
        auto player = std::make_shared<Player>();
        player->SetName(tag + QString::number(i));
        player->SetSurname(QStringLiteral("Souběžný"));
        player->SetSchool(QStringLiteral("ZŠ Dvě okna"));
        player->SetBornYear(2014);
        player->SetScore(static_cast<int16_t>(i));
        player->SetDifficulty(10);
        player->SetGameDate(Files::OleDate(QDateTime::currentDateTime()));
        player->SetLanguage(language);
        player->SetMajorVer(1);
        player->SetMinorVer(6);
        if (Files::AddResult(dataDir, player) != Files::Status::Ok) {
            std::printf("save failed at %d\n", i);
            return 2;
        }
    }
    std::printf("lost %d\n", lost);
    return lost > 0 ? 1 : 0;
}

int List(const QString& dataDir, const QString& language)
{
    const Files::LoadResult loaded = Files::LoadCurrentLanguageResults(dataDir, language);
    if (loaded.status != Files::Status::Ok)
        return 2;
    for (const auto& player : loaded.list)
        std::printf("%s %d\n", qPrintable(player->Name()), int(player->Score()));
    return 0;
}

int Hold(const QString& dataDir, int seconds)
{
    QDir().mkpath(dataDir);
    ResultsLock lock(QDir(Files::ResultsFolder(dataDir)).filePath(QLatin1String(Files::LockFileName)), 0644);
    if (lock.Lock(5000) != ResultsLock::Outcome::Locked)
        return 3;
    std::puts("locked");
    std::fflush(stdout);
    QThread::sleep(seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args[1] == QLatin1String("add"))
        return Add(args[2], args[3], args[4].toInt(), args[5]);
    if (args.size() == 4 && args[1] == QLatin1String("list"))
        return List(args[2], args[3]);
    if ((args.size() == 3 || args.size() == 4) && args[1] == QLatin1String("hold"))
        return Hold(args[2], args.size() == 4 ? args[3].toInt() : 60);
    std::fputs("usage: results_writer add DATA_DIR LANGUAGE COUNT TAG | list DATA_DIR LANGUAGE | hold DATA_DIR [SECONDS]\n",
        stderr);
    return 4;
}
