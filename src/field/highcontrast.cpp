// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/highcontrast.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleHints>
#include <cmath>
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
#include <QAccessibilityHints>
#endif

namespace HighContrast {
namespace {

// Every function below reads this one flag; SetOn is the only writer.
bool on = false;

QString Rgb(const QColor& colour)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// Turns an sRGB channel from 0 to 255 into linear light from 0 to 1. Dark values follow a straight
// line, and the rest follow the 2.4 power curve.
double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour)
{
    // Green weighs most and blue least: pure yellow (255, 255, 0) comes to 0.2126 + 0.7152 =
    // 0.9278.
    return 0.2126 * Linear(colour.red()) + 0.7152 * Linear(colour.green()) + 0.0722 * Linear(colour.blue());
}

QPalette HighContrastPalette()
{
    QPalette palette;
    // Active and Inactive get the same colours, so a window that loses the focus keeps its
    // contrast.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, Qt::black);
        palette.setColor(group, QPalette::WindowText, Qt::white);
        // Input boxes are black text on white, unlike the black ground of windows and buttons.
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::AlternateBase, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::Button, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::white);
        palette.setColor(group, QPalette::Highlight, FocusColour);
        palette.setColor(group, QPalette::HighlightedText, Qt::black);
        palette.setColor(group, QPalette::ToolTipBase, Qt::black);
        palette.setColor(group, QPalette::ToolTipText, Qt::white);
        // Light, Mid and Dark are white, so the edges a style draws from them show on the black
        // ground.
        palette.setColor(group, QPalette::Light, Qt::white);
        palette.setColor(group, QPalette::Mid, Qt::white);
        palette.setColor(group, QPalette::Dark, Qt::white);
    }
    // A disabled text stays readable: light grey on black is still above 9:1.
    palette.setColor(QPalette::Disabled, QPalette::Window, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(170, 170, 170));
    palette.setColor(QPalette::Disabled, QPalette::Button, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(170, 170, 170));
    // A disabled input box turns light grey and keeps its black text.
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(210, 210, 210));
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    return palette;
}

// The frames a style draws around the focused control are thin and take the ground's colour;
// here every control that takes the focus gets a frame a pupil with low vision finds at once.
QString FocusFrames()
{
    const QString yellow = Rgb(FocusColour);
    return QStringLiteral(
               "QPushButton { background: black; color: white; border: 2px solid white; padding: 1px 6px; }"
               "QPushButton:disabled { color: rgb(170, 170, 170); border-color: rgb(170, 170, 170); }"
               "QLineEdit, QComboBox { background: white; color: black; border: 2px solid white; }"
               "QLineEdit:disabled { background: rgb(210, 210, 210); }"
               "QComboBox QAbstractItemView { background: white; color: black;"
               " selection-background-color: black; selection-color: white; }"
               "QPushButton:focus, QLineEdit:focus, QComboBox:focus { border: 3px solid %1; }"
               // The marks of option buttons and check boxes: a white ring, filled white when
               // chosen, the ring yellow with the focus; a frame round the whole control would
               // leave no room for the mark.
               "QRadioButton::indicator, QCheckBox::indicator"
               " { width: 10px; height: 10px; border: 3px solid white; background: black; }"
               "QRadioButton::indicator { border-radius: 8px; }"
               "QRadioButton::indicator:checked, QCheckBox::indicator:checked { background: white; }"
               "QRadioButton::indicator:focus, QCheckBox::indicator:focus { border-color: %1; }")
        .arg(yellow);
}

} // namespace

bool On()
{
    return on;
}

void SetOn(bool value)
{
    // The flag is stored even with no QApplication, so the style-text functions still follow it.
    // Only the palette and the style sheet need the application.
    on = value;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    if (on) {
        QApplication::setPalette(HighContrastPalette());
        app->setStyleSheet(FocusFrames());
    } else {
        // Switching off gives back the style's standard palette and clears the whole application
        // style sheet.
        QApplication::setPalette(QApplication::style()->standardPalette());
        app->setStyleSheet(QString());
    }
}

bool DesktopAsks()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
    return QGuiApplication::styleHints()->accessibility()->contrastPreference() == Qt::ContrastPreference::HighContrast;
#else
    return false;
#endif
}

QString TextStyle(const QColor& background, const QColor& text)
{
    // The designed text colour is ignored here; every text becomes white on black.
    if (on)
        return QStringLiteral("background: black; color: white;");
    return QStringLiteral("background: %1; color: %2;").arg(Rgb(background), Rgb(text));
}

QString SignalTextStyle(const QColor& background, const QColor& text)
{
    if (!on)
        return TextStyle(background, text);
    // The ground stays, and the text takes whichever of black or white contrasts more; a tie picks
    // black. Yellow gives 0.9778 / 0.05 ≈ 19.6 against black and 1.05 / 0.9778 ≈ 1.07 against
    // white, so it takes black text.
    const QColor best = ContrastRatio(background, Qt::black) >= ContrastRatio(background, Qt::white) ? Qt::black : Qt::white;
    return QStringLiteral("background: %1; color: %2;").arg(Rgb(background), Rgb(best));
}

QString GroundStyle(const QColor& background)
{
    // A ground carries no text colour, so high contrast needs only the black.
    return QStringLiteral("background: %1;").arg(on ? QStringLiteral("black") : Rgb(background));
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 added to each side keeps black from dividing by zero. Putting the brighter colour
    // on top keeps the ratio at 1 or more.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace HighContrast
