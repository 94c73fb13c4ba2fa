// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "allbytes.h"
#include "results/codepage.h"
#include "results/scrambling.h"

using namespace CodePage;
using namespace Scrambling;

namespace {

TEST(Scrambling, RoundTripsOverEveryByteAtEveryKeyPosition)
{
    for (int rotate = 0; rotate < 3; ++rotate) {
        const QString text = FromCodePage(AllBytes(rotate));
        const QString scrambled = ScrambleText(text);
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_NE(scrambled, text);
        EXPECT_EQ(UnscrambleText(scrambled), text) << "rotate " << rotate;
        EXPECT_EQ(XorText(XorText(text)), text) << "rotate " << rotate;
    }
}

TEST(Scrambling, FirstCharacterTakesTheSecondKeyLetter)
{
    // Zero bytes show the key letters themselves: z, k, p, z, k, ...
    const QByteArray zeros(5, '\0');
    EXPECT_EQ(ScrambleBytes(zeros), QByteArray("zkpzk"));
    EXPECT_EQ(XorBytes(zeros), QByteArray("zkpzk"));
    // 0 - z wraps to 256 - 122.
    EXPECT_EQ(UnscrambleBytes(zeros), QByteArray("\x86\x95\x90\x86\x95"));
    // A sum over 255 wraps too: 255 + 122 = 377 = 121 "y".
    EXPECT_EQ(ScrambleBytes("\xFF\xFF\xFF"), QByteArray("yjo"));
}

TEST(Scrambling, OneCharacterUsesTheSecondKeyLetterOnly)
{
    // "a" (97) + "z" (122) = 219, "Ű" in Windows-1250.
    EXPECT_EQ(ScrambleText(QStringLiteral("a")), QString(QChar(0x0170)));
    EXPECT_EQ(UnscrambleText(QString(QChar(0x0170))), QStringLiteral("a"));
    // 97 xor 122 = 27.
    EXPECT_EQ(XorText(QStringLiteral("a")), QString(QChar(27)));
}

TEST(Scrambling, EmptyTextStaysEmpty)
{
    EXPECT_TRUE(ScrambleText(QString()).isEmpty());
    EXPECT_TRUE(UnscrambleText(QString()).isEmpty());
    EXPECT_TRUE(XorText(QString()).isEmpty());
}

} // namespace
