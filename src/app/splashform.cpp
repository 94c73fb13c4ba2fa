// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/splashform.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "field/bitmaps.h"

SplashForm::SplashForm(int lan, std::function<void()> openMainWindow, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , openMainWindow_(std::move(openMainWindow))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(319, 179);
    picture1_ = new QLabel(this);
    picture1_->setGeometry(rect());
    picture1_->setPixmap(Bitmap(10000 + 40 * (lan >= 0 && lan <= 4 ? lan : 0) + 6));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    timerStart_ = new QTimer(this);
    timerStart_->setInterval(TickInterval);
    connect(timerStart_, &QTimer::timeout, this, &SplashForm::AdvanceSplashClock);
    timerStart_->start();
}

void SplashForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The keyboard must reach the splash, so that any key skips it; a window manager does not
    // hand the focus to a splash window by itself.
    activateWindow();
}

void SplashForm::AdvanceSplashClock()
{
    splashTicks_ += 1000;
    if (splashTicks_ >= 8000)
        OpenMainWindow();
}

void SplashForm::keyPressEvent(QKeyEvent*)
{
    OpenMainWindow();
}

void SplashForm::mousePressEvent(QMouseEvent*)
{
    OpenMainWindow();
}

void SplashForm::OpenMainWindow()
{
    timerStart_->stop();
    if (opened_)
        return;
    opened_ = true;
    openMainWindow_();
    close();
}
