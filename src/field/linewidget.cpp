#include "field/linewidget.h"

#include <QPainter>

#include "field/bitmaps.h"
#include "field/line.h"

namespace {

const QColor kMortar(65, 151, 27);

QColor ToQColor(Rgb c)
{
    return QColor(c.r, c.g, c.b);
}

} // namespace

LineWidget::LineWidget(const Line& line, QWidget* parent)
    : QWidget(parent)
    , line_(line)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QSize LineWidget::sizeHint() const
{
    return {CellPitch * (Line::FieldCount - 1) + CellWidth, CellHeight};
}

void LineWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kMortar);
    for (int i = 0; i < Line::FieldCount; ++i) {
        const Field& field = line_.FieldAt(i);
        const QRect cell(CellPitch * i, 0, CellWidth, CellHeight);
        painter.fillRect(cell, ToQColor(field.Color()));
        if (field.IsEmpty())
            continue;
        // The brick picture sits centred on the cell, flush with its top edge.
        const QPixmap picture = Bitmap(field.PictureId());
        painter.drawPixmap(QPointF(cell.x() + 13.5, 0), picture);
    }
}
