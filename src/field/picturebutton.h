// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A button drawn only by its picture (the start button, the sound switch). Tab reaches it and
// Space or Enter presses it; a click does not take the focus from the play field. Its focus is a
// two-tone frame that shows on any picture.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);
    void SetPictures(const QPixmap& normal, const QPixmap& pressed = {});
    QPixmap Picture() const { return normal_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap normal_;
    QPixmap pressed_;
};
