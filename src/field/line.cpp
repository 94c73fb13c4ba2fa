// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/line.h"

#include <stdexcept>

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

const Field& Line::FieldAt(int index) const
{
    if (index < 0 || index >= FieldCount)
        throw std::out_of_range("brick cell index " + std::to_string(index));
    return fields_[static_cast<size_t>(index)];
}

Field& Line::At(int index)
{
    return const_cast<Field&>(std::as_const(*this).FieldAt(index));
}

void Line::GenerateContent(const QStringList& AvaliableChars, RandomGenerator& random)
{
    if (AvaliableChars.isEmpty())
        throw std::invalid_argument("GenerateContent needs at least one token");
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
    if (Char.isEmpty())
        throw std::invalid_argument("EmptyFieldIfMatch needs a character");
    const QString word = CharacterWord(Char.at(0));
    for (auto& field : fields_) {
        if (field.Char() == word)
            field.SetChar({});
    }
}

void Line::SetCharToField(int FieldPointer, const QString& Char)
{
    At(FieldPointer).SetChar(Char);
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
