// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/gameengine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/keysets.h"
#include "lang/translations.h"

namespace {

constexpr int kFirstRoundLines = 8;
// The first extra line falls due at 15000 ms of game time. Each later gap is this less
// lineIntervalCut_, which grows by 100 every time: due at 15000, then 29900, then 44700.
constexpr int kLineInterval = 15000;
// The start-light phases 1 to 3 show pictures 31 to 33 on top of this one.
constexpr int kLightsDark = 30;
constexpr int kArrowLeft = 40;
constexpr int kArrowRight = 41;
constexpr int kArrowBoth = 42;

// Halves go to the even neighbour (the default rounding mode).
double RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest-even by default: 2.5
    // gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

// Overall time and next-line time are compared in seconds rounded to one decimal.
double TenthsOfSecond(int32_t ms)
{
    // For example, 1234 ms gives 12.34, which rounds to 12; 1250 ms gives 12.5, which rounds to 12
    // as well.
    return RoundHalfEven(ms / 100.0);
}

int32_t AddClamped(int32_t clock, int64_t delta)
{
    // The tick delta comes from an injected counter: a negative delta stops at zero, and a long
    // gap stops at INT32_MAX rather than wrapping.
    const int64_t sum = std::clamp<int64_t>(int64_t{clock} + delta, 0, std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(sum);
}

} // namespace

GameEngine::GameEngine(TickCounter tickCount, uint64_t seed)
    : tickCount_(std::move(tickCount))
    , random_(seed)
{
}

void GameEngine::SetListener(GameListener* listener)
{
    // Passing null restores the built-in listener, whose calls do nothing, so listener_ is never
    // null.
    listener_ = listener ? listener : &defaultListener_;
}

// ---- calls of the other windows ----

void GameEngine::SetPlayerInfo(std::shared_ptr<Player> NewPlayer)
{
    SetPlayerInfoFromTopResults(std::move(NewPlayer));
    // Set after the call above, which clears it; StartGame then lights the start lights instead of
    // asking for the new-game window.
    gameActive_ = true;
    StartGame();
}

void GameEngine::SetPlayerInfoFromTopResults(std::shared_ptr<Player> NewPlayer)
{
    // A game still under way (the top-20 window registers players at any time) stops first,
    // so that the next one begins with its own lights, wall and key set.
    if (gameActive_ || timerStartOn_ || timerMainOn_ || timerRoundOn_) {
        StopGame();
        startPhase_ = -1;
        ShowLights(kLightsDark);
        ClearArrows();
    }
    player_ = std::move(NewPlayer);
    // The player keeps the difficulty clamped to 1..LevelCount, the value the game actually uses.
    if (player_)
        player_->SetDifficulty(Difficulty());
    gameActive_ = false;
    gameTime_ = roundTime_ = idleTime_ = 0;
    currentScore_ = 0;
    ClearTickBases();
    suspended_.reset();
    wallPending_ = true;
    gameLan_ = lan_;
}

void GameEngine::SetLan(int16_t lan)
{
    // An index outside the five languages would leave the game without a key set.
    if (lan == lan_ || lan < 0 || lan >= LanguageCount)
        return;
    lan_ = lan;
    listener_->LanguageChanged();
}

QString GameEngine::LanString() const
{
    return Translations::LanguageCode(lan_);
}

void GameEngine::StartGame()
{
    if (!gameActive_) {
        listener_->NewGameWindowRequested();
        return;
    }
    ShowScore();
    // A round already running only refreshes the score; the lights do not start again.
    if (timerMainOn_)
        return;
    // Phase 1 makes the start timer's first tick play a sound and show picture 31.
    startPhase_ = 1;
    SetTimers(true, {}, {});
}

void GameEngine::ResetGameState()
{
    gameTime_ = roundTime_ = idleTime_ = 0;
    ClearTickBases();
    ShowClocks();
    // -1 means there is no round: KeyMatches refuses every key.
    currentLine_ = -1;
    soundOn_ = true;
    currentScore_ = 0;
    ShowScore();
    gameActive_ = false;
    nextLineTime_ = kLineInterval;
    lineIntervalCut_ = 100;
}

void GameEngine::StopGame()
{
    suspended_.reset();
    SetTimers(false, false, false);
    idleTime_ = roundTime_ = gameTime_ = 0;
    ClearTickBases();
    ShowClocks();
    currentScore_ = 0;
    lineIntervalCut_ = 100;
    nextLineTime_ = kLineInterval;
    ShowScore();
    gameActive_ = false;
}

void GameEngine::SuspendClocks()
{
    // A second suspend would otherwise record the timers as all off and lose what ran.
    if (suspended_)
        return;
    suspended_ = RunningTimers{timerStartOn_, timerMainOn_, timerRoundOn_};
    SetTimers(false, false, false);
}

void GameEngine::ResumeClocks()
{
    if (!suspended_)
        return;
    const RunningTimers running = *suspended_;
    suspended_.reset();
    const int64_t now = tickCount_();
    // Both bases move to now, so the time spent suspended is not added on the next tick.
    lastMainTick_ = now;
    lastRoundTick_ = now;
    SetTimers(running.start, running.main, running.round);
}

// ---- the start lights ----

void GameEngine::AdvanceStartLights()
{
    // Phases 1 to 3 each light one more lamp. Phase 0, set after a cleared line, shows the dark
    // lights for one tick first. Phase 4 starts the round.
    if (startPhase_ < 4) {
        if (startPhase_ == 1 || startPhase_ == 2)
            PlaySound(QStringLiteral("Lights1.wav"));
        else if (startPhase_ == 3)
            PlaySound(QStringLiteral("Lights2.wav"));
        ShowLights(kLightsDark + startPhase_);
        ++startPhase_;
        return;
    }
    SetTimers(false, {}, {});
    startPhase_ = -1;
    ShowLights(kLightsDark);

    if (wallPending_) {
        // The key set is fixed at the moment the wall is built, from lan_ and the difficulty;
        // gameLan_ records that language.
        keySet_ = BuildGameKeySet();
        if (keySet_.isEmpty()) {
            // Nothing to build a wall from: no game rather than a broken one.
            StopGame();
            return;
        }
        wallPending_ = false;
        gameLan_ = lan_;
        for (auto& line : lines_)
            line.EmptyContent();
        for (int i = 0; i < kFirstRoundLines; ++i) {
            currentLine_ = static_cast<int16_t>(i);
            GenerateLine();
        }
        currentLine_ = kFirstRoundLines - 1;
        listener_->WallChanged();
    }
    PrepareRound(true);
    // With no base, the first tick of each clock only records its time, and adds nothing.
    ClearTickBases();
    SetTimers({}, true, true);
}

void GameEngine::PrepareRound(bool newRound)
{
    // RandomIndex(3) yields 0 to 2, one value for each of the three Direction values.
    if (newRound)
        direction_ = static_cast<Direction>(random_.RandomIndex(3));
    const int shift = currentLine_ % 2 == 0 ? 170 : -170;
    const int top = 495 + 435 * currentLine_;

    switch (direction_) {
    case Direction::RightToLeft:
        direction1_ = {};
        direction2_ = {11205 + shift, top, kArrowLeft};
        // Only a new round resets the position; AddLine keeps it and moves the arrows to the row's
        // new place.
        if (newRound)
            position_ = 9;
        break;
    case Direction::LeftToRight:
        direction1_ = {3660 + shift, top, kArrowRight};
        direction2_ = {};
        if (newRound)
            position_ = 0;
        break;
    case Direction::AnyOrder:
        direction1_ = {3675 + shift, top, kArrowBoth};
        direction2_ = {11190 + shift, top, kArrowBoth};
        // Any order has no marked field, so the position stays -1 even when the line moves.
        position_ = -1;
        break;
    }
    listener_->ArrowsMoved();
}

void GameEngine::ClearArrows()
{
    direction1_.Picture = 0;
    direction2_.Picture = 0;
    listener_->ArrowsMoved();
}

// ---- typed keys ----

QStringList GameEngine::BuildGameKeySet() const
{
    return BuildKeySet(lan_, Difficulty());
}

int16_t GameEngine::Difficulty() const
{
    // Without a player the difficulty is 1.
    const int raw = player_ ? player_->Difficulty() : 1;
    return static_cast<int16_t>(std::clamp(raw, 1, LevelCount));
}

// Judged against the line from the moment the round starts, whatever the clocks show.
bool GameEngine::KeyMatches(QChar typed) const
{
    if (currentLine_ < 0)
        return false;
    const QString word = CharacterWord(typed);
    const Line& line = Lines(currentLine_);
    switch (direction_) {
    case Direction::RightToLeft:
    case Direction::LeftToRight:
        // After the last field in a direction is cleared, position_ runs past that end; the bounds
        // check refuses it.
        return position_ >= 0 && position_ < Line::FieldCount && line.FieldChar(position_) == word;
    case Direction::AnyOrder:
        return line.AnyFieldContainChar(word);
    }
    return false;
}

void GameEngine::TypeCharacter(QChar typed)
{
    // Any key clears the idle time, even when it does not count.
    idleTime_ = 0;
    // Keys count only while the game clock runs: during the start lights they are ignored.
    if (!timerMainOn_)
        return;

    if (KeyMatches(typed)) {
        PlaySound(QStringLiteral("KeyPress.wav"));
        Line& line = lines_[static_cast<size_t>(currentLine_)];
        switch (direction_) {
        case Direction::RightToLeft:
            line.SetCharToField(position_--, {});
            break;
        case Direction::LeftToRight:
            line.SetCharToField(position_++, {});
            break;
        case Direction::AnyOrder:
            line.EmptyFieldIfMatch(QString(typed));
            break;
        }
        listener_->LineChanged(currentLine_);
    } else {
        PlaySound(QStringLiteral("Error.wav"));
        // A wrong key also shortens every later line interval by 100 ms.
        lineIntervalCut_ += 100;
        ApplyWrongKeyPenalty();
        ShowScore();
        // From zero, one wrong key gives -50, which goes on, and a second gives -100, which ends
        // the game.
        if (currentScore_ < -50) {
            gameStatusIndicator_ = false;
            EndGame();
            return;
        }
        // With the wall full, no line can be added: 1000 more comes off, and the game is lost.
        if (currentLine_ >= LineCount - 1) {
            SetScore(currentScore_ - 1000.0);
            gameStatusIndicator_ = false;
            EndGame();
            return;
        }
        // The wall drops one row, a new line fills row 0, and the current line follows it down.
        AddLine();
    }

    if (!Lines(currentLine_).IsEmpty())
        return;
    --currentLine_;
    ClearArrows();
    // The current line was row 0, so the whole wall is clear: the game is won with the line bonus
    // plus 1000.
    if (currentLine_ < 0) {
        gameStatusIndicator_ = true;
        SetScore(currentScore_ + LineBonus());
        SetScore(currentScore_ + 1000.0);
        ShowScore();
        EndGame();
        return;
    }
    // Between rounds both clocks stop and the start lights run again from phase 0; the game time
    // is kept.
    SetTimers({}, false, false);
    ClearTickBases();
    SetScore(currentScore_ + LineBonus());
    ShowScore();
    roundTime_ = 0;
    startPhase_ = 0;
    SetTimers(true, {}, {});
}

void GameEngine::ApplyWrongKeyPenalty()
{
    if (currentScore_ <= 0)
        SetScore(currentScore_ - 50.0);
    else
        SetScore(ScoreAfterFullPenalty());
}

double GameEngine::ScoreAfterFullPenalty() const
{
    // For example, 200 becomes 200 - (20 + 50) = 130, and -200 becomes -270.
    return currentScore_ - (std::abs(currentScore_ * 0.1) + 50);
}

double GameEngine::LineBonus() const
{
    const int difficulty = Difficulty();
    // Before either clock has counted anything its term adds nothing.
    const double overallTerm = gameTime_ > 0 ? 120.0 / (gameTime_ / 1000.0) : 0.0;
    const double roundTerm = roundTime_ > 0 ? (60.0 / roundTime_) / 1000.0 : 0.0;
    // For example, 60000 ms of game time with a 3000 ms round at difficulty 5 gives (2 + 0.00002)
    // * 5 / 2 = 5.00005. That rounds to 5, times 2.1 is 10.5, and SetScore then rounds it to 10.
    return 2.1 * RoundHalfEven((overallTerm + roundTerm) * difficulty / 2.0);
}

// ---- the wall ----

void GameEngine::GenerateLine()
{
    lines_[static_cast<size_t>(currentLine_)].GenerateContent(keySet_, random_);
}

void GameEngine::AddLine()
{
    // Lines are copied from the bottom up, so each one is copied before it is overwritten. Both
    // callers end the game first when currentLine_ is the last row, so k + 1 stays on the wall.
    for (int k = currentLine_; k >= 0; --k) {
        Line& below = lines_[static_cast<size_t>(k + 1)];
        const Line& line = lines_[static_cast<size_t>(k)];
        for (int j = 0; j < Line::FieldCount; ++j)
            below.SetCharToField(j, line.FieldFullChar(j));
    }
    const int16_t oldLine = currentLine_;
    // GenerateLine writes at currentLine_, so it points to row 0 for that call.
    currentLine_ = 0;
    GenerateLine();
    currentLine_ = static_cast<int16_t>(oldLine + 1);
    PrepareRound(false);
    listener_->WallChanged();
}

// ---- the clocks ----

void GameEngine::TickGameClock()
{
    const int64_t now = tickCount_();
    // The first tick after a reset only records its base.
    if (!lastMainTick_)
        lastMainTick_ = now;
    if (gameTime_ >= GameTimeCeiling) {
        SetTimers({}, false, {});
        gameStatusIndicator_ = false;
        EndGame();
        return;
    }
    // An idle or line-time end stops here, before any time is added.
    if (!CheckGameClock())
        return;
    gameTime_ = AddClamped(gameTime_, now - *lastMainTick_);
    lastMainTick_ = now;
    listener_->GameTimeShown(gameTime_);
}

bool GameEngine::CheckGameClock()
{
    // idleTime_ accumulates on the round clock's ticks and is reset by every key; past 2400 ms the
    // game is lost, with 1000 off and a floor of -9999.
    if (idleTime_ > IdleLimit) {
        idleTime_ = 0;
        gameStatusIndicator_ = false;
        SetScore(std::max(currentScore_ - 1000, -9999));
        ShowScore();
        EndGame();
        return false;
    }
    // Comparing in tenths means a line falls due at the tick whose rounded time first reaches it.
    if (TenthsOfSecond(gameTime_) >= TenthsOfSecond(nextLineTime_)) {
        if (currentLine_ >= LineCount - 1) {
            gameStatusIndicator_ = false;
            SetScore(ScoreAfterFullPenalty());
            ShowScore();
            EndGame();
            return false;
        }
        nextLineTime_ += kLineInterval - lineIntervalCut_;
        lineIntervalCut_ += 100;
        ShowScore();
        PlaySound(QStringLiteral("Line.wav"));
        AddLine();
    }
    return true;
}

void GameEngine::TickRoundClock()
{
    const int64_t now = tickCount_();
    if (!lastRoundTick_)
        lastRoundTick_ = now;
    const int64_t elapsed = now - *lastRoundTick_;
    // The same elapsed time feeds both the idle time and the round time.
    idleTime_ = AddClamped(idleTime_, elapsed);
    roundTime_ = AddClamped(roundTime_, elapsed);
    lastRoundTick_ = now;
    listener_->RoundTimeShown(roundTime_);
}

void GameEngine::EndGame()
{
    SetTimers({}, false, false);
    roundTime_ = gameTime_ = idleTime_ = 0;
    ClearTickBases();
    ShowClocks();

    if (player_) {
        player_->SetScore(currentScore_);
        // The result carries the language the wall was built in, not a language chosen since.
        player_->SetLanguage(Translations::LanguageCode(gameLan_));
        // The save may wait for another copy's lock while the pupil goes on (a new game clears
        // the player's score): it gets the record as the game ended, in a copy of its own.
        listener_->StoreResult(std::make_shared<Player>(*player_));
    }
    // Stays set until the end-of-game window's closing calls EndOfGameWindowClosed.
    endOfGamePending_ = true;
    PlaySound(QStringLiteral("Eog.wav"));
    lineIntervalCut_ = 100;
    nextLineTime_ = kLineInterval;
    if (player_)
        listener_->GameEnded(player_);

    // Zeroed only after both listener calls have seen the final score.
    currentScore_ = 0;
    ShowScore();
    gameActive_ = false;
}

// ---- helpers ----

void GameEngine::SetScore(double value)
{
    const double rounded = RoundHalfEven(value);
    // Kept within int16_t, so 40000 is stored as 32767.
    currentScore_ = static_cast<int16_t>(std::clamp(rounded, -32768.0, 32767.0));
}

void GameEngine::SetDirection(Direction direction, int16_t position)
{
    direction_ = direction;
    position_ = position;
    PrepareRound(false);
}

void GameEngine::ShowScore()
{
    listener_->ScoreShown(currentScore_);
}

void GameEngine::ShowClocks()
{
    listener_->GameTimeShown(gameTime_);
    listener_->RoundTimeShown(roundTime_);
}

void GameEngine::ShowLights(int picture)
{
    lightsPicture_ = picture;
    listener_->LightsShown(picture);
}

void GameEngine::PlaySound(const QString& fileName)
{
    if (soundOn_)
        listener_->SoundRequested(fileName);
}

void GameEngine::SetTimers(std::optional<bool> start, std::optional<bool> main, std::optional<bool> round)
{
    const bool before[] = {timerStartOn_, timerMainOn_, timerRoundOn_};
    timerStartOn_ = start.value_or(timerStartOn_);
    timerMainOn_ = main.value_or(timerMainOn_);
    timerRoundOn_ = round.value_or(timerRoundOn_);
    // Listeners hear only of real changes; an empty optional leaves that timer as it was.
    if (before[0] != timerStartOn_ || before[1] != timerMainOn_ || before[2] != timerRoundOn_)
        listener_->TimersChanged();
}

void GameEngine::ClearTickBases()
{
    lastMainTick_.reset();
    lastRoundTick_.reset();
}

const Line& GameEngine::Lines(int index) const
{
    // Read from the ticks and while the window paints, where nothing may be thrown.
    static const Line outside;
    // The empty static line stands in for any index off the wall.
    const bool onWall = index >= 0 && index < LineCount;
    Q_ASSERT_X(onWall, "GameEngine::Lines", "line index outside the wall");
    return onWall ? lines_[static_cast<size_t>(index)] : outside;
}

QChar GameEngine::RightKey() const
{
    const Line& line = Lines(CurrentLine());
    if (direction_ != Direction::AnyOrder)
        return TypedCharacter(line.FieldChar(position_));
    // In any order, the first field that is not empty, scanning from field 0, gives the key.
    for (int i = 0; i < Line::FieldCount; ++i) {
        if (!line.FieldChar(i).isEmpty())
            return TypedCharacter(line.FieldChar(i));
    }
    return {};
}
