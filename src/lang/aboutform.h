// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The game's title and description in the language current when it opened. Esc and the Close
// button (clicked, or reached with Tab and pressed) close it; no other key does.
class AboutForm : public QDialog {
    Q_OBJECT
public:
    AboutForm(int lan, QWidget* mainWindow);

    QLabel* Title() const { return lblTitle_; }
    QLabel* About() const { return lblAbout_; }
    QPushButton* CloseButton() const { return btnClose_; }

private:
    QLabel* lblTitle_ = nullptr;
    QLabel* lblAbout_ = nullptr;
    QPushButton* btnClose_ = nullptr;
};
