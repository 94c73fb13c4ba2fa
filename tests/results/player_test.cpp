// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <stdexcept>

#include "results/player.h"

namespace {

struct FakeStudentFile : StudentFile {
    explicit FakeStudentFile(QString path, bool fails = false)
        : path(std::move(path))
        , fails(fails)
    {
    }
    QString DefaultValue() const override
    {
        if (fails)
            throw std::runtime_error("unreadable");
        return path;
    }
    QString path;
    bool fails;
};

TEST(Player, NewRecordDefaults)
{
    const Player p;
    EXPECT_EQ(p.BornYear(), -1);
    EXPECT_EQ(p.Score(), -1);
    EXPECT_EQ(p.Difficulty(), 0);
    EXPECT_EQ(p.MajorVer(), 0);
    EXPECT_EQ(p.MinorVer(), 0);
    EXPECT_EQ(p.GameDate(), 0.0);
    EXPECT_TRUE(p.Name().isEmpty() && p.Surname().isEmpty() && p.School().isEmpty() && p.Language().isEmpty());
    EXPECT_FALSE(p.IsStuObject());
    EXPECT_EQ(p.StuObject(), nullptr);
}

TEST(Player, StudentFileRules)
{
    Player p;
    auto real = std::make_shared<FakeStudentFile>("anna.xml");
    p.SetStuObject(real);
    EXPECT_TRUE(p.IsStuObject());
    EXPECT_EQ(p.StuObject(), real);

    // A file without a path stands for none: the record keeps what it held.
    p.SetStuObject(std::make_shared<FakeStudentFile>(""));
    EXPECT_EQ(p.StuObject(), real);

    // A held file that loses its path reads as none.
    real->path.clear();
    EXPECT_EQ(p.StuObject(), nullptr);

    // A file that cannot answer counts as a real one.
    auto failing = std::make_shared<FakeStudentFile>("", true);
    p.SetStuObject(failing);
    EXPECT_EQ(p.StuObject(), failing);

    p.SetStuObject(nullptr);
    EXPECT_FALSE(p.IsStuObject());
}

TEST(Player, ScoreHoldsAnySixteenBitValue)
{
    Player p;
    for (int16_t v : {int16_t{-32768}, int16_t{-1}, int16_t{32767}}) {
        p.SetScore(v);
        EXPECT_EQ(p.Score(), v);
    }
}

} // namespace
