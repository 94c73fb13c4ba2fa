// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include "app/mainform.h"

namespace {

// A full repaint of the main window in the middle of a round: backdrop, sixteen brick lines,
// clocks, score, lights and arrows, drawn offscreen into a pixmap.
void BM_MainWindowRepaint(benchmark::State& state)
{
    QTemporaryDir data;
    MainForm window(data.path(), 3);
    auto player = std::make_shared<Player>();
    player->SetDifficulty(30);
    window.Engine().SetPlayerInfo(player);
    for (int i = 0; i < 4; ++i)
        window.Engine().AdvanceStartLights();
    window.show();
    QApplication::processEvents();

    for (auto _ : state) {
        const QPixmap frame = window.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}
BENCHMARK(BM_MainWindowRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
