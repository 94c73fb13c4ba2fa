// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>

// A signed number of up to five digits in digit pictures, centred, on a wooden 89 x 26 panel.
class Score : public QWidget {
    Q_OBJECT
public:
    static constexpr int SlotCount = 5;
    static constexpr int MinusPicture = 30;

    explicit Score(QWidget* parent = nullptr);

    // Stores the value; values from 99 999 on (either sign) leave the display as it was.
    void SetScore(int32_t NewValue);
    int32_t Value() const { return value_; }
    // The picture id in a digit slot, 0 for none; the minus sign shows as MinusPicture.
    int SlotPicture(int slot) const { return slots_.at(static_cast<size_t>(slot)); }
    // The picture in the sign place left of the digits (four- and five-digit values).
    int SignumPicture() const { return signum_; }
    // Where a digit slot is drawn.
    static QRect SlotRect(int slot);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap background_;
    int32_t value_ = 0;
    std::array<int, SlotCount> slots_{};
    int signum_ = 0;
};
