// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "lang/accessibletexts.h"

using namespace AccessibleTexts;

// Checks the spoken texts: ClockText renders milliseconds as h:mm:ss with tenths after a comma,
// and BrickText and Text pick words by key code and language index, falling back to English
// outside indexes 0 to 4.
TEST(AccessibleTexts, ClockSaysHoursMinutesSecondsAndTenths)
{
    // Tenths are cut, not rounded: 99 ms reads 0,0 and 100 ms reads 0,1, while 32767999 ms is 9 h
    // 6 min 7.999 s and shows as 9:06:07,9.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0:00:00,0"}, {99, "0:00:00,0"}, {100, "0:00:00,1"}, {59900, "0:00:59,9"}, {60000, "0:01:00,0"},
        {65300, "0:01:05,3"}, {3599900, "0:59:59,9"}, {3600000, "1:00:00,0"}, {32767999, "9:06:07,9"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(ClockText(ms).toStdString(), text) << ms;
}

TEST(AccessibleTexts, BricksSayTheirKeysAndEveryLanguageHasItsOwnWords)
{
    EXPECT_EQ(BrickText(QStringLiteral("MEZ"), 4).toStdString(), "space");
    EXPECT_EQ(BrickText(QStringLiteral("ENT"), 1).toStdString(), "Eingabe");
    EXPECT_EQ(BrickText(QStringLiteral("HVE"), 0).toStdString(), "*");
    // A text that is no key code is spoken as it is.
    EXPECT_EQ(BrickText(QStringLiteral("ř"), 0).toStdString(), "ř");
    // Outside the five languages: English.
    EXPECT_EQ(Text(Entry::Sound, 7), Text(Entry::Sound, 4));
    for (int entry = 0; entry <= int(Entry::Mark); ++entry) {
        for (int lan = 0; lan < 5; ++lan)
            EXPECT_FALSE(Text(Entry(entry), lan).isEmpty()) << entry << ' ' << lan;
    }
}
