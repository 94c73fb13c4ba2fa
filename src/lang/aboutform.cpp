// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lang/aboutform.h"

#include <QLabel>
#include <QPushButton>

#include "field/bitmaps.h"
#include "field/highcontrast.h"
#include "lang/translations.h"

AboutForm::AboutForm(int lan, QWidget* mainWindow)
    : QDialog(mainWindow)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(359, 291);
    PlaceBesideMainWindow(this, mainWindow);

    auto* panel = new QLabel(this);
    panel->setGeometry(rect());
    panel->setPixmap(Bitmap(QStringLiteral("AboutPanel")));

    const QStringList texts = Translations::AboutFormTexts(lan).split(u'|');
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);

    lblTitle_ = new QLabel(texts.value(1), this);
    lblTitle_->setGeometry(16, 16, 329, 25);
    font.setBold(true);
    lblTitle_->setFont(font);
    lblTitle_->setStyleSheet(HighContrast::TextStyle(QColor(82, 149, 56)) + QStringLiteral(" padding-left: 4px;"));

    lblAbout_ = new QLabel(texts.value(2), this);
    lblAbout_->setGeometry(16, 40, 329, 209);
    font.setBold(false);
    lblAbout_->setFont(font);
    lblAbout_->setWordWrap(true);
    lblAbout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The description holds the focus when the window opens, so that a screen reader reads it
    // and a key typed on reaches no button. (Text interaction would draw it in the palette's
    // text colour instead of the style's.)
    lblAbout_->setFocusPolicy(Qt::StrongFocus);
    lblAbout_->setStyleSheet(HighContrast::TextStyle(QColor(82, 149, 55)) + QStringLiteral(" padding: 4px;"));

    btnClose_ = new QPushButton(texts.value(3), this);
    btnClose_->setGeometry(232, 256, 105, 23);
    // Only Esc, a click and the focused button's own keys close the window: no default button
    // for Enter, and the button takes the focus from Tab alone, so a pupil typing on does not
    // close it by accident.
    btnClose_->setAutoDefault(false);
    btnClose_->setFocusPolicy(Qt::TabFocus);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::close);

    setWindowTitle(Translations::AboutFormCaption(lan));
    lblAbout_->setFocus();
}
