// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

// A clock of digit pictures, 71 x 19: hours, minutes, seconds and tenths (H:MM:SS,t).
class DigitClock : public QWidget {
    Q_OBJECT
public:
    static constexpr int SlotCount = 6;
    static constexpr int32_t Overflow = 32768000;

    explicit DigitClock(QWidget* parent = nullptr);

    // Shows NewTime milliseconds, from 0 to Overflow - 1. Any other time asserts in a debug build;
    // a release build keeps the time shown.
    void SetTime(int32_t NewTime);
    void SetBackground(const QPixmap& NewBackground);
    // The six digits of the last time shown.
    QString TimeString() const { return digits_; }
    // The digit picture id in a slot, 0 for none.
    int SlotPicture(int slot) const { return slots_.at(static_cast<size_t>(slot)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap background_;
    QString digits_;
    std::array<int, SlotCount> slots_{};
};
