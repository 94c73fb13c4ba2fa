#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <memory>

#include "app/gameengine.h"

class QLabel;
class QPushButton;
class QTimer;
class LineWidget;
class PlayField;
class SoundPlayer;

// The game window: the wall of brick lines, the clocks, the score and the start lights.
// It paints what the engine holds and forwards timer ticks and typed text to it.
class MainForm : public QMainWindow, private GameListener {
    Q_OBJECT
public:
    MainForm(const QString& dataDir, uint64_t seed, QWidget* parent = nullptr);
    ~MainForm() override;

    GameEngine& Engine() { return engine_; }
    void pbStart_Click();

public slots:
    void TypeText(const QString& text);

private:
    void BuildWall();
    void BuildPanel();
    void PlaceArrow(QLabel* arrow, const Arrow& state);

    // Windows that later parts of the program open from here.
    void OpenNewGameWindow();
    void OpenEndOfGameWindow(const std::shared_ptr<Player>& player);

    // GameListener
    void TimersChanged() override;
    void ScoreShown(int16_t score) override;
    void GameTimeShown(int32_t ms) override;
    void RoundTimeShown(int32_t ms) override;
    void LightsShown(int picture) override;
    void ArrowsMoved() override;
    void WallChanged() override;
    void SoundRequested(const QString& fileName) override;
    void NewGameWindowRequested() override;
    void GameEnded(const std::shared_ptr<Player>& player) override;

    QString dataDir_;
    QElapsedTimer clock_;
    GameEngine engine_;
    PlayField* field_ = nullptr;
    std::array<LineWidget*, GameEngine::LineCount> lines_{};
    QLabel* direction1_ = nullptr;
    QLabel* direction2_ = nullptr;
    QLabel* lights_ = nullptr;
    QLabel* score_ = nullptr;
    QLabel* roundWatches_ = nullptr;
    QLabel* mainWatches_ = nullptr;
    QLabel* result_ = nullptr;
    QPushButton* start_ = nullptr;
    QTimer* timerStart_ = nullptr;
    QTimer* timerMain_ = nullptr;
    QTimer* timerRound_ = nullptr;
    SoundPlayer* sounds_ = nullptr;
};
