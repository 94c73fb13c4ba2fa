// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "app/childwindows.h"
#include "app/gameengine.h"
#include "app/gamereactions.h"
#include "online/sendwindow.h"

class QAction;
class AutoSender;
class QLabel;
class QMenu;
class PictureButton;
class StandardButtonTranslator;
class XmlStudentFile;
namespace Settings {
class Snapshot;
}

// The game window: the wall of brick lines, the clocks, the score, the start lights, the menus.
// It lays them out and forwards the buttons, the menus and typed text to the engine; what the
// engine asks for in return is done by its GameReactions, and the other windows open through
// its ChildWindows.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    // Asks a Yes/No question (title, text); true for Yes.
    using YesNoQuestion = std::function<bool(const QString&, const QString&)>;

    MainForm(const QString& dataDir, uint64_t seed, QWidget* parent = nullptr);
    ~MainForm() override;

    GameEngine& Engine() { return engine_; }
    int16_t Lan() const { return engine_.Lan(); }
    void SetLan(int16_t lan) { engine_.SetLan(lan); }
    QString DataDir() const { return dataDir_; }
    void SetYesNoQuestion(YesNoQuestion ask) { ask_ = std::move(ask); }
    // How the results windows speak to the user (tests answer for the user).
    void SetOnlinePrompts(OnlineContext prompts) { windows_->SetOnlinePrompts(std::move(prompts)); }
    QWidget* GameFinishWindow() const { return windows_->GameFinishWindow(); }
    QWidget* TopResultsWindow() const { return windows_->TopResultsWindow(); }
    QWidget* ConnectionWindow() const { return windows_->ConnectionWindow(); }
    AutoSender* GameSender() const { return reactions_->Sender(); }
    // How the new-game window picks a pupil's file (tests give their own).
    void SetStudentChooser(ChildWindows::StudentChooser chooser) { windows_->SetStudentChooser(std::move(chooser)); }

    void StartGame();
    void ToggleSound();
    void StopAndOpenNewGameWindow();
    void Quit();
    void OpenLanguageWindow() { windows_->OpenLanguageWindow(); }
    void OpenAboutWindow() { windows_->OpenAboutWindow(); }
    void OpenTopResultsWindow() { windows_->OpenTopResultsOver(this); }
    void OpenConnectionWindow() { windows_->OpenConnectionWindow(); }

public slots:
    void TypeText(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void BuildWall();
    void BuildPanel();
    void BuildClocksAndScore();
    void BuildButtons();
    void BuildMenus();
    void BuildGameMenu();
    void BuildHelpMenu();
    void ConnectHelpers();
    void LoadWindow(const Settings::Snapshot& settings);
    void LoadWindowPictures();
    void SetLanguagePictures();
    void ShowSoundSwitch();
    void ApplyLanguage();
    void SetText();
    void CentreOnScreen();
    bool ConfirmEndOfRunningGame();
    void TakeBackFocus();
    void SetAccessibleTexts();

    QString dataDir_;
    QElapsedTimer clock_;
    GameEngine engine_;
    YesNoQuestion ask_;
    bool closeConfirmed_ = false;

    GameDisplays displays_;
    QLabel* pbLogo_ = nullptr;
    QLabel* pbRoundTime_ = nullptr;
    QLabel* pbActuallScore_ = nullptr;
    QLabel* pbOverallTime_ = nullptr;
    QLabel* pbGramophon_ = nullptr;
    PictureButton* pbStart_ = nullptr;
    PictureButton* pbSound_ = nullptr;

    QMenu* game_ = nullptr;
    QMenu* help_ = nullptr;
    QAction* newGame_ = nullptr;
    QAction* topChart_ = nullptr;
    QAction* language_ = nullptr;
    QAction* connectionButton_ = nullptr;
    QAction* endOfApp_ = nullptr;
    QAction* about_ = nullptr;
    QAction* sound_ = nullptr;

    StandardButtonTranslator* buttonWords_ = nullptr;
    GameReactions* reactions_ = nullptr;
    ChildWindows* windows_ = nullptr;
};
