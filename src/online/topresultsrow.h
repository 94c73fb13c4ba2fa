// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class Player;

// One row of the top-20 list: order, name, surname, school, year of birth, level, score, date
// (coloured by its age) and language, with a check box to mark the result.
class TopResultsRow : public QWidget {
    Q_OBJECT
public:
    explicit TopResultsRow(QWidget* parent = nullptr);

    void SetOrder(int order);
    // Fills the row; the date's colours tell the result's age on `today`.
    void SetPlayerInfo(const Player& player, QDate today);
    // Empties the row and hides its check box.
    void Clear();
    bool Selected() const;
    void SetSelected(bool selected);

    QLabel* DateLabel() const { return lblDate_; }
    QCheckBox* CheckBox() const { return chkSelected_; }
    // The row's texts from order to language, as shown.
    QStringList Texts() const;

private:
    QLabel* AddLabel(int left, int width);

    QLabel* lblOrder_ = nullptr;
    QLabel* lblName_ = nullptr;
    QLabel* lblSurname_ = nullptr;
    QLabel* lblSchool_ = nullptr;
    QLabel* lblBornYear_ = nullptr;
    QLabel* lblDifficulty_ = nullptr;
    QLabel* lblScore_ = nullptr;
    QLabel* lblDate_ = nullptr;
    QLabel* lblLanguage_ = nullptr;
    QCheckBox* chkSelected_ = nullptr;
};
