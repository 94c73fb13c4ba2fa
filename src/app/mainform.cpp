// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainform.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "app/playfield.h"
#include "app/soundplayer.h"
#include "app/startinglanguage.h"
#include "field/bitmaps.h"
#include "field/displayaccessible.h"
#include "field/highcontrast.h"
#include "field/linewidget.h"
#include "field/picturebutton.h"
#include "field/score.h"
#include "field/digitclock.h"
#include "lang/aboutform.h"
#include "lang/accessibletexts.h"
#include "lang/languageform.h"
#include "lang/standardbuttons.h"
#include "lang/translations.h"
#include "online/autosender.h"
#include "online/connection.h"
#include "online/gamefinishform.h"
#include "online/topresults.h"
#include "storage/files.h"
#include "storage/newgameform.h"
#include "storage/resultsave.h"
#include "storage/settings.h"

namespace {

constexpr int kClientWidth = 11880;
constexpr int kClientHeight = 7845;
constexpr int kGramophoneOn = 54;
constexpr int kGramophoneOff = 55;
// Letters, digits and the usual marks are bricks; a function key switches the sound in a game.
const QKeySequence kSoundKey(Qt::Key_F2);

// The pictures of language L are numbered from 10000 + 40 L.
int LanguagePicture(int lan, int offset)
{
    return 10000 + 40 * lan + offset;
}

QRect TwipRect(int left, int top, int width, int height)
{
    return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

QLabel* PictureLabel(QWidget* parent, const char* name, QRect geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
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
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

MainForm::MainForm(const QString& dataDir, uint64_t seed, QWidget* parent)
    : QMainWindow(parent)
    , dataDir_(dataDir)
    , engine_([this] { return clock_.elapsed(); }, seed)
    , ask_([this](const QString& title, const QString& text) { return AskYesNo(this, title, text); })
{
    clock_.start();
    InstallDisplayAccessibility();
    setAttribute(Qt::WA_DeleteOnClose, false);
    field_ = new PlayField(this);
    field_->setFixedSize(Twips(kClientWidth), Twips(kClientHeight));
    setCentralWidget(field_);
    connect(field_, &PlayField::TextTyped, this, &MainForm::TypeText);

    BuildWall();
    BuildPanel();
    BuildMenus();

    timerStart_ = new QTimer(this);
    timerStart_->setInterval(GameEngine::StartInterval);
    timerMain_ = new QTimer(this);
    timerMain_->setInterval(GameEngine::MainInterval);
    timerMain_->setTimerType(Qt::PreciseTimer);
    timerRound_ = new QTimer(this);
    timerRound_->setInterval(GameEngine::RoundInterval);
    timerRound_->setTimerType(Qt::PreciseTimer);
    connect(timerStart_, &QTimer::timeout, this, [this] { engine_.AdvanceStartLights(); });
    connect(timerMain_, &QTimer::timeout, this, [this] { engine_.TickGameClock(); });
    connect(timerRound_, &QTimer::timeout, this, [this] { engine_.TickRoundClock(); });
    sounds_ = new SoundPlayer(dataDir_, nullptr, this);

    // The load sequence: Czech title, centred, state reset, starting language, pictures, texts.
    setWindowTitle(Translations::GameTitle(0));
    CentreOnScreen();
    buttonWords_ = new StandardButtonTranslator(QString(), this);
    QCoreApplication::installTranslator(buttonWords_);
    engine_.SetListener(this);
    engine_.ResetGameState();
    engine_.SetLan(StartingLanguage(dataDir_));
    buttonWords_->SetLanguage(engine_.Lan());
    LoadWindowPictures();
    SetText();
    // Only the play field sets the size: a tiling compositor floats a window of fixed size
    // instead of stretching it over the screen.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    field_->setFocus();
    // Games that could not be sent before go now.
    autoSender_ = new AutoSender(dataDir_, this);
    autoSender_->SendWaiting();
}

MainForm::~MainForm()
{
    engine_.SetListener(nullptr);
    // The secondary windows go first, while this window can still hear of it.
    for (QWidget* window : {newGameForm_.data(), languageForm_.data(), aboutForm_.data(), gameFinishForm_.data(),
             topResults_.data(), connection_.data()}) {
        if (window) {
            window->disconnect(this);
            delete window;
        }
    }
}

// ---- building the window ----

void MainForm::BuildWall()
{
    for (int i = 0; i < GameEngine::LineCount; ++i) {
        auto* line = new LineWidget(engine_.Lines(i), field_);
        line->move(Twips(i % 2 == 0 ? 4192 : 3848), Twips(390 + 435 * i));
        lines_[static_cast<size_t>(i)] = line;
    }
    direction1_ = PictureLabel(field_, "Direction1", {0, 0, 23, 19});
    direction2_ = PictureLabel(field_, "Direction2", {0, 0, 23, 19});
    direction1_->hide();
    direction2_->hide();
}

void MainForm::BuildPanel()
{
    pbLogo_ = PictureLabel(field_, "pbLogo", TwipRect(0, 0, 3345, 1350));
    pbRoundTime_ = PictureLabel(field_, "pbRoundTime", TwipRect(750, 1470, 1950, 180));
    roundWatches_ = new DigitClock(field_);
    roundWatches_->setObjectName(QStringLiteral("RoundWatches"));
    roundWatches_->move(Twips(1185), Twips(1665));
    pbActuallScore_ = PictureLabel(field_, "pbActuallScore", TwipRect(750, 2250, 1950, 180));
    gameScore_ = new Score(field_);
    gameScore_->setObjectName(QStringLiteral("GameScore"));
    gameScore_->move(Twips(1020), Twips(2475));
    pbOverallTime_ = PictureLabel(field_, "pbOverallTime", TwipRect(750, 3150, 1950, 180));
    mainWatches_ = new DigitClock(field_);
    mainWatches_->setObjectName(QStringLiteral("MainWatches"));
    mainWatches_->move(Twips(1185), Twips(3345));

    pbStart_ = new PictureButton(field_);
    pbStart_->setObjectName(QStringLiteral("pbStart"));
    pbStart_->setGeometry(TwipRect(1185, 3885, 1050, 300));
    pbStart_->setToolTip(QStringLiteral("Start!"));
    connect(pbStart_, &PictureButton::clicked, this, &MainForm::StartGame);
    setTabOrder(field_, pbStart_);

    pbLights_ = PictureLabel(field_, "pbLights", TwipRect(1530, 4395, 450, 1500));
    pbGramophon_ = PictureLabel(field_, "pbGramophon", TwipRect(825, 5940, 510, 585));
    pbSound_ = new PictureButton(field_);
    pbSound_->setObjectName(QStringLiteral("pbSound"));
    pbSound_->setGeometry(TwipRect(1365, 6120, 1350, 255));
    pbSound_->setCheckable(true);
    pbSound_->setChecked(true);
    connect(pbSound_, &PictureButton::clicked, this, &MainForm::ToggleSound);
    setTabOrder(pbStart_, pbSound_);
}

void MainForm::BuildMenus()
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
    endOfApp_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    help_ = menuBar()->addMenu(QString());
    help_->setObjectName(QStringLiteral("Help"));
    about_ = help_->addAction(QString(), this, &MainForm::OpenAboutWindow);
    about_->setShortcut(QKeySequence(Qt::Key_F1));

    // F10 opens the menu bar from the keyboard; letter mnemonics would take characters the
    // bricks carry.
    auto* openMenus = new QAction(this);
    openMenus->setShortcut(QKeySequence(Qt::Key_F10));
    connect(openMenus, &QAction::triggered, this, [this] { menuBar()->setActiveAction(game_->menuAction()); });
    addAction(openMenus);
}

void MainForm::LoadWindowPictures()
{
    mainWatches_->SetBackground(Bitmap(21));
    roundWatches_->SetBackground(Bitmap(22));
    mainWatches_->SetTime(0);
    roundWatches_->SetTime(0);
    pbLights_->setPixmap(Bitmap(engine_.LightsPicture()));
    pbGramophon_->setPixmap(Bitmap(kGramophoneOn));
    pbStart_->SetPictures(Bitmap(QStringLiteral("start")), Bitmap(QStringLiteral("start-pressed")));
    pbStart_->setCursor(HandCursor());
    pbSound_->setCursor(HandCursor());
    field_->SetBackground(BitmapImage(QStringLiteral("background.jpg")));
    SetLanguagePictures();
}

void MainForm::SetLanguagePictures()
{
    const int lan = engine_.Lan();
    pbLogo_->setPixmap(Bitmap(LanguagePicture(lan, 3)));
    pbRoundTime_->setPixmap(Bitmap(LanguagePicture(lan, 0)));
    pbOverallTime_->setPixmap(Bitmap(LanguagePicture(lan, 1)));
    pbActuallScore_->setPixmap(Bitmap(LanguagePicture(lan, 2)));
    pbSound_->SetPictures(Bitmap(LanguagePicture(lan, engine_.SoundOn() ? 5 : 4)));
}

void MainForm::SetText()
{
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
        move(available.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

// ---- buttons and menus ----

void MainForm::StartGame()
{
    engine_.StartGame();
    field_->setFocus();
}

void MainForm::ToggleSound()
{
    if (engine_.SoundOn()) {
        sounds_->Play(QStringLiteral("SoundOff.wav"));
        engine_.SetSoundOn(false);
        SetLanguagePictures();
        pbGramophon_->setPixmap(Bitmap(kGramophoneOff));
    } else {
        engine_.SetSoundOn(true);
        sounds_->Play(QStringLiteral("SoundOn.wav"));
        SetLanguagePictures();
        pbGramophon_->setPixmap(Bitmap(kGramophoneOn));
    }
    pbSound_->setChecked(engine_.SoundOn());
    sound_->setChecked(engine_.SoundOn());
    // A key on the focused switch leaves the focus there; a click or the shortcut gives the
    // keys back to the game.
    if (!pbSound_->hasFocus())
        field_->setFocus();
}

void MainForm::StopAndOpenNewGameWindow()
{
    engine_.StopGame();
    OpenNewGameWindow();
}

bool MainForm::ConfirmEndOfRunningGame()
{
    if (!engine_.GameActive())
        return true;
    if (engine_.ClocksSuspended())
        return false; // the question is already open
    // Nothing may move under the question, the start lights included.
    engine_.SuspendClocks();
    const int lan = engine_.Lan();
    if (ask_(Translations::GameTitle(lan), Translations::EndGameQuestion(lan)))
        return true;
    engine_.ResumeClocks();
    field_->setFocus();
    return false;
}

void MainForm::Quit()
{
    if (!ConfirmEndOfRunningGame())
        return;
    closeConfirmed_ = true;
    close();
}

void MainForm::closeEvent(QCloseEvent* event)
{
    if (!closeConfirmed_ && !ConfirmEndOfRunningGame()) {
        event->ignore();
        return;
    }
    closeConfirmed_ = false;
    for (QWidget* window : {newGameForm_.data(), languageForm_.data(), aboutForm_.data(), gameFinishForm_.data(),
             topResults_.data(), connection_.data()}) {
        if (window)
            window->close();
    }
    event->accept();
}

void MainForm::OpenLanguageWindow()
{
    if (!languageForm_) {
        auto* form = new LanguageForm(engine_.Lan(), this);
        connect(form, &LanguageForm::LanguageChosen, this, [this](int lan) { SetLan(static_cast<int16_t>(lan)); });
        connect(form, &QObject::destroyed, this, &MainForm::TakeBackFocus);
        languageForm_ = form;
    }
    languageForm_->show();
    languageForm_->raise();
    languageForm_->activateWindow();
}

void MainForm::OpenAboutWindow()
{
    if (!aboutForm_) {
        aboutForm_ = new AboutForm(engine_.Lan(), this);
        connect(aboutForm_, &QObject::destroyed, this, &MainForm::TakeBackFocus);
    }
    aboutForm_->show();
    aboutForm_->raise();
    aboutForm_->activateWindow();
}

// A window of ours has closed: the main window comes to the front and the game has the keys.
void MainForm::TakeBackFocus()
{
    raise();
    activateWindow();
    field_->setFocus();
}

// A window of ours has closed: the window that opened it comes to the front with the focus
// it had; the main window when that one is closing or gone.
void MainForm::ReturnFocusTo(const QPointer<QWidget>& opener)
{
    if (opener && opener != this && opener->isVisible()) {
        opener->raise();
        opener->activateWindow();
        return;
    }
    TakeBackFocus();
}

void MainForm::OpenTopResultsWindow()
{
    OpenTopResultsOver(this);
}

// The top-20 list: half the screen's width less 6247 twips from the left, 2300 twips down. A
// list already open only comes forward; it reloads on its own button. It stands over the window
// that opened it and gives the focus back to that one.
void MainForm::OpenTopResultsOver(QWidget* opener)
{
    if (!topResults_) {
        // A child of the opener, so that it is made transient for that window from the start
        // (a compositor reads the parent only when the window first maps); it goes with it.
        auto* form = new TopResults(MakeOnlineContext(), opener);
        connect(form, &TopResults::NewGameRequested, this, &MainForm::StartNewGameFromTopResults);
        connect(form, &QObject::destroyed, this, [this, back = QPointer<QWidget>(opener)] { ReturnFocusTo(back); });
        topResults_ = form;
    }
    if (const QScreen* screen = this->screen())
        topResults_->move(screen->geometry().left() + screen->geometry().width() / 2 - Twips(6247),
            screen->geometry().top() + Twips(2300));
    topResults_->show();
    topResults_->raise();
    topResults_->activateWindow();
}

void MainForm::OpenConnectionWindow()
{
    if (!connection_) {
        connection_ = new Connection(MakeOnlineContext(), this);
        connect(connection_, &QObject::destroyed, this, &MainForm::TakeBackFocus);
    }
    connection_->show();
    connection_->raise();
    connection_->activateWindow();
}

OnlineContext MainForm::MakeOnlineContext() const
{
    OnlineContext context = onlinePrompts_;
    context.dataDir = dataDir_;
    context.lan = engine_.Lan();
    return context;
}

// A player from the top-20 list: any game under way stops, and the registration window opens
// for that player.
void MainForm::StartNewGameFromTopResults(std::shared_ptr<Player> player)
{
    if (player)
        engine_.SetPlayerInfoFromTopResults(std::move(player));
    CloseResultsWindows();
    StartGame();
}

void MainForm::NewGameFromEndOfGameWindow()
{
    CloseResultsWindows();
    if (const auto player = engine_.GetPlayerInfo())
        player->SetScore(0);
    StartGame();
}

void MainForm::CloseResultsWindows()
{
    for (QWidget* window : {topResults_.data(), gameFinishForm_.data()}) {
        if (window)
            window->close();
    }
}

void MainForm::TypeText(const QString& text)
{
    for (const QChar ch : text) {
        if (ch.isPrint() || ch == QChar(13))
            engine_.TypeCharacter(ch);
    }
}

void MainForm::PlaceArrow(QLabel* arrow, const Arrow& state)
{
    if (state.Picture == 0) {
        arrow->hide();
        return;
    }
    arrow->setPixmap(Bitmap(state.Picture));
    arrow->move(Twips(state.Left), Twips(state.Top));
    arrow->show();
    arrow->raise();
}

void MainForm::OpenNewGameWindow()
{
    if (newGameForm_) {
        newGameForm_->raise();
        newGameForm_->activateWindow();
        return;
    }
    NewGameForm::Context context;
    context.lan = engine_.Lan();
    context.previousPlayer = engine_.GetPlayerInfo();
    context.lastGameWon = engine_.GameStatusIndicator();
    context.studentsFolder = Settings::ReadCourseStudentsFolder(dataDir_);
    auto* form = new NewGameForm(context, this, studentChooser_);
    connect(form, &NewGameForm::PlayerRegistered, this, [this](std::shared_ptr<Player> player) {
        engine_.SetPlayerInfo(std::move(player));
    });
    connect(form, &QObject::destroyed, this, &MainForm::TakeBackFocus);
    newGameForm_ = form;
    form->show();
}

void MainForm::OpenEndOfGameWindow(const std::shared_ptr<Player>& player)
{
    // The window of an earlier game goes without a word to this window: its closing must not
    // clear the end of the game that has just ended.
    if (gameFinishForm_)
        gameFinishForm_->disconnect(this);
    CloseResultsWindows();
    auto* form = new GameFinishForm(player, MakeOnlineContext(), this);
    connect(form, &GameFinishForm::TopChartRequested, this, [this, form] { OpenTopResultsOver(form); });
    connect(form, &GameFinishForm::NewGameRequested, this, &MainForm::NewGameFromEndOfGameWindow);
    // Closing the end-of-game window, in any way, also closes the top-20 list.
    connect(form, &QObject::destroyed, this, [this] {
        engine_.EndOfGameWindowClosed();
        if (topResults_)
            topResults_->close();
        TakeBackFocus();
    });
    gameFinishForm_ = form;
    form->show();
}

// ---- GameListener ----

void MainForm::TimersChanged()
{
    const auto follow = [](QTimer* timer, bool on) {
        if (on && !timer->isActive())
            timer->start();
        else if (!on && timer->isActive())
            timer->stop();
    };
    follow(timerStart_, engine_.TimerStartOn());
    follow(timerMain_, engine_.TimerMainOn());
    follow(timerRound_, engine_.TimerRoundOn());
    field_->SetHoldsFocus(engine_.GameActive());
}

void MainForm::ScoreShown(int16_t score)
{
    gameScore_->SetScore(score);
    NameDisplays();
}

void MainForm::GameTimeShown(int32_t ms)
{
    gameTimeShown_ = std::min(ms, DigitClock::Overflow - 1);
    mainWatches_->SetTime(gameTimeShown_);
    NameDisplays();
}

void MainForm::RoundTimeShown(int32_t ms)
{
    roundTimeShown_ = std::min(ms, DigitClock::Overflow - 1);
    roundWatches_->SetTime(roundTimeShown_);
    NameDisplays();
}

void MainForm::LightsShown(int picture)
{
    pbLights_->setPixmap(Bitmap(picture));
}

void MainForm::ArrowsMoved()
{
    PlaceArrow(direction1_, engine_.Direction1());
    PlaceArrow(direction2_, engine_.Direction2());
}

void MainForm::WallChanged()
{
    for (LineWidget* line : lines_)
        line->Refresh();
    DescribeCurrentLine();
}

void MainForm::LineChanged(int line)
{
    lines_.at(static_cast<size_t>(line))->Refresh();
    DescribeCurrentLine();
}

void MainForm::SoundRequested(const QString& fileName)
{
    sounds_->Play(fileName);
}

void MainForm::StoreResult(const std::shared_ptr<Player>& player)
{
    Files::SaveOptions options;
    options.askRetry = [this] {
        return QMessageBox::question(this, Translations::GameTitle(0), QStringLiteral("Error while saving, try again?"),
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
            == QMessageBox::Ok;
    };
    // Another copy of the game may be saving: the save waits in the event loop, never here.
    auto* save = new ResultSave(dataDir_, player, options, this);
    connect(save, &ResultSave::Finished, this, [this](Files::Status status) {
        if (status == Files::Status::ReadFailed) {
            const QStringList texts = Translations::TopTenTexts(engine_.Lan()).split(u'|');
            QMessageBox::warning(this, texts.value(0), texts.value(7));
        }
    });
    save->Start();
}

void MainForm::LanguageChanged()
{
    buttonWords_->SetLanguage(engine_.Lan());
    SetText();
    SetLanguagePictures();
}

void MainForm::NewGameWindowRequested()
{
    OpenNewGameWindow();
}

void MainForm::GameEnded(const std::shared_ptr<Player>& player)
{
    autoSender_->GameFinished(*player);
    OpenEndOfGameWindow(player);
}
