// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Sending results: coding a full record, and a whole send to a results server on this machine
// (connection, request, answer), the server being brickwall-server when the build has it
// (BRICKWALL_SERVER_BIN), otherwise the tests' Python peer that answers 200.
#include <QCoreApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>

#include "brickwallversion.h"
#include "lang/translations.h"
#include "online/sendresult.h"
#include "peers.h"
#include "results/player.h"
#include "results/resultcoding.h"
#include "storage/files.h"

namespace {

// Long texts with national letters, each within the 50 characters the results server takes.
Player FullRecord()
{
    Player p;
    p.SetName(QStringLiteral("Žofie Łucja Ďáblíková-Größe"));
    p.SetSurname(QStringLiteral("Nováková-Ľubovnianska Śmiałek"));
    p.SetSchool(QStringLiteral("ZŠ a MŠ T. G. Masaryka, Komenského 1234, Hradiště"));
    p.SetBornYear(2014);
    p.SetScore(-12345);
    p.SetDifficulty(60);
    p.SetGameDate(Files::OleDate(QDateTime(QDate(2026, 12, 4), QTime(20, 15, 33))));
    p.SetMajorVer(BRICKWALL_VERSION_MAJOR);
    p.SetMinorVer(BRICKWALL_VERSION_MINOR);
    return p;
}

void BM_EncodeResult(benchmark::State& state)
{
    const Player p = FullRecord();
    for (auto _ : state) {
        QString result = ResultCoding::EncodeResult(ResultCoding::ResultFields(p, Translations::VersionText()));
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_EncodeResult);

void BM_SendToLocalServer(benchmark::State& state)
{
#ifdef BRICKWALL_SERVER_BIN
    ProjectServer server({QStringLiteral("--rate-limit"), QStringLiteral("0")});
    if (!server.Started()) {
        state.SkipWithError("brickwall-server did not start");
        return;
    }
    const QString address = server.BaseUrl();
    state.SetLabel("brickwall-server");
#else
    PeerServer server(QStringLiteral("ok"));
    if (!server.Started()) {
        state.SkipWithError("the Python peer server did not start");
        return;
    }
    const QString address = server.BaseUrl();
    state.SetLabel("Python peer server");
#endif
    Player p = FullRecord();
    p.SetScore(100);
    ResultSending::SendSettings settings;
    settings.server = address;
    settings.languageCode = QStringLiteral("CZ");
    int16_t score = 100;
    for (auto _ : state) {
        p.SetScore(++score); // a new result each time, not a resend
        QString tail;
        const auto outcome = ResultSending::SendResult(p, tail, settings);
        if (outcome.code != ResultSending::SendOk) {
            state.SkipWithError(outcome.ErrorDetail.toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_SendToLocalServer)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
