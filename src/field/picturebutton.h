// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A button drawn only by its picture (the start button, the sound switch). It never takes the
// keyboard focus, so typing stays with the game.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);
    void SetPictures(const QPixmap& normal, const QPixmap& pressed = {});
    QPixmap Picture() const { return normal_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap normal_;
    QPixmap pressed_;
};
