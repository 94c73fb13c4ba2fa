#include "app/playfield.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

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

bool PlayField::focusNextPrevChild(bool)
{
    return false;
}

void PlayField::SetBackground(const QPixmap& background)
{
    background_ = background;
    update();
}

void PlayField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!background_.isNull()) {
        painter.drawPixmap(0, 0, background_);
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
