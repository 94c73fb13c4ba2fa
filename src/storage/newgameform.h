// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

#include "results/player.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class XmlStudentFile;

// Registration before a game: first name, surname, school, year of birth and a level from the
// list that the last game's outcome offers. Takes the pupil's data from the course's student
// file where the course is set up.
class NewGameForm : public QDialog {
    Q_OBJECT
public:
    struct Context {
        int lan = 0;
        std::shared_ptr<Player> previousPlayer;
        bool lastGameWon = false;
        // The course's students folder; empty when there is no course here.
        QString studentsFolder;
    };
    // Picks a pupil's file from the students folder; none when the choice was cancelled.
    using StudentChooser = std::function<std::shared_ptr<XmlStudentFile>(const QString& folder, QWidget* parent)>;
    // Shows a message with an OK button (title, text).
    using MessageBox = std::function<void(const QString&, const QString&)>;

    NewGameForm(Context context, QWidget* mainWindow, StudentChooser chooser = {}, MessageBox message = {});

    // The levels offered after the previous player's game, and the one chosen in advance (-1 none).
    static QList<int> OfferedDifficulties(const Player* previous, bool lastGameWon, int* preselected = nullptr);
    static bool IsBornYearValid(const QString& text, int currentYear);

    void RegisterPlayer();
    bool StudentLoaded() const { return studentLoaded_; }

    QLineEdit* NameEdit() const { return txtName_; }
    QLineEdit* SurnameEdit() const { return txtSurname_; }
    QLineEdit* SchoolEdit() const { return txtSchool_; }
    QLineEdit* BornYearEdit() const { return txtBornYear_; }
    QComboBox* Difficulties() const { return cDifficulties_; }

signals:
    void PlayerRegistered(std::shared_ptr<Player> player);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ApplyTexts();
    void FillDifficulties();
    void LoadStudentFile(const StudentChooser& chooser);
    void EnableFields(bool enabled);

    Context context_;
    MessageBox message_;
    QStringList texts_;
    QList<int> difficultyValues_;
    std::shared_ptr<XmlStudentFile> studentFile_;
    bool studentLoaded_ = false;

    QList<QLabel*> labels_;
    QLineEdit* txtName_ = nullptr;
    QLineEdit* txtSurname_ = nullptr;
    QLineEdit* txtSchool_ = nullptr;
    QLineEdit* txtBornYear_ = nullptr;
    QComboBox* cDifficulties_ = nullptr;
    QPushButton* btnContinue_ = nullptr;
};
