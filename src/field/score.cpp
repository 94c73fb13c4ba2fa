// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/score.h"

#include <QPainter>
#include <cstdlib>

#include "field/bitmaps.h"
#include "field/picturefrombytes.h"

namespace {

// Left edges of the five digit slots, 16 pixels apart; the first starts at 9, leaving the narrow
// sign place from 0 to 8 free.
constexpr int kSlotX[Score::SlotCount] = {9, 25, 41, 57, 73};
constexpr int kFirstDigitPicture = 11;
constexpr int32_t kShownLimit = 99999;
constexpr int kSlotWidth = 16;
constexpr int kSignumWidth = 9;
constexpr int kHeight = 26;

} // namespace

Score::Score(QWidget* parent)
    : QWidget(parent)
    , background_(Bitmap(QStringLiteral("ScoreBackground")))
{
    setFixedSize(89, 26);
    // Opaque painting is claimed only when the background covers the whole widget, since nothing
    // else is drawn beneath the digits.
    setAttribute(Qt::WA_OpaquePaintEvent, CoversWidget(background_, size()));
}

QRect Score::SlotRect(int slot)
{
    return {kSlotX[slot], 0, kSlotWidth, kHeight};
}

void Score::SetScore(int32_t NewValue)
{
    // Stored before the range check, so Value() reports even a number the display does not show.
    value_ = NewValue;
    if (NewValue <= -kShownLimit || NewValue >= kShownLimit)
        return;

    const QString digits = QString::number(std::abs(NewValue));
    const int n = static_cast<int>(digits.size());
    // Centring: three digits give first = (5 - 3) / 2 = 1, slots 1 to 3; four digits give first =
    // 0, slots 0 to 3.
    const int first = (SlotCount - n) / 2;
    std::array<int, SlotCount> places{};
    for (int i = 0; i < n; ++i)
        places[static_cast<size_t>(first + i)] = digits.at(i).digitValue() + kFirstDigitPicture;

    // The minus sign goes just left of the first digit; before four or five digits it has
    // a narrow place of its own.
    int signum = 0;
    if (NewValue < 0) {
        // From four digits no slot is free left of them; below that first is at least 1, so -42
        // puts the minus in slot 0 and the digits in slots 1 and 2.
        if (n >= 4)
            signum = MinusPicture;
        else
            places[static_cast<size_t>(first - 1)] = MinusPicture;
    }

    // Only the places that changed are drawn again.
    for (int i = 0; i < SlotCount; ++i) {
        // Only slots whose picture id differs from the one last drawn are invalidated.
        if (places[static_cast<size_t>(i)] != slots_[static_cast<size_t>(i)])
            update(SlotRect(i));
    }
    if (signum != signum_)
        update(0, 0, kSignumWidth, kHeight);
    slots_ = places;
    signum_ = signum;
}

void Score::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
    if (signum_)
        painter.drawPixmap(0, 0, CustomPicture(signum_));
    for (int i = 0; i < SlotCount; ++i) {
        if (const int picture = slots_[static_cast<size_t>(i)])
            painter.drawPixmap(kSlotX[i], 0, CustomPicture(picture));
    }
}
