// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class MainForm;
class QTimer;

// Writes what the program shows to a JSON file whenever it changes: the active window, the
// focused control and its text, the engine's current line and clocks, the registered player,
// and where the start and new-game buttons are on the screen. An outside test reads it to know
// which keys a pupil would press next; the keys themselves go through the real keyboard.
class StateProbe : public QObject {
    Q_OBJECT
public:
    StateProbe(const QString& path, QObject* parent = nullptr);

    void SetMainForm(MainForm* window) { window_ = window; }

    // The state as written, for tests.
    QByteArray Snapshot();

private:
    void WriteIfChanged();

    QString path_;
    QPointer<MainForm> window_;
    QTimer* timer_ = nullptr;
    QByteArray last_;
    bool wasActive_ = false;
    int gamesEnded_ = 0;
};
