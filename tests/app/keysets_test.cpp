// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include "app/keysets.h"

namespace {

// The level strings by id, from the copy kept apart from the program's table.
QStringList TabledLevels()
{
    // LEVELS_FIXTURE is a path given by the build.
    QFile file(QStringLiteral(LEVELS_FIXTURE));
    // An unreadable file yields an empty list, which fails the size check in the test.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList levels;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Blank lines and lines starting with '#' are notes, not levels.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        // Ids must run 1, 2, 3 … with no gap. Any id out of order, or text before the tab that is
        // not a number, empties the whole list so the size check fails.
        if (line.left(tab).toInt() != levels.size() + 1)
            return {};
        levels << line.mid(tab + 1);
    }
    return levels;
}

// Every string of every language in full, and each key set as the levels up to the difficulty
// in order, token by token.
TEST(KeySets, EveryLevelOfEveryLanguageAsTabled)
{
    const QStringList tabled = TabledLevels();
    // The table holds the languages one after another, LevelCount levels each.
    ASSERT_EQ(tabled.size(), 5 * LevelCount);
    for (int id = 1; id <= 5 * LevelCount; ++id)
        EXPECT_EQ(LevelString(id), tabled.at(id - 1)) << "id " << id;
    for (int lan = 0; lan < LanguageCount; ++lan) {
        QStringList expected;
        for (int difficulty = 1; difficulty <= LevelCount; ++difficulty) {
            // The key set at a difficulty gathers the tokens of levels 1 to that difficulty in
            // order. Skipping empty parts means a level holding only a space adds nothing. For
            // example, German (1) at difficulty 55 reads table index 1 * LevelCount + 54.
            expected += tabled.at(lan * LevelCount + difficulty - 1).split(u' ', Qt::SkipEmptyParts);
            EXPECT_EQ(BuildKeySet(lan, difficulty), expected) << "language " << lan << ", difficulty " << difficulty;
        }
    }
}

TEST(KeySets, CzechDifficultyTwo)
{
    // The first six tokens are level 1 of Czech; the last three are those that level 2 adds.
    EXPECT_EQ(BuildKeySet(0, 2), (QStringList{"203*a*", "110*j*", "180*s*", "156*k*", "164*d*", "151*MEZ*",
                                              "207*ENT*", "170*o*", "162*e*"}));
}

TEST(KeySets, EmptyGermanLevel55AddsNothing)
{
    // Id 115 is German level 55: 60 levels of Czech come first, then 55.
    EXPECT_EQ(LevelString(115), " ");
    EXPECT_EQ(BuildKeySet(1, 55), BuildKeySet(1, 54));
    // Level 56 adds exactly one token.
    EXPECT_EQ(BuildKeySet(1, 56).size(), BuildKeySet(1, 54).size() + 1);
}

TEST(KeySets, TokensPerLanguageOverAllLevels)
{
    // Token counts over all 60 levels, in language order: Czech, German, Polish, Slovak, English.
    const int expected[] = {104, 90, 89, 89, 82};
    for (int lan = 0; lan < LanguageCount; ++lan)
        EXPECT_EQ(BuildKeySet(lan, 60).size(), expected[lan]) << "language " << lan;
}

TEST(KeySets, EveryTokenIsWellFormedAndEachPictureOneCharacter)
{
    // A token is three digits, a star, then either MEZ, ENT or HVE, or one character that is
    // neither a star nor whitespace, then a closing star.
    const QRegularExpression token(QStringLiteral("^(\\d{3})\\*(MEZ|ENT|HVE|[^*\\s])\\*$"));
    QHash<QString, QString> characterOfPicture;
    for (int lan = 0; lan < LanguageCount; ++lan) {
        for (const QString& t : BuildKeySet(lan, 60)) {
            const auto match = token.match(t);
            ASSERT_TRUE(match.hasMatch()) << t.toStdString();
            const QString picture = match.captured(1);
            const QString character = match.captured(2);
            // A picture number must stand for the same character in every language where it
            // appears.
            if (characterOfPicture.contains(picture)) {
                EXPECT_EQ(characterOfPicture[picture], character) << "picture " << picture.toStdString();
            }
            characterOfPicture[picture] = character;
        }
    }
    // 138 different picture numbers across all five languages.
    EXPECT_EQ(characterOfPicture.size(), 138);
    EXPECT_EQ(characterOfPicture["151"], "MEZ");
    EXPECT_EQ(characterOfPicture["207"], "ENT");
    EXPECT_EQ(characterOfPicture["237"], "HVE");
    // Picture 233 is the left single quotation mark.
    EXPECT_EQ(characterOfPicture["233"], QString(QChar(0x2018)));
    // Two picture numbers share one character, so a character may have more than one picture.
    EXPECT_EQ(characterOfPicture["210"], characterOfPicture["236"]);
}

TEST(KeySets, LevelOneOfEachLanguage)
{
    EXPECT_EQ(LevelString(1), "203*a* 110*j* 180*s* 156*k* 164*d* 151*MEZ*");
    // Id 121 is the first level of the third language (2 * 60 + 1), and id 300 is the last level
    // of the fifth. Ids 0 and 301 fall outside the table and give an empty string.
    EXPECT_EQ(LevelString(121), "203*a* 156*k* 180*s* 110*j* 154*i* 121*r* 151*MEZ* 207*ENT*");
    EXPECT_EQ(LevelString(300), "242*<*");
    EXPECT_EQ(LevelString(0), "");
    EXPECT_EQ(LevelString(301), "");
}

TEST(KeySets, DifficultyIsHeldToOneLanguage)
{
    // Difficulty is clamped to 1…60 inside the language. Difficulty 99 never reaches into the next
    // language's levels, and 0 counts as 1.
    EXPECT_EQ(BuildKeySet(0, 99), BuildKeySet(0, 60));
    EXPECT_EQ(BuildKeySet(4, 0), BuildKeySet(4, 1));
}

} // namespace
