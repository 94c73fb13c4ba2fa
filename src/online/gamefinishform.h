// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <memory>

#include "online/sendwindow.h"

class QLabel;
class QPushButton;
class Player;
class Score;

// The window of a finished game: the score, who played, and three ways on: send the result to
// the results list, show the top-20 list, or register for the next game. It writes the score
// back into the pupil's course file when the player came from there.
class GameFinishForm : public QDialog {
    Q_OBJECT
public:
    GameFinishForm(std::shared_ptr<Player> PlayerInfo, OnlineContext context, QWidget* mainWindow);

    void SendResult();

    Score* GameScore() const { return gameScore_; }
    QLabel* Label(int index) const { return labels_.at(static_cast<size_t>(index)); }
    QPushButton* SendButton() const { return btnSend_; }
    QPushButton* TopChartButton() const { return btnTopChart_; }
    QPushButton* NewGameButton() const { return btnNewGame_; }

signals:
    void TopChartRequested();
    void NewGameRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void WriteStudentPoints();

    std::shared_ptr<Player> player_;
    OnlineContext context_;
    QStringList texts_;

    Score* gameScore_ = nullptr;
    std::array<QLabel*, 5> labels_{};
    QPushButton* btnNewGame_ = nullptr;
    QPushButton* btnTopChart_ = nullptr;
    QPushButton* btnSend_ = nullptr;
};
