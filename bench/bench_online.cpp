// Sending results: coding a full record, and a whole send to a results server on this machine
// (connection, request, answer), the server being brickwall-server when the build has it
// (BRICKWALL_SERVER_BIN), otherwise a minimal in-process HTTP server that answers 200.
#include <QCoreApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <thread>


#include "lang/translations.h"
#include "peers.h"
#include "online/resultcoding.h"
#include "online/sendresult.h"
#include "storage/files.h"
#include "storage/player.h"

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
    httplib::Server server;
    server.Post("/RegisterResult.aspx", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(server.bind_to_any_port("127.0.0.1"));
    std::thread serving([&server] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.SetLabel("in-process HTTP server");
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
#ifndef BRICKWALL_SERVER_BIN
    server.stop();
    serving.join();
#endif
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
