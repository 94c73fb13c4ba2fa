// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/gamereactions.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "app/playfield.h"
#include "app/soundplayer.h"
#include "field/bitmaps.h"
#include "field/digitclock.h"
#include "field/linewidget.h"
#include "field/score.h"
#include "lang/accessibletexts.h"
#include "lang/translations.h"
#include "online/autosender.h"
#include "storage/files.h"
#include "storage/resultsave.h"

// The three timers are made before the sound player and the automatic sender. All of them are
// children of this object, and this object is a child of the dialog parent, so they are deleted
// with the window.
GameReactions::GameReactions(GameEngine& engine, const GameDisplays& displays, const QString& dataDir,
    QWidget* dialogParent)
    : QObject(dialogParent)
    , engine_(engine)
    , displays_(displays)
    , dataDir_(dataDir)
    , dialogParent_(dialogParent)
{
    MakeTimers();
    sounds_ = new SoundPlayer(dataDir_, nullptr, this);
    sender_ = new AutoSender(dataDir_, this);
}

void GameReactions::MakeTimers()
{
    timerStart_ = new QTimer(this);
    timerStart_->setInterval(GameEngine::StartInterval);
    timerMain_ = new QTimer(this);
    timerMain_->setInterval(GameEngine::MainInterval);
    timerMain_->setTimerType(Qt::PreciseTimer);
    timerRound_ = new QTimer(this);
    timerRound_->setInterval(GameEngine::RoundInterval);
    timerRound_->setTimerType(Qt::PreciseTimer);
    // Each tick only calls back into the engine. Whether a timer runs at all is decided in
    // TimersChanged from what the engine reports.
    connect(timerStart_, &QTimer::timeout, this, [this] { engine_.AdvanceStartLights(); });
    connect(timerMain_, &QTimer::timeout, this, [this] { engine_.TickGameClock(); });
    connect(timerRound_, &QTimer::timeout, this, [this] { engine_.TickRoundClock(); });
}

void GameReactions::TimersChanged()
{
    // Only an idle timer is started and only a running one stopped. QTimer::start on an active
    // timer restarts it, so a repeated "on" report would otherwise push its next tick back.
    const auto follow = [](QTimer* timer, bool on) {
        if (on && !timer->isActive())
            timer->start();
        else if (!on && timer->isActive())
            timer->stop();
    };
    follow(timerStart_, engine_.TimerStartOn());
    follow(timerMain_, engine_.TimerMainOn());
    follow(timerRound_, engine_.TimerRoundOn());
    // The play field holds the keyboard focus only while a game is active.
    displays_.field->SetHoldsFocus(engine_.GameActive());
}

void GameReactions::ScoreShown(int16_t score)
{
    displays_.score->SetScore(score);
    NameDisplays();
}

void GameReactions::GameTimeShown(int32_t ms)
{
    // A time at or past DigitClock::Overflow is shown as Overflow - 1. The same clamped value is
    // what NameDisplays reads out, so the screen reader and the digits agree.
    gameTimeShown_ = std::min(ms, DigitClock::Overflow - 1);
    displays_.gameClock->SetTime(gameTimeShown_);
    NameDisplays();
}

void GameReactions::RoundTimeShown(int32_t ms)
{
    roundTimeShown_ = std::min(ms, DigitClock::Overflow - 1);
    displays_.roundClock->SetTime(roundTimeShown_);
    NameDisplays();
}

void GameReactions::LightsShown(int picture)
{
    displays_.lights->setPixmap(Bitmap(picture));
}

void GameReactions::ArrowsMoved()
{
    PlaceArrow(displays_.direction1, engine_.Direction1());
    PlaceArrow(displays_.direction2, engine_.Direction2());
}

void GameReactions::PlaceArrow(QLabel* arrow, const Arrow& state)
{
    // Picture 0 means the arrow is not shown.
    if (state.Picture == 0) {
        arrow->hide();
        return;
    }
    arrow->setPixmap(Bitmap(state.Picture));
    // The arrow's position is given in twips. Raising it keeps it above the line widgets it shares
    // the play field with.
    arrow->move(Twips(state.Left), Twips(state.Top));
    arrow->show();
    arrow->raise();
}

