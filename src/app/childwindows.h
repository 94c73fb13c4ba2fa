// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "online/sendwindow.h"

class QWidget;
class GameEngine;
class Player;
class XmlStudentFile;

// The main window's secondary windows: each opens at most once, stands over the window that
// opened it and, when it closes, gives the focus back.
class ChildWindows : public QObject {
    Q_OBJECT
public:
    using StudentChooser = std::function<std::shared_ptr<XmlStudentFile>(const QString&, QWidget*)>;

    ChildWindows(GameEngine& engine, const QString& dataDir, QWidget* mainWindow);

    void SetOnlinePrompts(OnlineContext prompts) { onlinePrompts_ = std::move(prompts); }
    void SetStudentChooser(StudentChooser chooser) { studentChooser_ = std::move(chooser); }
    QWidget* GameFinishWindow() const { return gameFinishForm_; }
    QWidget* TopResultsWindow() const { return topResults_; }
    QWidget* ConnectionWindow() const { return connection_; }

    void OpenNewGameWindow();
    void OpenEndOfGameWindow(const std::shared_ptr<Player>& player);
    void OpenLanguageWindow();
    void OpenAboutWindow();
    void OpenTopResultsOver(QWidget* opener);
    void OpenConnectionWindow();
    void CloseResultsWindows();
    void CloseAll();
    // Deletes every window without a word to the main window: for the main window's end.
    void DeleteAll();

signals:
    // A new game was asked for from the results windows: the start button's action follows.
    void StartRequested();
    // A window closed and the main window takes the keys back.
    void FocusReturned();

private:
    OnlineContext MakeOnlineContext() const;
    void StartNewGameFromTopResults(std::shared_ptr<Player> player);
    void NewGameFromEndOfGameWindow();
    void ReturnFocusTo(const QPointer<QWidget>& opener);
    void PlaceTopResults();
    static void BringForward(QWidget* window);

    GameEngine& engine_;
    QString dataDir_;
    QWidget* mainWindow_;
    OnlineContext onlinePrompts_;
    StudentChooser studentChooser_;

    QPointer<QWidget> newGameForm_;
    QPointer<QWidget> languageForm_;
    QPointer<QWidget> aboutForm_;
    QPointer<QWidget> gameFinishForm_;
    QPointer<QWidget> topResults_;
    QPointer<QWidget> connection_;
};
