// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "results/studentfile.h"

// Registration and result of one game, shared by reference between the windows.
class Player {
public:
    // This returns null when the held file's default value is empty, or when querying it throws.
    // IsStuObject tests only the held pointer, so the two can disagree.
    std::shared_ptr<StudentFile> StuObject() const;
    bool IsStuObject() const;
    // A file whose default value is empty is ignored and the previous file is kept. Passing null
    // clears the file.
    void SetStuObject(std::shared_ptr<StudentFile> file);

    QString Name() const { return name_; }
    void SetName(const QString& v) { name_ = v; }
    QString Surname() const { return surname_; }
    void SetSurname(const QString& v) { surname_ = v; }
    QString School() const { return school_; }
    void SetSchool(const QString& v) { school_ = v; }

    int16_t BornYear() const { return bornYear_; }
    void SetBornYear(int16_t v) { bornYear_ = v; }
    int16_t Score() const { return score_; }
    void SetScore(int16_t v) { score_ = v; }
    int16_t Difficulty() const { return difficulty_; }
    void SetDifficulty(int16_t v) { difficulty_ = v; }

    // OLE Automation date: days since 30 December 1899, time of day as the fraction.
    double GameDate() const { return gameDate_; }
    void SetGameDate(double v) { gameDate_ = v; }

    QString Language() const { return language_; }
    void SetLanguage(const QString& v) { language_ = v; }

    int16_t MajorVer() const { return majorVer_; }
    void SetMajorVer(int16_t v) { majorVer_ = v; }
    int16_t MinorVer() const { return minorVer_; }
    void SetMinorVer(int16_t v) { minorVer_ = v; }

private:
    QString name_;
    QString surname_;
    QString school_;
    // BornYear and Score start at -1, and ResultFields writes them as "-1" when they are never
    // set.
    int16_t bornYear_ = -1;
    int16_t score_ = -1;
    int16_t difficulty_ = 0;
    // A value of 0.0 is midnight on 30 December 1899; DateText shows it as "30.12.1899".
    double gameDate_ = 0.0;
    QString language_;
    int16_t majorVer_ = 0;
    int16_t minorVer_ = 0;
    std::shared_ptr<StudentFile> stuObject_;
};
