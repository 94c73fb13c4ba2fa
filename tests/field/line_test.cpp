// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <stdexcept>

#include "field/line.h"
#include "field/randomindex.h"

namespace {

// Writes each token into its cell index; cells not listed stay empty.
Line LineOf(std::initializer_list<std::pair<int, const char*>> bricks)
{
    Line line;
    for (const auto& [index, token] : bricks)
        line.SetCharToField(index, QString::fromUtf8(token));
    return line;
}

TEST(Field, WritingTokensSetsWordPictureAndColour)
{
    struct Case {
        const char* token;
        const char* word;
        int picture;
        Rgb color;
    };
    // A token is the picture id, the word and a closing star; the word is the text between the
    // stars, and the colour comes from the id's range.
    const Case cases[] = {
        {"101*ý*", "ý", 101, {160, 41, 210}},
        {"151*MEZ*", "MEZ", 151, {65, 5, 240}},
        {"207*ENT*", "ENT", 207, {105, 171, 75}},
        {"210*ó*", "ó", 210, {160, 41, 210}},
        {"160*č*", "č", 160, {249, 21, 203}},
        {"174*.*", ".", 174, {241, 164, 14}},
    };
    for (const Case& c : cases) {
        Field field;
        field.SetChar(QString::fromUtf8(c.token));
        EXPECT_EQ(field.Char(), QString::fromUtf8(c.word)) << c.token;
        EXPECT_EQ(field.PictureId(), c.picture) << c.token;
        EXPECT_EQ(field.Color(), c.color) << c.token;
        EXPECT_EQ(field.FullChar(), QString::fromUtf8(c.token)) << c.token;
    }
}

TEST(Field, ColourTableAtTheEdgesOfItsRanges)
{
    const Rgb purple{160, 41, 210}, blue{65, 5, 240}, pink{249, 21, 203}, orange{241, 164, 14}, green{105, 171, 75};
    // Each id sits on an edge of a range: 101 to 132 purple, 133 to 151 blue, 152 to 167 pink, 168
    // to 183 orange, 184 to 207 green, 208 to 211 purple and 212 to 243 green; ids outside 101 to
    // 243 have no colour.
    const std::pair<int, std::optional<Rgb>> cases[] = {
        {100, std::nullopt}, {101, purple}, {132, purple}, {133, blue}, {151, blue}, {152, pink},
        {167, pink}, {168, orange}, {183, orange}, {184, green}, {207, green}, {208, purple},
        {211, purple}, {212, green}, {236, green}, {237, green}, {243, green}, {244, std::nullopt},
    };
    for (const auto& [id, colour] : cases)
        EXPECT_EQ(BrickColor(id), colour) << "picture " << id;

}

TEST(Field, EmptyingRestoresTheEmptyCell)
{
    Field field;
    field.SetChar("101*ý*");
    // Writing a default Field's full token clears the cell back to picture 0 and the empty colour.
    field.SetChar(Field().FullChar());
    EXPECT_TRUE(field.IsEmpty());
    EXPECT_EQ(field.PictureId(), 0);
    EXPECT_EQ(field.Color(), Field::EmptyColor);
    EXPECT_EQ(field.FullChar(), "");
}

TEST(Field, MalformedTokensAreRejected)
{
    // Each token lacks a part or has an id that is not numeric, out of range or oddly written.
    for (const char* bad : {"a", "203*a", "abc*a*", "999*a*", "030*a*", "20a*x*"}) {
        Field field;
        // A debug build dies with this message; a release build runs the call, and either way the
        // field must stay empty.
        EXPECT_DEBUG_DEATH(field.SetChar(QString::fromUtf8(bad)), "malformed brick token") << bad;
        EXPECT_TRUE(field.IsEmpty()) << bad;
    }
}

TEST(Line, EmptyFieldIfMatchEmptiesEveryEqualCellCaseSensitively)
{
    // Matching is case-sensitive: "A" empties only the 204 cell, and "a" then empties all three
    // 203 cells.
    Line line = LineOf({{2, "203*a*"}, {5, "203*a*"}, {7, "203*a*"}, {8, "204*A*"}});
    line.EmptyFieldIfMatch("A");
    EXPECT_EQ(line.FieldChar(2), "a");
    EXPECT_EQ(line.FieldChar(8), "");
    line.EmptyFieldIfMatch("a");
    EXPECT_TRUE(line.IsEmpty());
}

TEST(Line, SpaceEnterAndAsteriskMatchTheirWords)
{
    // A typed space, carriage return and asterisk each match a word token, so typing one clears
    // every brick of that word.
    for (const auto& [typed, token] : {std::pair{QChar(32), "151*MEZ*"}, std::pair{QChar(13), "207*ENT*"},
                                       std::pair{QChar(42), "237*HVE*"}}) {
        Line line = LineOf({{0, token}, {9, token}});
        line.EmptyFieldIfMatch(QString(typed));
        EXPECT_TRUE(line.IsEmpty()) << token;
    }
    const Line line = LineOf({{4, "151*MEZ*"}});
    // Containment is checked against the word, so a space is not found in MEZ, and an empty query
    // matches nothing.
    EXPECT_FALSE(line.AnyFieldContainChar(" "));
    EXPECT_TRUE(line.AnyFieldContainChar("MEZ"));
    EXPECT_FALSE(line.AnyFieldContainChar(""));
}

TEST(Line, FullCharMovesBricksBetweenLines)
{
    const Line from = LineOf({{3, "237*HVE*"}});
    Line to = LineOf({{3, "203*a*"}, {4, "203*a*"}});
    // Copying every cell's full token copies empty cells too, which is why cell 4's brick is gone
    // afterwards.
    for (int i = 0; i < Line::FieldCount; ++i)
        to.SetCharToField(i, from.FieldFullChar(i));
    EXPECT_EQ(to.FieldFullChar(3), "237*HVE*");
    EXPECT_EQ(to.FieldAt(3).PictureId(), 237);
    EXPECT_EQ(to.FieldChar(3), "HVE");
    EXPECT_EQ(to.FieldChar(4), "");
}

TEST(Line, GenerateContentFillsAllCells)
{
    RandomGenerator random(5);
    Line line;
    EXPECT_TRUE(line.IsEmpty());
    // With a single token every draw picks it, so all cells are equal whatever the seed.
    line.GenerateContent({"203*a*"}, random);
    for (int i = 0; i < Line::FieldCount; ++i)
        EXPECT_EQ(line.FieldFullChar(i), "203*a*");
    line.EmptyContent();
    EXPECT_TRUE(line.IsEmpty());
}

// These calls run inside the engine's timers, where nothing may be thrown: a caller's mistake
// stops a debug build at its assertion (a death test there), and a release build refuses it
// (the statement runs here) leaving the line as it was.
TEST(Line, CallerErrorsAreReported)
{
    RandomGenerator random(5);
    Line line;
    line.GenerateContent({"203*a*"}, random);
    // An empty token list, an empty match and the indexes 10, -1 and FieldCount are each refused;
    // the loop below checks that none of them changed the line.
    EXPECT_DEBUG_DEATH(line.GenerateContent({}, random), "at least one token");
    EXPECT_DEBUG_DEATH(line.EmptyFieldIfMatch(""), "needs a character");
    // The inner EXPECT_EQ runs only in a release build, which must return an empty word for the
    // bad index.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(line.FieldChar(10), ""), "outside 0 to 9");
    EXPECT_DEBUG_DEATH(EXPECT_EQ(line.FieldFullChar(-1), ""), "outside 0 to 9");
    EXPECT_DEBUG_DEATH(line.SetCharToField(-1, ""), "outside 0 to 9");
    EXPECT_DEBUG_DEATH(line.SetCharToField(Line::FieldCount, ""), "outside 0 to 9");
    for (int i = 0; i < Line::FieldCount; ++i)
        EXPECT_EQ(line.FieldFullChar(i), "203*a*") << i;
}

} // namespace
