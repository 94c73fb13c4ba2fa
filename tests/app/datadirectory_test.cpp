// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/datadirectory.h"
#include "app/startinglanguage.h"
#include "storage/settings.h"

namespace {

// Sets up one temporary root with a program folder that exists and a per-user data path that is
// only named, so each test can see whether the resolver creates either Data folder.
struct Places {
    QTemporaryDir root;
    QString exe = root.filePath(QStringLiteral("usr/games"));
    // Left uncreated on purpose; the portable-install test checks that it still does not exist
    // afterwards.
    QString user = root.filePath(QStringLiteral("home/.local/share/brickwall"));
    Places() { QDir().mkpath(exe); }
};

TEST(DataDirectory, InstalledProgramUsesThePerUserFolderAndNeverMakesOneBesideItself)
{
    Places places;
    // An empty first argument means no folder was given on the command line.
    const QString dir = ResolveDataDirectory({}, places.exe, places.user);
    EXPECT_EQ(dir, QDir(places.user).filePath(QStringLiteral("Data")));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    // Resolving must not leave a Data folder beside the program as a side effect.
    EXPECT_FALSE(QFileInfo::exists(places.exe + QStringLiteral("/Data")));
}

TEST(DataDirectory, ExistingFolderBesideTheExecutableMakesAPortableInstall)
{
    Places places;
    // A ready-made Data folder beside the program is what switches to the portable layout.
    QDir().mkpath(places.exe + QStringLiteral("/Data"));
    EXPECT_EQ(ResolveDataDirectory({}, places.exe, places.user), places.exe + QStringLiteral("/Data"));
    EXPECT_FALSE(QFileInfo::exists(places.user));
}

TEST(DataDirectory, AFileNamedDataBesideTheExecutableIsNotAFolder)
{
    Places places;
    // A plain file with the folder's name must not count, so the per-user Data folder is used
    // instead.
    QFile file(places.exe + QStringLiteral("/Data"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(ResolveDataDirectory({}, places.exe, places.user), QDir(places.user).filePath(QStringLiteral("Data")));
}

TEST(DataDirectory, CommandLineFolderWinsAndIsMade)
{
    Places places;
    QDir().mkpath(places.exe + QStringLiteral("/Data"));
    // The parent of this path does not exist yet, so the isDir check shows the resolver creates
    // the whole path, even though a portable Data folder is also present.
    const QString wanted = places.root.filePath(QStringLiteral("elsewhere/Data"));
    EXPECT_EQ(ResolveDataDirectory(wanted, places.exe, places.user), wanted);
    EXPECT_TRUE(QFileInfo(wanted).isDir());
}

} // namespace

namespace {

// The language a pupil's game starts in: the pupil's Game.ini, else the PC's, else the locale.
TEST(StartingLanguage, ThePupilsFileThenThePcsThenTheLocale)
{
    // NoFile leaves the pupil's Data folder without Game.ini, FirstStart has the settings code
    // create one, Czech writes language 0, and Broken writes XML cut off before its closing tags.
    enum Pupil { NoFile, FirstStart, Czech, Broken };
    const struct {
        const char* what;
        const char* pcLanguage; // nullptr: the PC's file names none
        Pupil pupil;
        int16_t expected;
    } cases[] = {
        {"nothing but the locale", nullptr, NoFile, 1},
        {"a first start without the PC", nullptr, FirstStart, 1},
        {"the PC's language", "3", NoFile, 3},
        {"a first start under the PC", "3", FirstStart, 3},
        {"the pupil's own choice", "3", Czech, 0},
        {"a broken pupil's file", "3", Broken, 3},
    };
    // Kept so the variable can be put back after the loop, because each case points it at a folder
    // of its own.
    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh root per case keeps one case's files from reaching the next.
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("Data"));
        QDir().mkpath(data);
        QDir().mkpath(root.filePath(QStringLiteral("xdg/brickwall")));
        // The PC-wide Game.ini is written under this folder, so the lookup must go through
        // XDG_CONFIG_DIRS to find it.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root.filePath(QStringLiteral("xdg"))));
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write(root.filePath(QStringLiteral("xdg/brickwall/Game.ini")),
            c.pcLanguage ? "<settings><language><default>" + QByteArray(c.pcLanguage) + "</default></language></settings>"
                         : "<settings/>");
        const QString pupilFile = QDir(data).filePath(QStringLiteral("Game.ini"));
        // A file made on a first start must not override the PC's choice: the expected values
        // match the cases with no pupil's file.
        if (c.pupil == FirstStart)
            ASSERT_TRUE(Settings::EnsureSettingsFile(data, QStringLiteral("de_DE.UTF-8")));
        else if (c.pupil == Czech)
            write(pupilFile, "<settings><language><default>0</default></language></settings>");
        else if (c.pupil == Broken)
            write(pupilFile, "<settings><language><default>0</default>");
        // Captured only to keep the broken case's warning out of the log; its text is not checked.
        testing::internal::CaptureStderr(); // the broken file's warning
        EXPECT_EQ(StartingLanguage(data, QStringLiteral("de_DE.UTF-8")), c.expected);
        testing::internal::GetCapturedStderr();
    }
    qputenv("XDG_CONFIG_DIRS", saved);
}

} // namespace
