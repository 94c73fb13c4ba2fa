// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the desktop keyboard test needs from the game's core, as JSON on stdout:
//   e2e_helper keyset LAN DIFFICULTY   the character words of a language's key set
//   e2e_helper results DATADIR LANG    the stored results of a language, as the game reads them
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "app/keysets.h"
#include "storage/files.h"

namespace {

int PrintJson(const QJsonDocument& document)
{
    std::fputs(document.toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    return 0;
}

int KeySetWords(int lan, int difficulty)
{
    QJsonArray words;
    for (const QString& token : BuildKeySet(lan, difficulty))
        words.append(token.section(u'*', 1, 1));
    return PrintJson(QJsonDocument(words));
}

int Results(const QString& dataDir, const QString& language)
{
    const Files::LoadResult loaded = Files::LoadCurrentLanguageResults(dataDir, language);
    if (loaded.status == Files::Status::ReadFailed) {
        std::fprintf(stderr, "cannot read the results: %s\n", qPrintable(loaded.errorString));
        return 1;
    }
    QJsonArray results;
    for (const auto& player : loaded.list) {
        results.append(QJsonObject{
            {QStringLiteral("name"), player->Name()},
            {QStringLiteral("surname"), player->Surname()},
            {QStringLiteral("school"), player->School()},
            {QStringLiteral("bornYear"), player->BornYear()},
            {QStringLiteral("difficulty"), player->Difficulty()},
            {QStringLiteral("score"), player->Score()},
            {QStringLiteral("language"), player->Language()},
            {QStringLiteral("date"), Files::DateText(player->GameDate())},
        });
    }
    return PrintJson(QJsonDocument(results));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("keyset"))
        return KeySetWords(args[2].toInt(), args[3].toInt());
    if (args.size() == 4 && args[1] == QLatin1String("results"))
        return Results(args[2], args[3]);
    std::fprintf(stderr, "usage: e2e_helper keyset LAN DIFFICULTY | results DATADIR LANG\n");
    return 2;
}
