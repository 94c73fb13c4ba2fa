// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "app/gameengine.h"
#include "online/sendwindow.h"

class QAction;
class AutoSender;
class QLabel;
class QMenu;
class QTimer;
class LineWidget;
class PictureButton;
class PlayField;
class Score;
class SoundPlayer;
class StandardButtonTranslator;
class DigitClock;
class XmlStudentFile;

// The game window: the wall of brick lines, the clocks, the score, the start lights, the menus.
// It paints what the engine holds and forwards timer ticks and typed text to it.
class MainForm : public QMainWindow, private GameListener {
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
    void SetOnlinePrompts(OnlineContext prompts) { onlinePrompts_ = std::move(prompts); }
    QWidget* GameFinishWindow() const { return gameFinishForm_; }
    QWidget* TopResultsWindow() const { return topResults_; }
    QWidget* ConnectionWindow() const { return connection_; }
    AutoSender* GameSender() const { return autoSender_; }
    // How the new-game window picks a pupil's file (tests give their own).
    void SetStudentChooser(std::function<std::shared_ptr<XmlStudentFile>(const QString&, QWidget*)> chooser)
    {
        studentChooser_ = std::move(chooser);
    }

    void StartGame();
    void ToggleSound();
    void StopAndOpenNewGameWindow();
    void Quit();
    void OpenLanguageWindow();
    void OpenAboutWindow();
    void OpenTopResultsWindow();
    void OpenConnectionWindow();

public slots:
    void TypeText(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWall();
    void BuildPanel();
    void BuildMenus();
    void LoadWindowPictures();
    void SetLanguagePictures();
    void SetText();
    void CentreOnScreen();
    void PlaceArrow(QLabel* arrow, const Arrow& state);
    bool ConfirmEndOfRunningGame();
    void TakeBackFocus();
    void ReturnFocusTo(const QPointer<QWidget>& opener);
    void OpenTopResultsOver(QWidget* opener);
    void SetAccessibleTexts();
    void NameDisplays();
    void DescribeCurrentLine();

    // Every other window opens through one of these.
    void OpenNewGameWindow();
    void OpenEndOfGameWindow(const std::shared_ptr<Player>& player);
    OnlineContext MakeOnlineContext() const;
    void StartNewGameFromTopResults(std::shared_ptr<Player> player);
    void NewGameFromEndOfGameWindow();
    void CloseResultsWindows();

    // GameListener
    void TimersChanged() override;
    void ScoreShown(int16_t score) override;
    void GameTimeShown(int32_t ms) override;
    void RoundTimeShown(int32_t ms) override;
    void LightsShown(int picture) override;
    void ArrowsMoved() override;
    void WallChanged() override;
    void LineChanged(int line) override;
    void SoundRequested(const QString& fileName) override;
    void LanguageChanged() override;
    void StoreResult(const std::shared_ptr<Player>& player) override;
    void NewGameWindowRequested() override;
    void GameEnded(const std::shared_ptr<Player>& player) override;

    QString dataDir_;
    QElapsedTimer clock_;
    GameEngine engine_;
    YesNoQuestion ask_;
    std::function<std::shared_ptr<XmlStudentFile>(const QString&, QWidget*)> studentChooser_;
    bool closeConfirmed_ = false;
    OnlineContext onlinePrompts_;

    PlayField* field_ = nullptr;
    std::array<LineWidget*, GameEngine::LineCount> lines_{};
    QLabel* direction1_ = nullptr;
    QLabel* direction2_ = nullptr;
    QLabel* pbLogo_ = nullptr;
    QLabel* pbRoundTime_ = nullptr;
    QLabel* pbActuallScore_ = nullptr;
    QLabel* pbOverallTime_ = nullptr;
    QLabel* pbLights_ = nullptr;
    QLabel* pbGramophon_ = nullptr;
    PictureButton* pbStart_ = nullptr;
    PictureButton* pbSound_ = nullptr;
    DigitClock* roundWatches_ = nullptr;
    DigitClock* mainWatches_ = nullptr;
    Score* gameScore_ = nullptr;
    int32_t roundTimeShown_ = 0;
    int32_t gameTimeShown_ = 0;

    QMenu* game_ = nullptr;
    QMenu* help_ = nullptr;
    QAction* newGame_ = nullptr;
    QAction* topChart_ = nullptr;
    QAction* language_ = nullptr;
    QAction* connectionButton_ = nullptr;
    QAction* endOfApp_ = nullptr;
    QAction* about_ = nullptr;
    QAction* sound_ = nullptr;

    QTimer* timerStart_ = nullptr;
    QTimer* timerMain_ = nullptr;
    QTimer* timerRound_ = nullptr;
    SoundPlayer* sounds_ = nullptr;
    StandardButtonTranslator* buttonWords_ = nullptr;
    AutoSender* autoSender_ = nullptr;

    QPointer<QWidget> newGameForm_;
    QPointer<QWidget> languageForm_;
    QPointer<QWidget> aboutForm_;
    QPointer<QWidget> gameFinishForm_;
    QPointer<QWidget> topResults_;
    QPointer<QWidget> connection_;
};
