// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/digitclock.h"

#include <QPainter>

#include "field/bitmaps.h"
#include "field/picturefrombytes.h"

namespace {

constexpr int kSlotX[DigitClock::SlotCount] = {1, 14, 24, 38, 48, 61};
constexpr int kFirstDigitPicture = 1;
constexpr int kSlotWidth = 10;

} // namespace

DigitClock::DigitClock(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(71, 19);
}

void DigitClock::SetTime(int32_t NewTime)
{
    // Set from the engine's ticks, where nothing may be thrown: a time the clock cannot show is
    // the caller's mistake, stopped at the assertion in a debug build and refused (the clock
    // keeps what it shows) in a release build.
    Q_ASSERT_X(NewTime >= 0, "DigitClock::SetTime", "a clock cannot show a negative time");
    Q_ASSERT_X(NewTime < Overflow, "DigitClock::SetTime", "clock time overflows its seconds counter");
    if (NewTime < 0 || NewTime >= Overflow)
        return;

    const int seconds = NewTime / 1000;
    const int hours = seconds / 3600;
    const int minutes = (seconds - 3600 * hours) / 60;
    const int secs = seconds - 3600 * hours - 60 * minutes;
    const int tenths = NewTime % 1000 / 100;
    const QString digits = QStringLiteral("%1%2%3%4")
                               .arg(hours)
                               .arg(minutes, 2, 10, QChar(u'0'))
                               .arg(secs, 2, 10, QChar(u'0'))
                               .arg(tenths);
    if (digits == digits_)
        return;
    digits_ = digits;
    // Only the digits that changed are drawn again: a tenth of a second is one slot.
    for (int i = 0; i < SlotCount; ++i) {
        const int picture = digits_.at(i).digitValue() + kFirstDigitPicture;
        if (slots_[static_cast<size_t>(i)] == picture)
            continue;
        slots_[static_cast<size_t>(i)] = picture;
        update(kSlotX[i], 0, kSlotWidth, height());
    }
}

void DigitClock::SetBackground(const QPixmap& NewBackground)
{
    background_ = NewBackground;
    // A background that covers the clock spares the window painting beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, CoversWidget(background_, size()));
    update();
}

void DigitClock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!background_.isNull())
        painter.drawPixmap(0, 0, background_);
    for (int i = 0; i < SlotCount; ++i) {
        if (const int picture = slots_[static_cast<size_t>(i)])
            painter.drawPixmap(kSlotX[i], 0, CustomPicture(picture));
    }
}
