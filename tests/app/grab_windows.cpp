// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws every window of the game with sample data, in the designed colours and in high
// contrast, into PNG files for looking at them side by side. Not a test: nothing is checked.
//
//   QT_QPA_PLATFORM=offscreen grab_windows OUTDIR [LANGUAGE]
//
// Writes OUTDIR/<window>-designed.png and OUTDIR/<window>-high-contrast.png, the window's
// client area; the first text box of each window has the keyboard focus.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

#include "app/mainform.h"
#include "brickwallversion.h"
#include "field/highcontrast.h"
#include "lang/aboutform.h"
#include "lang/languageform.h"
#include "lang/translations.h"
#include "online/connection.h"
#include "online/gamefinishform.h"
#include "online/topresults.h"
#include "storage/files.h"
#include "storage/newgameform.h"
#include "storage/settings.h"

namespace {

// Builds a finished game's result for the windows to show. Each player shares the same surname,
// school, birth year 2014 and difficulty 15. Only the first name, score, age of the game and
// language differ.
std::shared_ptr<Player> Sample(const QString& name, int16_t score, int daysAgo, int lan)
{
    auto p = std::make_shared<Player>();
    p->SetName(name);
    p->SetSurname(QStringLiteral("Dvořáková"));
    p->SetSchool(QStringLiteral("ZŠ Komenského"));
    p->SetBornYear(2014);
    p->SetScore(score);
    p->SetDifficulty(15);
    // The date is counted back from the moment of the run, so the samples keep the same spread of
    // ages whenever the program runs: 0, 15, 30 … days ago.
    p->SetGameDate(Files::OleDate(QDateTime::currentDateTime().addDays(-daysAgo)));
    p->SetLanguage(Translations::LanguageCode(lan));
    p->SetMajorVer(BRICKWALL_VERSION_MAJOR);
    p->SetMinorVer(BRICKWALL_VERSION_MINOR);
    return p;
}

// Shows the window, lets it settle, focuses its first text box and saves its client area as a PNG.
// It prints the path so the caller can see which files were written.
void Save(QWidget* window, const QString& path)
{
    window->show();
    // Several rounds of the event loop give the show, layout and paint events posted by show() a
    // chance to run before anything is grabbed.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // findChild gives the first QLineEdit found, or null in a window without one. A disabled box
    // is left without focus.
    if (auto* edit = window->findChild<QLineEdit*>(); edit && edit->isEnabled())
        edit->setFocus();
    // One more round so the focus change is painted into the grab.
    QApplication::processEvents();
    window->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Without OUTDIR the program stops with exit code 2 before anything is drawn.
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: grab_windows OUTDIR [LANGUAGE]\n");
        return 2;
    }
    const QString out = args.at(1);
    // LANGUAGE defaults to 4. toInt() gives 0 for text that is not a number, so such an argument
    // draws language 0.
    const int lan = args.value(2, QStringLiteral("4")).toInt();
    QDir().mkpath(out);
    // All data goes into a temporary folder that is removed when main returns, so no real settings
    // or results are touched.
    QTemporaryDir data;
    Settings::EnsureSettingsFile(data.path(), QStringLiteral("en_GB"));
    Files::ResultList results;
    const char* names[] = {"Jana", "Petr", "Eliška", "Ondřej", "Zuzana", "Matěj"};
    // Six results with scores 3200, 2989, 2778, 2567, 2356 and 2145, played 0, 15, 30, 45, 60 and
    // 75 days ago, all in the chosen language.
    for (int i = 0; i < 6; ++i)
        results.push_back(Sample(QString::fromUtf8(names[i]), int16_t(3200 - 211 * i), i * 15, lan));
    // Written to the data folder so the main window and the top-20 list read them as stored
    // results.
    Files::SaveResults(data.path(), results, {});
    OnlineContext context;
    context.lan = lan;
    context.dataDir = data.path();
    // Messages are swallowed so no message box stops the run.
    context.message = [](QWidget*, const QString&, const QString&) {};

    // The first pass draws the designed colours and the second high contrast. The switch is set
    // before any window of the pass is built.
    for (const bool on : {false, true}) {
        HighContrast::SetOn(on);
        const QString suffix = on ? QStringLiteral("-high-contrast.png") : QStringLiteral("-designed.png");
        MainForm main(data.path(), 7);
        main.SetLan(static_cast<int16_t>(lan));
        Save(&main, out + QStringLiteral("/main") + suffix);
        // Every dialog is a child of the pass's main window and is built anew in each pass.
        const std::pair<const char*, QWidget*> windows[] = {
            {"new-game", new NewGameForm({lan, Sample(QStringLiteral("Jana"), 0, 0, lan), false, {}}, &main, {},
                             [](const QString&, const QString&) {})},
            {"end-of-game", new GameFinishForm(Sample(QStringLiteral("Jana"), 2384, 0, lan), context, &main)},
            {"top-20", new TopResults(context, &main)},
            {"connection", new Connection(context, &main)},
            {"language", new LanguageForm(lan, &main)},
            {"about", new AboutForm(lan, &main)},
        };
        for (const auto& [name, window] : windows) {
            // The top-20 list is filled only by LoadList, so it is called before the grab.
            if (auto* list = qobject_cast<TopResults*>(window))
                list->LoadList();
            Save(window, out + u'/' + QLatin1String(name) + suffix);
            // Each dialog is deleted after its grab, so only one dialog is open beside the main
            // window at a time.
            delete window;
        }
    }
    return 0;
}
