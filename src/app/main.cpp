#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QLocale>
#include <memory>

#include "app/datadirectory.h"
#include "app/mainform.h"
#include "app/splashform.h"
#include "storage/settings.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brickwall"));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(BRICKWALL_VERSION_MAJOR).arg(BRICKWALL_VERSION_MINOR));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A typing game: clear the wall of bricks by typing their characters."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDirOption(QStringLiteral("data-dir"),
                                           QStringLiteral("Keep the data files in <dir>."), QStringLiteral("dir"));
    parser.addOption(dataDirOption);
    // A fixed seed replays the same walls; for checking the game by hand.
    QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the random bricks."), QStringLiteral("n"));
    seedOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(seedOption);
    parser.process(app);

    const QString dataDir = ResolveDataDirectory(parser.value(dataDirOption));
    Settings::EnsureSettingsFile(dataDir, QLocale::system().name());
    bool seedGiven = false;
    const uint64_t givenSeed = parser.value(seedOption).toULongLong(&seedGiven);
    const uint64_t seed = seedGiven ? givenSeed : static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch());

    std::unique_ptr<MainForm> window;
    auto* splash = new SplashForm(Settings::ReadDefaultLanguage(dataDir), [&] {
        window = std::make_unique<MainForm>(dataDir, seed);
        window->show();
        // With no game set up the start button greets the player with the new-game window.
        window->pbStart_Click();
    });
    splash->show();
    return app.exec();
}
