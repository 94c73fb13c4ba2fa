// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

// The picture shown while the program starts. It opens the main window after 16 s, or at once
// on a key press or a click, and then closes.
class SplashForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int TickInterval = 2000;

    SplashForm(int lan, std::function<void()> openMainWindow, QWidget* parent = nullptr);

    void AdvanceSplashClock();
    int SplashTicks() const { return splashTicks_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OpenMainWindow();

    std::function<void()> openMainWindow_;
    QTimer* timerStart_ = nullptr;
    QLabel* picture1_ = nullptr;
    int splashTicks_ = 0;
    bool opened_ = false;
};
