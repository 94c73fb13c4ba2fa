// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <cstdint>

// What a screen reader says for the controls and displays that show no text of their own (the
// picture buttons, the digit displays, the wall, the address boxes), in the five languages.
namespace AccessibleTexts {

enum class Entry {
    Start,          // the start button
    Sound,          // the sound switch and its menu entry
    RoundTime,      // the round's clock
    GameTime,       // the game's clock
    Score,          // the score display
    Wall,           // the play field
    CharactersLeft, // before the characters left in the current line
    NoLine,         // the play field between games
    Space,          // the space brick
    Enter,          // the Enter brick
    ProxyAddress,   // before the number of an address part, 1 to 4
    ProxyPort,
    Login,
    Password,
    Mark,           // a top-20 row's check box, before the row's order and player
};

// The text in language `lan` (0 CZ, 1 DE, 2 PL, 3 SK, 4 EN); English outside 0 to 4.
QString Text(Entry entry, int lan);

// The spoken form of a brick's character word: the space and Enter bricks by name, every
// other brick by its characters.
QString BrickText(const QString& word, int lan);

// A clock's time as a screen reader says it: hours, minutes, seconds and tenths, "0:01:05,3".
QString ClockText(int32_t ms);

} // namespace AccessibleTexts