void GameReactions::WallChanged()
{
    // Every line is redrawn before the description is rebuilt, since the current line may be any
    // of them.
    for (LineWidget* line : displays_.lines)
        line->Refresh();
    DescribeCurrentLine();
}

void GameReactions::LineChanged(int line)
{
    // Told from the engine's ticks, where nothing may be thrown: a line off the wall is the
    // engine's mistake, stopped at the assertion in a debug build and ignored in a release build.
    const bool onWall = line >= 0 && line < int(displays_.lines.size());
    Q_ASSERT_X(onWall, "GameReactions::LineChanged", "line index outside the wall");
    if (onWall)
        displays_.lines[static_cast<size_t>(line)]->Refresh();
    // The description is rebuilt even when the index was rejected.
    DescribeCurrentLine();
}

void GameReactions::SoundRequested(const QString& fileName)
{
    sounds_->Play(fileName);
}

void GameReactions::StoreResult(const std::shared_ptr<Player>& player)
{
    Files::SaveOptions options;
    // Only Ok asks for another try. Cancel or Escape gives Cancel, so the save gives up.
    options.askRetry = [this] {
        return QMessageBox::question(dialogParent_, Translations::GameTitle(0),
                   QStringLiteral("Error while saving, try again?"), QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Ok)
            == QMessageBox::Ok;
    };
    // Another copy of the game may be saving: the save waits in the event loop, never here.
    auto* save = new ResultSave(dataDir_, player, options, this);
    // Only ReadFailed brings a warning here; every other status passes silently. Entries 0 and 7
    // of the top-results texts are the title and the message, and value() gives an empty string if
    // the list is shorter.
    connect(save, &ResultSave::Finished, this, [this](Files::Status status) {
        if (status == Files::Status::ReadFailed) {
            const QStringList texts = Translations::TopResultsTexts(engine_.Lan()).split(u'|');
            QMessageBox::warning(dialogParent_, texts.value(0), texts.value(7));
        }
    });
    // The handler is connected before Start, so a Finished emitted from within Start still reaches
    // it.
    save->Start();
}

void GameReactions::LanguageChanged()
{
    emit LanguageSwitched();
}

void GameReactions::NewGameWindowRequested()
{
    emit NewGameWindowNeeded();
}

void GameReactions::GameEnded(const std::shared_ptr<Player>& player)
{
    // The player is dereferenced, so the engine must never report a null player. Sending starts
    // before the end-of-game window is asked for.
    sender_->GameFinished(*player);
    emit EndOfGameWindowNeeded(player);
}

// ---- what a screen reader says of the displays ----

void GameReactions::NameDisplays()
{
    using AccessibleTexts::Entry;
    // The score is read back from its widget. The clocks use the clamped times stored by
    // GameTimeShown and RoundTimeShown.
    const int lan = engine_.Lan();
    displays_.score->setAccessibleName(
        AccessibleTexts::Text(Entry::Score, lan) + u' ' + QString::number(displays_.score->Value()));
    displays_.gameClock->setAccessibleName(
        AccessibleTexts::Text(Entry::GameTime, lan) + u' ' + AccessibleTexts::ClockText(gameTimeShown_));
    displays_.roundClock->setAccessibleName(
        AccessibleTexts::Text(Entry::RoundTime, lan) + u' ' + AccessibleTexts::ClockText(roundTimeShown_));
}

void GameReactions::DescribeCurrentLine()
{
    const int lan = engine_.Lan();
    const int current = engine_.CurrentLine();
    // Between games, or with no current line, the field says there is no line to type.
    if (!engine_.GameActive() || current < 0) {
        displays_.field->setAccessibleDescription(AccessibleTexts::Text(AccessibleTexts::Entry::NoLine, lan));
        return;
    }
    QStringList left;
    const Line& line = engine_.Lines(current);
    // Fields with an empty character are left out, so only the characters still to type are
    // spoken.
    for (int i = 0; i < Line::FieldCount; ++i) {
        const QString word = line.FieldChar(i);
        if (!word.isEmpty())
            left << AccessibleTexts::BrickText(word, lan);
    }
    displays_.field->setAccessibleDescription(
        AccessibleTexts::Text(AccessibleTexts::Entry::CharactersLeft, lan) + u' ' + left.join(u' '));
}
