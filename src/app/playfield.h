// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QWidget>

// The main window's client area: paints the backdrop and takes every typed character,
// from key presses and from input-method commits (dead keys arrive that way).
class PlayField : public QWidget {
    Q_OBJECT
public:
    explicit PlayField(QWidget* parent = nullptr);
    void SetBackground(const QImage& background);
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // While a game runs Tab is a typed key like any other; between games it moves the focus to
    // the buttons, so that the keyboard reaches them.
    void SetHoldsFocus(bool holds) { holdsFocus_ = holds; }

signals:
    void TextTyped(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QPixmap background_;
    bool holdsFocus_ = false;
};
