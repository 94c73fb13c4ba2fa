// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/linewidget.h"

#include <QPaintEvent>
#include <QPainter>

#include "field/bitmaps.h"

namespace {

// The mortar colour fills the gaps between the cells.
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
    // With an opaque paint event Qt erases nothing first, so paintEvent must itself fill every
    // pixel it is asked to repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    Refresh();
}

QSize LineWidget::sizeHint() const
{
    // Nine pitches place the last cell, and one cell width finishes the row.
    return {CellPitch * (Line::FieldCount - 1) + CellWidth, CellHeight};
}

void LineWidget::Refresh()
{
    for (int i = 0; i < Line::FieldCount; ++i) {
        const Field& field = line_.FieldAt(i);
        // An empty cell is stored as picture 0, so only its colour is painted.
        const int pictureId = field.IsEmpty() ? 0 : field.PictureId();
        Shown& shown = shown_[static_cast<size_t>(i)];
        // The picture id and colour are cached per cell. Only cells whose picture id or colour
        // changed load their pixmap and schedule a repaint, so an unchanged row costs no painting.
        if (shown.pictureId == pictureId && shown.color == field.Color())
            continue;
        shown.pictureId = pictureId;
        shown.color = field.Color();
        shown.picture = pictureId ? Bitmap(pictureId) : QPixmap();
        update(CellRect(i));
    }
}

void LineWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    // Mortar goes under the whole dirty area first, covering the gaps that no cell rectangle
    // paints.
    painter.fillRect(dirty, kMortar);
    for (int i = 0; i < Line::FieldCount; ++i) {
        const QRect cell = CellRect(i);
        // Cells outside the dirty area are skipped; only the region scheduled by Refresh is
        // redrawn.
        if (!dirty.intersects(cell))
            continue;
        const Shown& shown = shown_[static_cast<size_t>(i)];
        painter.fillRect(cell, ToQColor(shown.color));
        // The brick picture sits centred on the cell, flush with its top edge.
        if (!shown.picture.isNull())
            painter.drawPixmap(QPointF(cell.x() + 13.5, 0), shown.picture);
    }
}
