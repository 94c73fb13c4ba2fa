// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lang/languageform.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "field/bitmaps.h"
#include "field/highcontrast.h"
#include "lang/translations.h"

namespace {

QFont UiFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

LanguageForm::LanguageForm(int currentLan, QWidget* mainWindow)
    : QDialog(mainWindow)
{
    // Deleted when closed, and the main window takes no input while this window is open.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setFixedSize(359, 241);
    PlaceBesideMainWindow(this, mainWindow);

    // The panel is created first, so the widgets created after it are stacked above it.
    auto* panel = new QLabel(this);
    panel->setGeometry(rect());
    panel->setPixmap(Bitmap(QStringLiteral("LanguagePanel")));

    heading_ = new QLabel(this);
    heading_->setGeometry(24, 32, 313, 15);
    heading_->setFont(UiFont(13, true));
    heading_->setStyleSheet(HighContrast::TextStyle(QColor(80, 177, 54)));

    auto* line = new QFrame(this);
    line->setGeometry(24, 47, 313, 2);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgb(30, 90, 20); background: rgb(30, 90, 20);"));

    cLanguages_ = new QComboBox(this);
    cLanguages_->setGeometry(24, 52, 169, 24);
    cLanguages_->setFont(UiFont(12));
    // Items are in language-index order, so a combo index is a language number both for
    // setCurrentIndex here and for LanguageChosen.
    cLanguages_->addItems(Translations::LanguageNames());
    cLanguages_->setCurrentIndex(currentLan);
    heading_->setBuddy(cLanguages_);

    btnContinue_ = new QPushButton(this);
    btnContinue_->setGeometry(208, 206, 137, 23);
    btnContinue_->setFont(UiFont(13));
    btnContinue_->setDefault(true);

    // The texts are shown before the connections are made, and activated fires only on a choice by
    // the user, so the setup triggers no preview.
    ShowTexts(currentLan);
    setWindowTitle(Translations::LanguageFormCaption(currentLan));
    connect(cLanguages_, &QComboBox::activated, this, &LanguageForm::PreviewLanguage);
    connect(btnContinue_, &QPushButton::clicked, this, &LanguageForm::ConfirmLanguage);
}

void LanguageForm::ShowTexts(int lan)
{
    const QStringList texts = Translations::LanguageFormTexts(lan).split(u'|');
    heading_->setText(texts.value(0));
    // The heading's text doubles as the combo box's accessible name, and both follow the previewed
    // language.
    cLanguages_->setAccessibleName(texts.value(0));
    btnContinue_->setText(texts.value(1));
}

void LanguageForm::PreviewLanguage(int lan)
{
    ShowTexts(lan);
    // The preview's title is entry 0 alone, without the title entry and version that
    // LanguageFormCaption adds.
    setWindowTitle(Translations::LanguageFormTexts(lan).split(u'|').value(0));
}

void LanguageForm::ConfirmLanguage()
{
    // The signal goes out before close, which with WA_DeleteOnClose deletes the window.
    emit LanguageChosen(cLanguages_->currentIndex());
    close();
}
