// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainform.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

#include "app/playfield.h"
#include "app/soundplayer.h"
#include "app/startinglanguage.h"
#include "field/bitmaps.h"
#include "field/digitclock.h"
#include "field/displayaccessible.h"
#include "field/linewidget.h"
#include "field/picturebutton.h"
#include "field/score.h"
#include "lang/standardbuttons.h"
#include "lang/translations.h"
#include "online/autosender.h"
#include "storage/settings.h"

namespace {

// The play field's fixed size in twips, turned into pixels by Twips.
constexpr int kClientWidth = 11880;
constexpr int kClientHeight = 7845;
// Picture ids of the gramophone with the sound on and off.
constexpr int kGramophoneOn = 54;
constexpr int kGramophoneOff = 55;
// Letters, digits and the usual marks are bricks; a function key switches the sound in a game.
const QKeySequence kSoundKey(Qt::Key_F2);

// The pictures of language L are numbered from 10000 + 40 L.
int LanguagePicture(int lan, int offset)
{
    // For example, language 2 with offset 3, its logo, is picture 10083.
    return 10000 + 40 * lan + offset;
}

QRect TwipRect(int left, int top, int width, int height)
{
    // All four values are in twips.
    return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

QLabel* PictureLabel(QWidget* parent, const char* name, QRect geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    // Mouse clicks pass through the picture to the play field below it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QCursor HandCursor()
{
    // The fingertip of the pointer picture is its hot spot.
    return QCursor(QPixmap(QStringLiteral(":/cursors/1.png")), 10, 1);
}

bool AskYesNo(QWidget* parent, const QString& title, const QString& text)
{
    // No is the default, so Enter alone declines.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

// The engine's time source reads clock_, which is started first. Then the window must be built
// before GameReactions, because GameReactions copies displays_ by value and needs every pointer
// already filled. ConnectHelpers needs both helpers, and LoadWindow comes last.
MainForm::MainForm(const QString& dataDir, uint64_t seed, QWidget* parent)
    : QMainWindow(parent)
    , dataDir_(dataDir)
    , engine_([this] { return clock_.elapsed(); }, seed)
    , ask_([this](const QString& title, const QString& text) { return AskYesNo(this, title, text); })
{
    clock_.start();
    BuildWindow();
    reactions_ = new GameReactions(engine_, displays_, dataDir_, this);
    windows_ = new ChildWindows(engine_, dataDir_, this);
    ConnectHelpers();
    const Settings::Snapshot settings = Settings::Snapshot::Load(dataDir_);
    LoadWindow(settings);
    // Games that could not be sent before go now.
    reactions_->Sender()->SendWaiting(settings);
}

MainForm::~MainForm()
{
    // The listener is cleared first, so no engine report reaches the reactions while the window is
    // torn down.
    engine_.SetListener(nullptr);
    // The secondary windows go first, while this window can still hear of it.
    windows_->DeleteAll();
}

// ---- building the window ----

void MainForm::BuildWindow()
{
    InstallDisplayAccessibility();
    // Closing only hides the window; it is owned by the unique_ptr in main.
    setAttribute(Qt::WA_DeleteOnClose, false);
    displays_.field = new PlayField(this);
    displays_.field->setFixedSize(Twips(kClientWidth), Twips(kClientHeight));
    setCentralWidget(displays_.field);
    // Text typed on the field goes to TypeText, which filters it before the engine sees it.
    connect(displays_.field, &PlayField::TextTyped, this, &MainForm::TypeText);
    BuildWall();
    BuildPanel();
    BuildMenus();
}

void MainForm::BuildWall()
{
    for (int i = 0; i < GameEngine::LineCount; ++i) {
        auto* line = new LineWidget(engine_.Lines(i), displays_.field);
        line->move(Twips(i % 2 == 0 ? 4192 : 3848), Twips(390 + 435 * i));
        displays_.lines[static_cast<size_t>(i)] = line;
    }
    // The arrows' size is given in pixels, not twips. They stay hidden until PlaceArrow shows
    // them.
    displays_.direction1 = PictureLabel(displays_.field, "Direction1", {0, 0, 23, 19});
    displays_.direction2 = PictureLabel(displays_.field, "Direction2", {0, 0, 23, 19});
    displays_.direction1->hide();
    displays_.direction2->hide();
}

void MainForm::BuildPanel()
{
    BuildClocksAndScore();
    BuildButtons();
}

void MainForm::BuildClocksAndScore()
{
    PlayField* field = displays_.field;
    pbLogo_ = PictureLabel(field, "pbLogo", TwipRect(0, 0, 3345, 1350));
    pbRoundTime_ = PictureLabel(field, "pbRoundTime", TwipRect(750, 1470, 1950, 180));
    displays_.roundClock = new DigitClock(field);
    displays_.roundClock->setObjectName(QStringLiteral("RoundWatches"));
    displays_.roundClock->move(Twips(1185), Twips(1665));
    pbActuallScore_ = PictureLabel(field, "pbActuallScore", TwipRect(750, 2250, 1950, 180));
    displays_.score = new Score(field);
    displays_.score->setObjectName(QStringLiteral("GameScore"));
    displays_.score->move(Twips(1020), Twips(2475));
    pbOverallTime_ = PictureLabel(field, "pbOverallTime", TwipRect(750, 3150, 1950, 180));
    displays_.gameClock = new DigitClock(field);
    displays_.gameClock->setObjectName(QStringLiteral("MainWatches"));
    displays_.gameClock->move(Twips(1185), Twips(3345));
}

void MainForm::BuildButtons()
{
    PlayField* field = displays_.field;
    pbStart_ = new PictureButton(field);
    pbStart_->setObjectName(QStringLiteral("pbStart"));
    pbStart_->setGeometry(TwipRect(1185, 3885, 1050, 300));
    pbStart_->setToolTip(QStringLiteral("Start!"));
    connect(pbStart_, &PictureButton::clicked, this, &MainForm::StartGame);
    // Tab runs from the field to Start, then to the sound switch.
    setTabOrder(field, pbStart_);

    displays_.lights = PictureLabel(field, "pbLights", TwipRect(1530, 4395, 450, 1500));
    pbGramophon_ = PictureLabel(field, "pbGramophon", TwipRect(825, 5940, 510, 585));
    pbSound_ = new PictureButton(field);
    pbSound_->setObjectName(QStringLiteral("pbSound"));
    pbSound_->setGeometry(TwipRect(1365, 6120, 1350, 255));
    pbSound_->setCheckable(true);
    // The switch starts checked because sound starts on. ShowSoundSwitch keeps it in step with the
    // engine afterwards.
    pbSound_->setChecked(true);
    connect(pbSound_, &PictureButton::clicked, this, &MainForm::ToggleSound);
    setTabOrder(pbStart_, pbSound_);
}

void MainForm::BuildMenus()
{
    BuildGameMenu();
    BuildHelpMenu();
    // F10 opens the menu bar from the keyboard; letter mnemonics would take characters the
    // bricks carry.
    auto* openMenus = new QAction(this);
    openMenus->setShortcut(QKeySequence(Qt::Key_F10));
    // F10 opens the Game menu as the active menu.
    connect(openMenus, &QAction::triggered, this, [this] { menuBar()->setActiveAction(game_->menuAction()); });
    addAction(openMenus);
}

void MainForm::BuildGameMenu()
{
    game_ = menuBar()->addMenu(QString());
    game_->setObjectName(QStringLiteral("Game"));
    newGame_ = game_->addAction(QString(), this, &MainForm::StopAndOpenNewGameWindow);
    topChart_ = game_->addAction(QString(), this, &MainForm::OpenTopResultsWindow);
    language_ = game_->addAction(QString(), this, &MainForm::OpenLanguageWindow);
    connectionButton_ = game_->addAction(QString(), this, &MainForm::OpenConnectionWindow);
    sound_ = game_->addAction(QString(), this, &MainForm::ToggleSound);
    sound_->setCheckable(true);
    sound_->setChecked(true);
    sound_->setShortcut(kSoundKey);
    game_->addSeparator();
    endOfApp_ = game_->addAction(QString(), this, &MainForm::Quit);
    // Ctrl+Q goes through Quit, so a running game still asks first.
    endOfApp_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void MainForm::BuildHelpMenu()
{
    help_ = menuBar()->addMenu(QString());
    help_->setObjectName(QStringLiteral("Help"));
    about_ = help_->addAction(QString(), this, &MainForm::OpenAboutWindow);
    about_->setShortcut(QKeySequence(Qt::Key_F1));
}

void MainForm::ConnectHelpers()
{
    // The reactions report language switches and window requests. The child windows report start
    // requests and their own closing, which gives the focus back.
    connect(reactions_, &GameReactions::LanguageSwitched, this, &MainForm::ApplyLanguage);
    connect(reactions_, &GameReactions::NewGameWindowNeeded, windows_, &ChildWindows::OpenNewGameWindow);
    connect(reactions_, &GameReactions::EndOfGameWindowNeeded, windows_, &ChildWindows::OpenEndOfGameWindow);
    connect(windows_, &ChildWindows::StartRequested, this, &MainForm::StartGame);
    connect(windows_, &ChildWindows::FocusReturned, this, &MainForm::TakeBackFocus);
}

// The load sequence: Czech title, centred, state reset, starting language, pictures, texts.
void MainForm::LoadWindow(const Settings::Snapshot& settings)
{
    // A title for language 0 stands until SetText replaces it with the caption of the starting
    // language.
    setWindowTitle(Translations::GameTitle(0));
    CentreOnScreen();
    // The translator starts with no language. It gets the engine's language once SetLan has run.
    buttonWords_ = new StandardButtonTranslator(QString(), this);
    QCoreApplication::installTranslator(buttonWords_);
    // The listener is set before the reset, so the reset's reports already reach the displays.
    engine_.SetListener(reactions_);
    engine_.ResetGameState();
    engine_.SetLan(StartingLanguage(settings));
    buttonWords_->SetLanguage(engine_.Lan());
    LoadWindowPictures();
    SetText();
    // Only the play field sets the size: a tiling compositor floats a window of fixed size
    // instead of stretching it over the screen.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    displays_.field->setFocus();
}

void MainForm::LoadWindowPictures()
{
    displays_.gameClock->SetBackground(Bitmap(21));
    displays_.roundClock->SetBackground(Bitmap(22));
    displays_.gameClock->SetTime(0);
    displays_.roundClock->SetTime(0);
    // The lights show whatever picture the engine holds after the reset.
    displays_.lights->setPixmap(Bitmap(engine_.LightsPicture()));
    pbGramophon_->setPixmap(Bitmap(kGramophoneOn));
    pbStart_->SetPictures(Bitmap(QStringLiteral("start")), Bitmap(QStringLiteral("start-pressed")));
    pbStart_->setCursor(HandCursor());
    pbSound_->setCursor(HandCursor());
    displays_.field->SetBackground(BitmapImage(QStringLiteral("background.jpg")));
    SetLanguagePictures();
}

void MainForm::SetLanguagePictures()
{
    const int lan = engine_.Lan();
    pbLogo_->setPixmap(Bitmap(LanguagePicture(lan, 3)));
    pbRoundTime_->setPixmap(Bitmap(LanguagePicture(lan, 0)));
    pbOverallTime_->setPixmap(Bitmap(LanguagePicture(lan, 1)));
    pbActuallScore_->setPixmap(Bitmap(LanguagePicture(lan, 2)));
    // Offset 5 is the sound switch's picture with sound on, and 4 with sound off.
    pbSound_->SetPictures(Bitmap(LanguagePicture(lan, engine_.SoundOn() ? 5 : 4)));
}

void MainForm::ApplyLanguage()
{
    buttonWords_->SetLanguage(engine_.Lan());
    SetText();
    SetLanguagePictures();
}

void MainForm::SetText()
{
    // The menu texts are one string split at '|'. Entries 7 and 8 are not used here, and value()
    // gives an empty string for any missing entry.
    const QStringList texts = Translations::MainFormTexts(engine_.Lan()).split(u'|');
    const auto entry = [&texts](int i) { return texts.value(i); };
    game_->setTitle(entry(0));
    newGame_->setText(entry(1));
    topChart_->setText(entry(2));
    language_->setText(entry(3));
    endOfApp_->setText(entry(4));
    help_->setTitle(entry(5));
    about_->setText(entry(6));
    connectionButton_->setText(entry(9));
    setWindowTitle(Translations::MainFormCaption(engine_.Lan()));
    SetAccessibleTexts();
}

void MainForm::CentreOnScreen()
{
    adjustSize();
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        // The frame, title bar included, is centred in the screen's available area. adjustSize
        // runs first so the frame already has its final size.
        move(available.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

// ---- buttons, menus and keys ----

void MainForm::StartGame()
{
    engine_.StartGame();
    displays_.field->setFocus();
}

void MainForm::ToggleSound()
{
    // The off sound is played before sound is switched off, and the on sound after it is switched
    // on. Each plays while the engine's sound is still, or already, on.
    if (engine_.SoundOn()) {
        reactions_->Sounds()->Play(QStringLiteral("SoundOff.wav"));
        engine_.SetSoundOn(false);
    } else {
        engine_.SetSoundOn(true);
        reactions_->Sounds()->Play(QStringLiteral("SoundOn.wav"));
    }
    ShowSoundSwitch();
    // A key on the focused switch leaves the focus there; a click or the shortcut gives the
    // keys back to the game.
    if (!pbSound_->hasFocus())
        displays_.field->setFocus();
}

void MainForm::ShowSoundSwitch()
{
    SetLanguagePictures();
    // The gramophone, both switches and the language pictures all follow the engine's sound
    // setting.
    pbGramophon_->setPixmap(Bitmap(engine_.SoundOn() ? kGramophoneOn : kGramophoneOff));
    pbSound_->setChecked(engine_.SoundOn());
    sound_->setChecked(engine_.SoundOn());
}

void MainForm::StopAndOpenNewGameWindow()
{
    engine_.StopGame();
    windows_->OpenNewGameWindow();
}

bool MainForm::ConfirmEndOfRunningGame()
{
    // With no game running there is nothing to confirm.
    if (!engine_.GameActive())
        return true;
    if (engine_.ClocksSuspended())
        return false; // the question is already open
    // Nothing may move under the question, the start lights included.
    engine_.SuspendClocks();
    const int lan = engine_.Lan();
    if (ask_(Translations::GameTitle(lan), Translations::EndGameQuestion(lan)))
        return true;
    // When the player declines, the game goes on and gets the keys back.
    engine_.ResumeClocks();
    displays_.field->setFocus();
    return false;
}

void MainForm::Quit()
{
    if (!ConfirmEndOfRunningGame())
        return;
    // The flag stops closeEvent from asking a second time; closeEvent clears it again.
    closeConfirmed_ = true;
    close();
}

void MainForm::closeEvent(QCloseEvent* event)
{
    // A close from the window frame or the system asks here, unless Quit has already asked.
    if (!closeConfirmed_ && !ConfirmEndOfRunningGame()) {
        event->ignore();
        return;
    }
    // Clearing the flag makes the next close ask again.
    closeConfirmed_ = false;
    // The secondary windows close before the main window accepts its close.
    windows_->CloseAll();
    event->accept();
}

// A window of ours has closed: the main window comes to the front and the game has the keys.
void MainForm::TakeBackFocus()
{
    raise();
    activateWindow();
    displays_.field->setFocus();
}

void MainForm::TypeText(const QString& text)
{
    for (const QChar ch : text) {
        // Only printable characters and carriage return (13) reach the engine. Other control
        // characters, such as backspace or tab, are dropped.
        if (ch.isPrint() || ch == QChar(13))
            engine_.TypeCharacter(ch);
    }
}
