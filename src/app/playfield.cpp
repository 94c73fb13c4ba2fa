// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/playfield.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace {

// Converts a band of rows at a time: Qt spreads the conversion of a large picture over pooled
// threads, which would then idle for half a minute after this one use.
QImage ConvertedInBands(const QImage& source, QImage::Format format)
{
    constexpr int kBandRows = 32;
    QImage result(source.size(), format);
    if (result.isNull())
        return result;
    for (int top = 0; top < source.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, source.height() - top);
        const QImage band = QImage(source.constScanLine(top), source.width(), rows, source.bytesPerLine(),
                                   source.format())
                                .convertToFormat(format);
        for (int y = 0; y < rows; ++y)
            std::memcpy(result.scanLine(top + y), band.constScanLine(y),
                        size_t(std::min(band.bytesPerLine(), result.bytesPerLine())));
    }
    return result;
}

} // namespace

PlayField::PlayField(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
}

QVariant PlayField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        return int(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    case Qt::ImCursorRectangle:
        return QRect(width() / 2, height() / 2, 1, 1);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void PlayField::keyPressEvent(QKeyEvent* event)
{
    if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit TextTyped(event->text());
}

void PlayField::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty())
        emit TextTyped(event->commitString());
    event->accept();
}

bool PlayField::focusNextPrevChild(bool next)
{
    return !holdsFocus_ && QWidget::focusNextPrevChild(next);
}

void PlayField::SetBackground(const QImage& background)
{
    // Prepared once in a packed opaque format: the screen's own on a 16-bit screen, where a
    // repaint copies it as it is; three bytes a pixel elsewhere, a quarter less memory than the
    // screen's four for the largest picture the game keeps, and a repaint only unpacks the
    // few bricks it uncovers, without blending.
    const QScreen* screen = this->screen();
    const QImage::Format native = screen && screen->depth() == 16 ? QImage::Format_RGB16 : QImage::Format_RGB888;
    QImage image = ConvertedInBands(background, native);
    image.setDevicePixelRatio(background.devicePixelRatio());
    background_ = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
    update();
}

void PlayField::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!background_.isNull()) {
        // Only what was uncovered, one rectangle at a time: under a rectangular clip the
        // backdrop is copied straight into the window, where a clip of many rectangles would
        // send it through the general blending path.
        const qreal ratio = background_.devicePixelRatio();
        for (const QRect& part : event->region()) {
            painter.setClipRect(part);
            painter.drawPixmap(part, background_,
                               QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio));
        }
        return;
    }
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0.0, QColor(38, 58, 84));
    sky.setColorAt(1.0, QColor(20, 30, 44));
    painter.fillRect(rect(), sky);
    // The panel behind the clocks and the start button.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    painter.setBrush(QColor(255, 255, 255, 18));
    painter.drawRoundedRect(QRectF(8.5, 94.5, 206, 420), 10, 10);
}
