// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// A colour as the play field paints it.
struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// One brick cell: empty, or one brick (a picture id and the character word typed to clear it).
// Tokens have the form "203*a*": picture id, '*', character word, '*'.
// The words "MEZ", "ENT" and "HVE" stand for the space bar, Enter and the asterisk.
class Field {
public:
    static constexpr Rgb EmptyColor{105, 171, 75};

    QString Char() const { return word_; }
    // The empty string empties the cell; anything else must be a token (std::invalid_argument otherwise).
    void SetChar(const QString& token);
    QString FullChar() const;

    int PictureId() const { return pictureId_; }
    Rgb Color() const { return color_; }
    bool IsEmpty() const { return word_.isEmpty(); }

private:
    QString word_;
    int pictureId_ = 0;
    Rgb color_ = EmptyColor;
};

// The brick background colour of a picture id; none for ids the colour table does not cover.
std::optional<Rgb> BrickColor(int pictureId);

// Brick pictures exist for ids 101 to 243.
bool BrickPictureExists(int pictureId);
