// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <atomic>
#include <functional>

#include "online/sendresult.h"

class Player;
class QLabel;
class QProgressBar;
class QPushButton;

// What the results windows share: the data folder, the language they opened in, the day the
// results' ages count to, and how they speak to the user (tests answer for the user).
struct OnlineContext {
    QString dataDir;
    int lan = 0;
    // A null date means today.
    QDate today;
    // A message with an OK button.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> message;
    // A question with OK and Cancel; true for OK.
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> askOkCancel;
    // A send that lasts longer than this shows the busy window.
    int busyDelayMs = 250;

    QDate Today() const { return today.isNull() ? QDate::currentDate() : today; }
};

// Fills in the message boxes where the context has none.
OnlineContext WithStandardPrompts(OnlineContext context);

// The small window shown while a result is on its way: a line of text, a running bar and
// Cancel. Cancel, Esc and the close box all ask the send to stop.
class SendingWindow : public QDialog {
    Q_OBJECT
public:
    SendingWindow(int lan, QWidget* parent);
    QPushButton* CancelButton() const { return btnCancel_; }

signals:
    void CancelRequested();

protected:
    void reject() override;

private:
    QLabel* lblText_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

// Sends one record the way the windows do: a negative score only shows "< 0 !!!"; otherwise the
// transfer runs on a worker thread while this thread keeps painting, and a send that takes
// longer than a moment shows the busy window. Returns when the send has ended.
ResultSending::SendOutcome SendFromWindow(QWidget* parent, const OnlineContext& context, const Player& player,
    QString& ResponseTail);
// The same within an action that has read the settings already (a batch of rows).
ResultSending::SendOutcome SendFromWindow(QWidget* parent, const OnlineContext& context, const Player& player,
    QString& ResponseTail, const Settings::Snapshot& settings);

// The busy-window part alone: runs `work` on a worker thread and waits for it; `work` is
// handed the flag that Cancel sets.
ResultSending::SendOutcome RunWithBusyWindow(QWidget* parent, int lan, int delayMs,
    std::function<ResultSending::SendOutcome(const std::atomic<bool>& cancel)> work);
