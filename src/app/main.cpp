// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QIcon>
#include <QLocale>
#include <cstdio>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/datadirectory.h"
#include "app/mainform.h"
#include "app/splashform.h"
#include "app/startinglanguage.h"
#include "app/stateprobe.h"
#include "brickwallversion.h"
#include "field/bitmaps.h"
#include "field/highcontrast.h"
#include "storage/settings.h"

namespace {

// glibc raises its threshold for serving a block by mmap to the largest block freed, and the
// start reads files into a buffer of the most they may hold; a fixed threshold keeps the
// pictures decoded once and converted at start in blocks of their own, given back when freed,
// instead of in the heap, where they would stay resident.
void KeepLargeBlocksOutOfTheHeap()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

struct Options {
    QString dataDir;
    std::optional<uint64_t> seed;
    QString stateFile;
};

// Reads the command line before any window system is touched, so that --version and --help
// work without a display.
std::optional<Options> ParseCommandLine(int argc, char* argv[], int& exitCode)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A typing game: clear the wall of bricks by typing their characters."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption dataDirOption(QStringLiteral("data-dir"),
                                           QStringLiteral("Keep the data files in <dir>."), QStringLiteral("dir"));
    parser.addOption(dataDirOption);
    // A fixed seed replays the same walls; for checking the game by hand.
    QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the random bricks."), QStringLiteral("n"));
    seedOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(seedOption);
    // Keeps a file up to date with what the windows show, for the keyboard tests.
    QCommandLineOption stateFileOption(QStringLiteral("state-file"), QStringLiteral("Write the shown state to <file>."),
                                       QStringLiteral("file"));
    stateFileOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(stateFileOption);

    exitCode = 0;
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        exitCode = 1;
        return std::nullopt;
    }
    if (parser.isSet(versionOption)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return std::nullopt;
    }
    if (parser.isSet(helpOption)) {
        std::printf("%s", qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("brickwall"))));
        return std::nullopt;
    }

    Options options;
    options.dataDir = parser.value(dataDirOption);
    bool seedGiven = false;
    const uint64_t seed = parser.value(seedOption).toULongLong(&seedGiven);
    if (seedGiven)
        options.seed = seed;
    options.stateFile = parser.value(stateFileOption);
    return options;
}

} // namespace

int main(int argc, char* argv[])
{
    KeepLargeBlocksOutOfTheHeap();
    QCoreApplication::setApplicationName(QStringLiteral("brickwall"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(BRICKWALL_VERSION_MAJOR).arg(BRICKWALL_VERSION_MINOR));
    int exitCode = 0;
    const std::optional<Options> options = ParseCommandLine(argc, argv, exitCode);
    if (!options)
        return exitCode;

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("example.brickwall.Brickwall"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("example.brickwall.Brickwall")));
    if (app.devicePixelRatio() > 1.0)
        RegisterHiDpiPictures();
    const QString dataDir = ResolveDataDirectory(options->dataDir);
    Settings::EnsureSettingsFile(dataDir, QLocale::system().name());
    const Settings::Snapshot settings = Settings::Snapshot::Load(dataDir);
    HighContrast::SetOn(settings.HighContrast() || HighContrast::DesktopAsks());
    const uint64_t seed = options->seed.value_or(static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch()));

    StateProbe* probe = options->stateFile.isEmpty() ? nullptr : new StateProbe(options->stateFile, &app);
    std::unique_ptr<MainForm> window;
    auto* splash = new SplashForm(StartingLanguage(settings), [&] {
        window = std::make_unique<MainForm>(dataDir, seed);
        if (probe)
            probe->SetMainForm(window.get());
        window->show();
        // With no game set up the start button greets the player with the new-game window.
        window->StartGame();
    });
    splash->show();
    return app.exec();
}
