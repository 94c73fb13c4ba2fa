// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/field.h"

#include <QtGlobal>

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

// The picture id of a brick token "NNN*word*", or 0 when the token is malformed or names no
// brick picture.
int TokenPictureId(const QString& token)
{
    if (token.size() < 6 || token.at(3) != u'*')
        return 0;
    bool isNumber = false;
    const int id = token.left(3).toInt(&isNumber);
    return isNumber && BrickPictureExists(id) ? id : 0;
}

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
    const int id = TokenPictureId(token);
    // Tokens come from the program's own key sets, and a brick is set inside the engine's timers:
    // a malformed one asserts in a debug build and leaves the cell as it was in a release build.
    Q_ASSERT_X(id != 0, "Field::SetChar", qPrintable(QStringLiteral("malformed brick token: ") + token));
    if (id == 0)
        return;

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
