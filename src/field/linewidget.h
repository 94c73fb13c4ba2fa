// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>

#include "field/field.h"
#include "field/line.h"

// Paints one brick line of the wall: ten cells of 46 x 28 pixels, 2 pixels apart.
class LineWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellWidth = 46;
    static constexpr int CellHeight = 28;
    static constexpr int CellPitch = 48;

    LineWidget(const Line& line, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // Repaints the cells whose brick changed since they were last shown, and only those.
    void Refresh();
    static QRect CellRect(int index) { return {CellPitch * index, 0, CellWidth, CellHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What a cell shows: its colour and its brick picture (none for an empty cell).
    struct Shown {
        int pictureId = 0;
        Rgb color = Field::EmptyColor;
        QPixmap picture;
    };

    const Line& line_;
    std::array<Shown, Line::FieldCount> shown_{};
};
