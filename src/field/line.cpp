// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/line.h"

#include <QtGlobal>

#include "field/randomindex.h"

QString CharacterWord(QChar typed)
{
    switch (typed.unicode()) {
    case 13: return QStringLiteral("ENT");
    case 32: return QStringLiteral("MEZ");
    case 42: return QStringLiteral("HVE");
    default: return QString(typed);
    }
}

QChar TypedCharacter(QStringView word)
{
    if (word == u"ENT")
        return QChar(13);
    if (word == u"MEZ")
        return u' ';
    if (word == u"HVE")
        return u'*';
    return word.isEmpty() ? QChar() : word.front();
}

// The calls below run inside the engine's timers and key handlers, where an exception would
// leave Qt's event loop: a caller's mistake stops a debug build at its assertion, and a release
// build refuses the call (an index outside the row reads as an empty cell) and plays on.
const Field& Line::FieldAt(int index) const
{
    static const Field outside;
    const bool inRow = index >= 0 && index < FieldCount;
    Q_ASSERT_X(inRow, "Line::FieldAt", "brick cell index outside 0 to 9");
    return inRow ? fields_[static_cast<size_t>(index)] : outside;
}

void Line::GenerateContent(const QStringList& AvaliableChars, RandomGenerator& random)
{
    Q_ASSERT_X(!AvaliableChars.isEmpty(), "Line::GenerateContent", "needs at least one token");
    if (AvaliableChars.isEmpty())
        return;
    for (auto& field : fields_)
        field.SetChar(AvaliableChars.at(random.RandomIndex(AvaliableChars.size())));
}

QString Line::FieldChar(int Pointer) const
{
    return FieldAt(Pointer).Char();
}

QString Line::FieldFullChar(int Pointer) const
{
    return FieldAt(Pointer).FullChar();
}

void Line::EmptyFieldIfMatch(const QString& Char)
{
    Q_ASSERT_X(!Char.isEmpty(), "Line::EmptyFieldIfMatch", "needs a character");
    if (Char.isEmpty())
        return;
    const QString word = CharacterWord(Char.at(0));
    for (auto& field : fields_) {
        if (field.Char() == word)
            field.SetChar({});
    }
}

void Line::SetCharToField(int FieldPointer, const QString& Char)
{
    const bool inRow = FieldPointer >= 0 && FieldPointer < FieldCount;
    Q_ASSERT_X(inRow, "Line::SetCharToField", "brick cell index outside 0 to 9");
    if (inRow)
        fields_[static_cast<size_t>(FieldPointer)].SetChar(Char);
}

bool Line::AnyFieldContainChar(const QString& Char) const
{
    for (const auto& field : fields_) {
        if (!field.IsEmpty() && field.Char() == Char)
            return true;
    }
    return false;
}

bool Line::IsEmpty() const
{
    for (const auto& field : fields_) {
        if (!field.IsEmpty())
            return false;
    }
    return true;
}

void Line::EmptyContent()
{
    for (auto& field : fields_)
        field.SetChar({});
}
