// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "base/expected.h"

namespace {

// n % 2 is nonzero for every odd n, negative ones too (-7 % 2 is -1), so those become the error,
// while 8 gives 4.
Expected<int> Half(int n)
{
    if (n % 2)
        return Unexpected("odd");
    return n / 2;
}

// The error type equal to the value type is the case a variant indexed by type would get wrong.
Expected<QString> Echo(const QString& text, bool fail)
{
    // Both branches hold a QString, so only the Unexpected wrapper marks the failure; Echo("a",
    // true) carries "refused: a" as its error, not as its value.
    if (fail)
        return Unexpected(QStringLiteral("refused: ") + text);
    return text;
}

Expected<void> Check(bool fine)
{
    if (!fine)
        return Unexpected(QStringLiteral("not fine"));
    // An empty brace list builds a successful Expected<void>, the same state the
    // default-constructed one in the test below has.
    return {};
}

enum class Kind { Busy, Failed };
struct Failure {
    Kind kind;
    QString reason;
};

} // namespace

TEST(Expected, HoldsTheValueOrTheError)
{
    const Expected<int> even = Half(8);
    ASSERT_TRUE(even.has_value());
    EXPECT_TRUE(bool(even));
    EXPECT_EQ(*even, 4);
    EXPECT_EQ(even.value(), 4);
    EXPECT_EQ(even.value_or(-1), 4);

    const Expected<int> odd = Half(7);
    EXPECT_FALSE(odd.has_value());
    EXPECT_FALSE(bool(odd));
    EXPECT_EQ(odd.error(), QStringLiteral("odd"));
    // value_or gives the fallback only when no value is held, so the odd input yields -1 while the
    // even one yields 4.
    EXPECT_EQ(odd.value_or(-1), -1);
}

TEST(Expected, TellsValueFromErrorOfTheSameType)
{
    const Expected<QString> taken = Echo(QStringLiteral("a"), false);
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, QStringLiteral("a"));
    // operator-> reaches the held QString, and its size of 1 shows the value was taken rather than
    // the longer error text.
    EXPECT_EQ(taken->size(), 1);

    const Expected<QString> refused = Echo(QStringLiteral("a"), true);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), QStringLiteral("refused: a"));
}

TEST(Expected, VoidOnlySucceedsOrFails)
{
    EXPECT_TRUE(Check(true));
    EXPECT_TRUE(Expected<void>().has_value());
    const Expected<void> failed = Check(false);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), QStringLiteral("not fine"));
}

TEST(Expected, CarriesAKindOfFailureAndMovesOnlyValues)
{
    // A struct as the second template argument replaces the QString error, and both its fields
    // come back through error().
    const Expected<void, Failure> busy = Unexpected(Failure{Kind::Busy, QStringLiteral("held")});
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.error().kind, Kind::Busy);
    EXPECT_EQ(busy.error().reason, QStringLiteral("held"));

    Expected<std::unique_ptr<int>> owned = std::make_unique<int>(3);
    ASSERT_TRUE(owned);
    // Dereferencing the moved Expected yields an rvalue, so the unique_ptr is moved out; a copy
    // would not compile for this move-only type.
    const std::unique_ptr<int> taken = *std::move(owned);
    EXPECT_EQ(*taken, 3);
}
