// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "field/field.h"

class RandomGenerator;

// One row of ten brick cells. A cell index outside 0 to 9 is a caller's mistake: it asserts in a
// debug build; a release build reads an empty cell and writes nothing.
class Line {
public:
    static constexpr int FieldCount = 10;

    void GenerateContent(const QStringList& AvaliableChars, RandomGenerator& random);
    QString FieldChar(int Pointer) const;
    QString FieldFullChar(int Pointer) const;
    void EmptyFieldIfMatch(const QString& Char);
    void SetCharToField(int FieldPointer, const QString& Char);
    bool AnyFieldContainChar(const QString& Char) const;
    bool IsEmpty() const;
    void EmptyContent();

    const Field& FieldAt(int index) const;

private:
    std::array<Field, FieldCount> fields_;
};

// The character word of a typed character: "ENT" for Enter (13), "MEZ" for the space bar,
// "HVE" for the asterisk, the character itself otherwise.
QString CharacterWord(QChar typed);
// The typed character of a character word: the inverse of CharacterWord.
QChar TypedCharacter(QStringView word);
