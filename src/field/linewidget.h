#pragma once

#include <QWidget>

class Line;

// Paints one brick line of the wall: ten cells of 46 x 28 pixels, 2 pixels apart.
class LineWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellWidth = 46;
    static constexpr int CellHeight = 28;
    static constexpr int CellPitch = 48;

    LineWidget(const Line& line, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Line& line_;
};
