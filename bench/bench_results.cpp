// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "results/player.h"
#include "storage/files.h"

namespace {

std::shared_ptr<Player> Result(const QString& name, int16_t score, const QString& language)
{
    auto p = std::make_shared<Player>();
    p->SetName(name);
    p->SetSurname(QStringLiteral("Šťastná-Żółkiewska"));
    p->SetSchool(QStringLiteral("ZŠ a MŠ Příbram, Jiráskovy sady 273"));
    p->SetBornYear(2014);
    p->SetScore(score);
    p->SetDifficulty(25);
    p->SetGameDate(Files::OleDate(QDateTime::currentDateTime()));
    p->SetLanguage(language);
    p->SetMajorVer(1);
    p->SetMinorVer(6);
    return p;
}

// A full results file: twenty records of each of the five languages.
void PutFullFile(const QString& dataDir)
{
    Files::ResultList current;
    Files::ResultList others;
    for (const QString& language : Files::LanguageCodes()) {
        for (int i = 0; i < Files::MaxPerLanguage; ++i) {
            auto p = Result(QStringLiteral("Hráč %1%2").arg(language).arg(i), static_cast<int16_t>(2000 - 10 * i), language);
            (language == QLatin1String("CZ") ? current : others).push_back(std::move(p));
        }
    }
    Files::SaveResults(dataDir, current, others);
}

// The end of a game: read the full file, merge a result that gets in, write it all anew
// (aside, synced and renamed) under the results lock. The file stays at 100 records.
void BM_AddResultFullFile(benchmark::State& state)
{
    QTemporaryDir root;
    const QString dataDir = root.filePath(QStringLiteral("Data"));
    PutFullFile(dataDir);
    int i = 0;
    for (auto _ : state) {
        const auto p = Result(QStringLiteral("Nový %1").arg(i), static_cast<int16_t>(2100 + i % 20000), QStringLiteral("CZ"));
        ++i;
        if (Files::AddResult(dataDir, p) != Files::Status::Ok)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_AddResultFullFile)->Unit(benchmark::kMillisecond);

// The top-20 window's load of the same file.
void BM_LoadCurrentLanguageFullFile(benchmark::State& state)
{
    QTemporaryDir root;
    const QString dataDir = root.filePath(QStringLiteral("Data"));
    PutFullFile(dataDir);
    for (auto _ : state)
        benchmark::DoNotOptimize(Files::LoadCurrentLanguageResults(dataDir, QStringLiteral("CZ")));
}
BENCHMARK(BM_LoadCurrentLanguageFullFile)->Unit(benchmark::kMicrosecond);

// Writes a results file of `lines` copies of `line` and reads it as the top-20 window does.
void LoadCrafted(benchmark::State& state, const QByteArray& line, int lines)
{
    QTemporaryDir root;
    const QString dataDir = root.filePath(QStringLiteral("Data"));
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += line + "\r\n";
    QDir().mkpath(dataDir);
    QFile file(QDir(dataDir).filePath(QLatin1String(Files::ResultsFileName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        state.SkipWithError("cannot write the file");
    file.close();
    state.counters["bytes"] = static_cast<double>(bytes.size());
    for (auto _ : state) {
        if (Files::LoadCurrentLanguageResults(dataDir, QStringLiteral("CZ")).status != Files::Status::Ok)
            state.SkipWithError("the file was not read");
    }
}

// A crafted file of about 100 KB: a hundred lines, each with twelve runs of asterisks (every
// run a line feed or three asterisks) among bytes that read as no record.
void BM_LoadCraftedFile(benchmark::State& state)
{
    QByteArray line;
    for (int run = 0; run < 12; ++run)
        line += "***" + QByteArray(80, 'a');
    LoadCrafted(state, line, 100);
}
BENCHMARK(BM_LoadCraftedFile)->Unit(benchmark::kMillisecond);

// The longest file that is still read, of the longest lines, all asterisks.
void BM_LoadLargestCraftedFile(benchmark::State& state)
{
    const QByteArray line(Files::MaxLineBytes, '*');
    LoadCrafted(state, line, static_cast<int>(Files::MaxFileBytes / (line.size() + 2)));
}
BENCHMARK(BM_LoadLargestCraftedFile)->Unit(benchmark::kMillisecond);

} // namespace
