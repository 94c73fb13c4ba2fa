#include "field/score.h"

#include <QPainter>
#include <cstdlib>

#include "field/bitmaps.h"
#include "field/picturefrombytes.h"

namespace {

constexpr int kSlotX[Score::SlotCount] = {9, 25, 41, 57, 73};
constexpr int kFirstDigitPicture = 11;
constexpr int32_t kShownLimit = 99999;

} // namespace

Score::Score(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(89, 26);
}

void Score::SetScore(int32_t NewValue)
{
    value_ = NewValue;
    if (NewValue <= -kShownLimit || NewValue >= kShownLimit)
        return;

    const QString digits = QString::number(std::abs(NewValue));
    const int n = static_cast<int>(digits.size());
    const int first = (SlotCount - n) / 2;
    slots_.fill(0);
    for (int i = 0; i < n; ++i)
        slots_[static_cast<size_t>(first + i)] = digits.at(i).digitValue() + kFirstDigitPicture;

    // The minus sign goes just left of the first digit; before four or five digits it has
    // a narrow place of its own.
    signum_ = 0;
    if (NewValue < 0) {
        if (n >= 4)
            signum_ = MinusPicture;
        else
            slots_[static_cast<size_t>(first - 1)] = MinusPicture;
    }
    update();
}

void Score::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, Bitmap(QStringLiteral("ScoreBackground")));
    if (signum_)
        painter.drawPixmap(0, 0, CustomPicture(signum_));
    for (int i = 0; i < SlotCount; ++i) {
        if (const int picture = slots_[static_cast<size_t>(i)])
            painter.drawPixmap(kSlotX[i], 0, CustomPicture(picture));
    }
}
