#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>

#include "app/datadirectory.h"
#include "app/mainform.h"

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
    bool seedGiven = false;
    const uint64_t seed = parser.value(seedOption).toULongLong(&seedGiven);
    MainForm window(dataDir, seedGiven ? seed : static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch()));
    window.show();
    return app.exec();
}
