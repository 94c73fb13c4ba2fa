// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/picturebutton.h"

#include <QKeyEvent>
#include <QPainter>

#include "field/highcontrast.h"

PictureButton::PictureButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // Tab alone gives the focus, so a mouse click leaves it on the play field and typing goes on
    // there.
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::SetPictures(const QPixmap& normal, const QPixmap& pressed)
{
    normal_ = normal;
    pressed_ = pressed;
    update();
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    // Space is the button's own key already (pressed on the press, clicked on the release).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        // Enter and Return show the press briefly and then click, as Space does; an auto-repeated
        // key is ignored, so holding Enter gives one click.
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The pressed picture shows only while the button is held and one was given; otherwise the
    // normal picture stays.
    const QPixmap& picture = isDown() && !pressed_.isNull() ? pressed_ : normal_;
    painter.drawPixmap(0, 0, picture);
    if (!hasFocus())
        return;
    painter.setBrush(Qt::NoBrush);
    // A 4-pixel black frame with a 2-pixel light one along its middle, so one of the two tones
    // stands out on any picture.
    painter.setPen(QPen(Qt::black, 4));
    painter.drawRect(rect().adjusted(2, 2, -2, -2));
    painter.setPen(QPen(HighContrast::On() ? HighContrast::FocusColour : QColor(Qt::white), 2));
    painter.drawRect(rect().adjusted(2, 2, -2, -2));
}
