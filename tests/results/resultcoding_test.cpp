// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/player.h"
#include "results/resultcoding.h"
#include "results/resultdates.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace ResultCoding;

TEST(ResultCoding, CharIsItsCodePageByteXorMaskInThreeDigits)
{
    const struct {
        QChar c;
        int byte;
    } cases[] = {{u'A', 0x41}, {u'0', 0x30}, {u'|', 0x7C}, {u'ř', 0xF8}, {u'ß', 0xDF},
                 {u'ł', 0xB3}, {u'ľ', 0xBE}, {u'Ž', 0x8E}, {u'€', 0x80}};
    for (const auto& c : cases) {
        const QString expected = QStringLiteral("%1").arg(c.byte ^ ResultMask, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(EncodeResultChar(c.c), expected) << c.byte;
        EXPECT_EQ(EncodeField(QString(c.c)), expected) << c.byte;
    }
    // Small values keep their leading zeros.
    EXPECT_EQ(EncodeResultChar(QChar(ResultMask ^ 7)), QStringLiteral("007"));
}

TEST(ResultCoding, WholeRecordRoundTripsWithEveryNationalLetter)
{
    Player p;
    p.SetName(QStringLiteral("Žofie Łucja"));
    p.SetSurname(QStringLiteral("Ďáblík-Größe ľťň"));
    p.SetSchool(QString());
    p.SetBornYear(2014);
    p.SetScore(0);
    p.SetDifficulty(60);
    p.SetGameDate(Files::OleDate(QDateTime(QDate(2026, 12, 4), QTime(20, 15, 33))));

    const QStringList fields = ResultFields(p, u"1.6");
    EXPECT_EQ(fields[6], QStringLiteral("4.12.2026 20:15:33"));
    const QString result = EncodeResult(fields);
    EXPECT_EQ(result.count(u'|'), 8);
    EXPECT_TRUE(result.contains(QStringLiteral("||"))); // the empty school
    EXPECT_EQ(result.front(), EncodeResultChar(u'Ž').front());

    const auto decoded = DecodeResult(result);
    ASSERT_TRUE(decoded) << decoded.error().toStdString();
    EXPECT_EQ(*decoded, fields);
}

TEST(ResultCoding, MalformedValuesGiveAReason)
{
    const QString a = EncodeResultChar(u'a');
    const struct {
        QString value;
        const char* reason;
    } cases[] = {
        {QString(), "eight fields"},
        {a + "|||||||", "eight fields"},          // seven
        {a + "||||||||" + a, "eight fields"},     // nine
        {a + "|||||||" + a, "eight fields"},      // not ended by |
        {a.left(2) + "||||||||", "three-digit"},
        {"12a||||||||", "not a digit"},
        {"256||||||||", "above 255"},
        {QStringLiteral("١٢٣||||||||"), "not a digit"}, // other digits than 0-9
    };
    for (const auto& c : cases) {
        const auto decoded = DecodeResult(c.value);
        ASSERT_FALSE(decoded) << c.value.toStdString();
        EXPECT_TRUE(decoded.error().contains(QLatin1String(c.reason))) << decoded.error().toStdString();
    }
}
