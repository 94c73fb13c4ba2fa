// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

// Switches the whole program to one of the five languages. Choosing a language shows this
// window's own texts in it at once; Continue makes it the program's language.
class LanguageForm : public QDialog {
    Q_OBJECT
public:
    LanguageForm(int currentLan, QWidget* mainWindow);

    QComboBox* Languages() const { return cLanguages_; }
    QPushButton* ContinueButton() const { return btnContinue_; }
    QLabel* Heading() const { return heading_; }

signals:
    void LanguageChosen(int lan);

private:
    void PreviewLanguage(int lan);
    void ConfirmLanguage();
    void ShowTexts(int lan);

    QLabel* heading_ = nullptr;
    QComboBox* cLanguages_ = nullptr;
    QPushButton* btnContinue_ = nullptr;
};
