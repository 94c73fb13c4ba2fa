// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/datadirectory.h"

namespace {

struct Places {
    QTemporaryDir root;
    QString exe = root.filePath(QStringLiteral("usr/games"));
    QString user = root.filePath(QStringLiteral("home/.local/share/brickwall"));
    Places() { QDir().mkpath(exe); }
};

TEST(DataDirectory, InstalledProgramUsesThePerUserFolderAndNeverMakesOneBesideItself)
{
    Places places;
    const QString dir = ResolveDataDirectory({}, places.exe, places.user);
    EXPECT_EQ(dir, QDir(places.user).filePath(QStringLiteral("Data")));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_FALSE(QFileInfo::exists(places.exe + QStringLiteral("/Data")));
}

TEST(DataDirectory, ExistingFolderBesideTheExecutableMakesAPortableInstall)
{
    Places places;
    QDir().mkpath(places.exe + QStringLiteral("/Data"));
    EXPECT_EQ(ResolveDataDirectory({}, places.exe, places.user), places.exe + QStringLiteral("/Data"));
    EXPECT_FALSE(QFileInfo::exists(places.user));
}

TEST(DataDirectory, AFileNamedDataBesideTheExecutableIsNotAFolder)
{
    Places places;
    QFile file(places.exe + QStringLiteral("/Data"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(ResolveDataDirectory({}, places.exe, places.user), QDir(places.user).filePath(QStringLiteral("Data")));
}

TEST(DataDirectory, CommandLineFolderWinsAndIsMade)
{
    Places places;
    QDir().mkpath(places.exe + QStringLiteral("/Data"));
    const QString wanted = places.root.filePath(QStringLiteral("elsewhere/Data"));
    EXPECT_EQ(ResolveDataDirectory(wanted, places.exe, places.user), wanted);
    EXPECT_TRUE(QFileInfo(wanted).isDir());
}

} // namespace
