// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/childwindows.h"

#include <QScreen>
#include <QWidget>
#include <array>

#include "app/gameengine.h"
#include "field/bitmaps.h"
#include "lang/aboutform.h"
#include "lang/languageform.h"
#include "online/connection.h"
#include "online/gamefinishform.h"
#include "online/topresults.h"
#include "storage/newgameform.h"
#include "storage/settings.h"

ChildWindows::ChildWindows(GameEngine& engine, const QString& dataDir, QWidget* mainWindow)
    : QObject(mainWindow)
    , engine_(engine)
    , dataDir_(dataDir)
    , mainWindow_(mainWindow)
{
}

void ChildWindows::BringForward(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void ChildWindows::OpenNewGameWindow()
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
    auto* form = new NewGameForm(context, mainWindow_, studentChooser_);
    connect(form, &NewGameForm::PlayerRegistered, this,
        [this](std::shared_ptr<Player> player) { engine_.SetPlayerInfo(std::move(player)); });
    connect(form, &QObject::destroyed, this, &ChildWindows::FocusReturned);
    newGameForm_ = form;
    form->show();
}

void ChildWindows::OpenEndOfGameWindow(const std::shared_ptr<Player>& player)
{
    // The window of an earlier game goes without a word: its closing must not clear the end of
    // the game that has just ended.
    if (gameFinishForm_)
        gameFinishForm_->disconnect(this);
    CloseResultsWindows();
    auto* form = new GameFinishForm(player, MakeOnlineContext(), mainWindow_);
    connect(form, &GameFinishForm::TopChartRequested, this, [this, form] { OpenTopResultsOver(form); });
    connect(form, &GameFinishForm::NewGameRequested, this, &ChildWindows::NewGameFromEndOfGameWindow);
    // Closing the end-of-game window, in any way, also closes the top-20 list.
    connect(form, &QObject::destroyed, this, [this] {
        engine_.EndOfGameWindowClosed();
        if (topResults_)
            topResults_->close();
        emit FocusReturned();
    });
    gameFinishForm_ = form;
    form->show();
}

void ChildWindows::OpenLanguageWindow()
{
    if (!languageForm_) {
        auto* form = new LanguageForm(engine_.Lan(), mainWindow_);
        connect(form, &LanguageForm::LanguageChosen, this,
            [this](int lan) { engine_.SetLan(static_cast<int16_t>(lan)); });
        connect(form, &QObject::destroyed, this, &ChildWindows::FocusReturned);
        languageForm_ = form;
    }
    BringForward(languageForm_);
}

void ChildWindows::OpenAboutWindow()
{
    if (!aboutForm_) {
        aboutForm_ = new AboutForm(engine_.Lan(), mainWindow_);
        connect(aboutForm_, &QObject::destroyed, this, &ChildWindows::FocusReturned);
    }
    BringForward(aboutForm_);
}

// A list already open only comes forward; it reloads on its own button. It stands over the
// window that opened it and gives the focus back to that one.
void ChildWindows::OpenTopResultsOver(QWidget* opener)
{
    if (!topResults_) {
        // A child of the opener, so that it is made transient for that window from the start
        // (a compositor reads the parent only when the window first maps); it goes with it.
        auto* form = new TopResults(MakeOnlineContext(), opener);
        connect(form, &TopResults::NewGameRequested, this, &ChildWindows::StartNewGameFromTopResults);
        connect(form, &QObject::destroyed, this, [this, back = QPointer<QWidget>(opener)] { ReturnFocusTo(back); });
        topResults_ = form;
    }
    PlaceTopResults();
    BringForward(topResults_);
}

// Half the screen's width less 6247 twips from the left, 2300 twips down.
void ChildWindows::PlaceTopResults()
{
    if (const QScreen* screen = mainWindow_->screen())
        topResults_->move(screen->geometry().left() + screen->geometry().width() / 2 - Twips(6247),
            screen->geometry().top() + Twips(2300));
}

void ChildWindows::OpenConnectionWindow()
{
    if (!connection_) {
        connection_ = new Connection(MakeOnlineContext(), mainWindow_);
        connect(connection_, &QObject::destroyed, this, &ChildWindows::FocusReturned);
    }
    BringForward(connection_);
}

// The window that opened a closed one comes to the front with the focus it had; the main
// window when that one is closing or gone.
void ChildWindows::ReturnFocusTo(const QPointer<QWidget>& opener)
{
    if (opener && opener != mainWindow_ && opener->isVisible()) {
        opener->raise();
        opener->activateWindow();
        return;
    }
    emit FocusReturned();
}

OnlineContext ChildWindows::MakeOnlineContext() const
{
    OnlineContext context = onlinePrompts_;
    context.dataDir = dataDir_;
    context.lan = engine_.Lan();
    return context;
}

// A player from the top-20 list: any game under way stops, and the registration window opens
// for that player.
void ChildWindows::StartNewGameFromTopResults(std::shared_ptr<Player> player)
{
    if (player)
        engine_.SetPlayerInfoFromTopResults(std::move(player));
    CloseResultsWindows();
    emit StartRequested();
}

void ChildWindows::NewGameFromEndOfGameWindow()
{
    CloseResultsWindows();
    if (const auto player = engine_.GetPlayerInfo())
        player->SetScore(0);
    emit StartRequested();
}

void ChildWindows::CloseResultsWindows()
{
    for (QWidget* window : {topResults_.data(), gameFinishForm_.data()}) {
        if (window)
            window->close();
    }
}

void ChildWindows::CloseAll()
{
    for (QWidget* window : {newGameForm_.data(), languageForm_.data(), aboutForm_.data(), gameFinishForm_.data(),
             topResults_.data(), connection_.data()}) {
        if (window)
            window->close();
    }
}

void ChildWindows::DeleteAll()
{
    // The top-20 list may be a child of the end-of-game window and go with it: every window is
    // silenced first, and each pointer is looked at only when its turn comes.
    const std::array<QPointer<QWidget>*, 6> windows{
        &newGameForm_, &languageForm_, &aboutForm_, &gameFinishForm_, &topResults_, &connection_};
    for (QPointer<QWidget>* window : windows) {
        if (*window)
            (*window)->disconnect(this);
    }
    for (QPointer<QWidget>* window : windows)
        delete window->data();
}
