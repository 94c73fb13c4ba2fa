// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "allbytes.h"
#include "results/codepage.h"

using namespace CodePage;

namespace {

TEST(CodePage, LettersTakeTheirWindows1250Bytes)
{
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
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToCodePage(text), AllBytes());
}

} // namespace
