// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "storage/myencrypting.h"

using namespace MyEncrypting;

namespace {

// Checks the conversion between Unicode text and single-byte Windows-1250 code. It also checks
// three byte scramblers that combine each byte with a repeating key: one adds the key, its inverse
// subtracts it, and one uses exclusive-or. AllBytes builds a 256-byte buffer that holds every
// value once, shifted by `rotate`, so the round-trip tests cover the whole code page. The text
// scramblers get those bytes only after FromCodePage has turned them into characters.
QByteArray AllBytes(int rotate = 0)
{
    QByteArray bytes(256, '\0');
    // The modulo wraps the shifted values, so rotate 2 gives 2, 3, …, 255, 0, 1, and every value
    // still appears exactly once.
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>((i + rotate) % 256);
    return bytes;
}

TEST(CodePage, LettersTakeTheirWindows1250Bytes)
{
    // Each expected byte string is compared whole, so a character outside the code page must
    // become exactly one '?'. The emoji takes two UTF-16 units, yet it must still give a single
    // '?'.
    const struct {
        const char16_t* text;
        const char* bytes;
    } cases[] = {
        {u"čšžťďňř", "\xE8\x9A\x9E\x9D\xEF\xF2\xF8"},
        {u"ČŠŽŤĎŇŘ", "\xC8\x8A\x8E\x8D\xCF\xD2\xD8"},
        {u"ůúěĺľôŕ", "\xF9\xFA\xEC\xE5\xBE\xF4\xE0"},
        {u"ąćęłńśźż", "\xB9\xE6\xEA\xB3\xF1\x9C\x9F\xBF"},
        {u"äöüßÄÖÜ", "\xE4\xF6\xFC\xDF\xC4\xD6\xDC"},
        {u"€°|*", "\x80\xB0|*"},
        // Characters the code page lacks.
        {u"Ж中", "??"},
        {u"a\U0001F600b", "a?b"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(ToCodePage(text), QByteArray(c.bytes)) << text.toStdString();
    }
}

TEST(CodePage, EveryByteHasOneCharacterAndComesBack)
{
    const QString text = FromCodePage(AllBytes());
    // A size of 256 shows that no byte is dropped or turned into two characters. Getting the same
    // bytes back shows that no two bytes map to one character.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToCodePage(text), AllBytes());
}

TEST(Scrambling, RoundTripsOverEveryByteAtEveryKeyPosition)
{
    // The key letters repeat every three bytes (the zkpzk result below), so rotations 0, 1 and 2
    // put each byte value under each key letter once.
    for (int rotate = 0; rotate < 3; ++rotate) {
        const QString text = FromCodePage(AllBytes(rotate));
        const QString scrambled = EncryptText(text);
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_NE(scrambled, text);
        EXPECT_EQ(DecryptText(scrambled), text) << "rotate " << rotate;
        // Applying the xor twice restores the text, because x ^ k ^ k equals x for every key
        // letter k.
        EXPECT_EQ(XorText(XorText(text)), text) << "rotate " << rotate;
    }
}

TEST(Scrambling, FirstCharacterTakesTheSecondKeyLetter)
{
    // Zero bytes show the key letters themselves: z, k, p, z, k, ...
    const QByteArray zeros(5, '\0');
    // Zero input makes both the adding and the xor scrambler give the key itself, since 0 + k and
    // 0 ^ k both equal k.
    EXPECT_EQ(EncryptBytes(zeros), QByteArray("zkpzk"));
    EXPECT_EQ(XorBytes(zeros), QByteArray("zkpzk"));
    // 0 - z wraps to 256 - 122.
    EXPECT_EQ(DecryptBytes(zeros), QByteArray("\x86\x95\x90\x86\x95"));
    // A sum over 255 wraps too: 255 + 122 = 377 = 121 "y".
    EXPECT_EQ(EncryptBytes("\xFF\xFF\xFF"), QByteArray("yjo"));
}

TEST(Scrambling, OneCharacterUsesTheSecondKeyLetterOnly)
{
    // "a" (97) + "z" (122) = 219, "Ű" in Windows-1250.
    EXPECT_EQ(EncryptText(QStringLiteral("a")), QString(QChar(0x0170)));
    EXPECT_EQ(DecryptText(QString(QChar(0x0170))), QStringLiteral("a"));
    // 97 xor 122 = 27.
    EXPECT_EQ(XorText(QStringLiteral("a")), QString(QChar(27)));
}

TEST(Scrambling, EmptyTextStaysEmpty)
{
    EXPECT_TRUE(EncryptText(QString()).isEmpty());
    EXPECT_TRUE(DecryptText(QString()).isEmpty());
    EXPECT_TRUE(XorText(QString()).isEmpty());
}

} // namespace
