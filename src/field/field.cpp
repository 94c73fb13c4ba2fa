// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/field.h"

#include <stdexcept>

namespace {

struct ColorRange {
    int first;
    int last;
    Rgb color;
};

const ColorRange kBrickColors[] = {
    {101, 132, Rgb{160, 41, 210}},
    {208, 211, Rgb{160, 41, 210}},
    {133, 151, Rgb{65, 5, 240}},
    {152, 167, Rgb{249, 21, 203}},
    {168, 183, Rgb{241, 164, 14}},
    {184, 207, Rgb{105, 171, 75}},
    {212, 243, Rgb{105, 171, 75}},
};

} // namespace

std::optional<Rgb> BrickColor(int pictureId)
{
    for (const auto& range : kBrickColors) {
        if (pictureId >= range.first && pictureId <= range.last)
            return range.color;
    }
    return std::nullopt;
}

bool BrickPictureExists(int pictureId)
{
    return pictureId >= 101 && pictureId <= 243;
}

void Field::SetChar(const QString& token)
{
    if (token.isEmpty()) {
        word_.clear();
        pictureId_ = 0;
        color_ = EmptyColor;
        return;
    }
    if (token.size() < 6)
        throw std::invalid_argument("brick token too short: " + token.toStdString());
    bool isNumber = false;
    const int id = token.left(3).toInt(&isNumber);
    if (!isNumber || token.at(3) != u'*')
        throw std::invalid_argument("brick token without a picture id: " + token.toStdString());
    if (!BrickPictureExists(id))
        throw std::invalid_argument("no brick picture " + std::to_string(id));

    word_ = token.mid(4, token.size() - 5);
    pictureId_ = id;
    if (const auto color = BrickColor(id))
        color_ = *color;
}

QString Field::FullChar() const
{
    if (IsEmpty())
        return {};
    return QString::number(pictureId_) + u'*' + word_.trimmed() + u'*';
}
