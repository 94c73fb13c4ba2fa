// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "results/player.h"
#include "storage/studentfiles.h"

namespace {

// Tests how XmlStudentFile opens a pupil's XML file, reads its fields, and writes changed points
// back on Close while keeping everything else in the file. They also check that missing,
// malformed, foreign, too deeply nested and oversized files are refused with a non-empty message,
// and that ListStudents sorts the pupils it can read and skips the rest. Each test works in its
// own QTemporaryDir. The files come from CopyFixture or are built with Put from the byte builders
// Student, Nested and Padded. Each opened file goes through an Expected result.
QString CopyFixture(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::copy(QDir(QStringLiteral(STORAGE_FIXTURES)).filePath(QStringLiteral("student.xml")), path);
    // The copy is given owner read and write permissions, so Close can rewrite it whatever
    // permissions the fixture carried.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // An ASSERT inside a void helper returns only from Put, so a failed open does not stop the
    // calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Student(const char* name, const char* surname)
{
    // Every built file has a name, surname, school and birth year but no points element, which the
    // points-default test relies on.
    return QByteArray("<student><name>") + name + "</name><surname>" + surname
        + "</surname><school>ZŠ</school><birthyear>2015</birthyear></student>";
}

TEST(StudentFile, ReadsThePupilAndWritesThePointsBack)
{
    QTemporaryDir dir;
    const QString path = CopyFixture(dir, QStringLiteral("katka.xml"));

    // value_or(nullptr) turns a failed Expected into a null pointer, so the ASSERT below stops the
    // test instead of dereferencing it.
    const auto file = XmlStudentFile::Open(path).value_or(nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->DefaultValue(), path);
    EXPECT_EQ(file->Name(), QStringLiteral("Kateřina"));
    EXPECT_EQ(file->Surname(), QStringLiteral("Dvořáková"));
    EXPECT_EQ(file->School(), QStringLiteral("ZŠ T. G. Masaryka"));
    EXPECT_EQ(file->BirthYear(), QStringLiteral("2014"));
    EXPECT_EQ(file->Points(), 240);

    // The record carries it as a real student file.
    Player player;
    // StuObject compares equal to file, so the record holds the same object rather than a separate
    // one.
    player.SetStuObject(file);
    EXPECT_TRUE(player.IsStuObject());
    EXPECT_EQ(player.StuObject(), file);

    file->SetPoints(315);
    EXPECT_EQ(file->Points(), 315);
    // Close is what writes the points; the reopen below reads them from disk, not from this
    // object.
    ASSERT_TRUE(file->Close());

    const auto again = XmlStudentFile::Open(path).value_or(nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Points(), 315);
    EXPECT_EQ(again->Name(), QStringLiteral("Kateřina"));
    // What the game does not know stays in the file.
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // Neither the lessons element nor this text is read by any accessor, yet both survive the
    // rewrite.
    EXPECT_TRUE(text.contains("<lessons done=\"37\""));
    EXPECT_TRUE(text.contains("Kept by the typing course"));
}

TEST(StudentFile, PointsAreAddedToAFileWithoutThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.xml"));
    Put(path, Student("Jan", "Malý"));
    const auto file = XmlStudentFile::Open(path).value_or(nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Points(), 0);
    // A negative value is accepted and survives the round trip unchanged.
    file->SetPoints(-12);
    ASSERT_TRUE(file->Close());
    EXPECT_EQ(XmlStudentFile::Open(path).value()->Points(), -12);
}

TEST(StudentFile, NoFileForAMissingOrForeignFile)
{
    QTemporaryDir dir;
    Put(dir.filePath(QStringLiteral("broken.xml")), "<student><name>Jan</name>");
    Put(dir.filePath(QStringLiteral("other.xml")), "<settings><course/></settings>");
    // Three separate ways to fail: no file, XML cut off before the root closes, and a root that is
    // not student.
    for (const QString& name : {QStringLiteral("missing.xml"), QStringLiteral("broken.xml"), QStringLiteral("other.xml")}) {
        const auto opened = XmlStudentFile::Open(dir.filePath(name));
        ASSERT_FALSE(opened) << name.toStdString();
        EXPECT_FALSE(opened.error().isEmpty());
    }
    EXPECT_FALSE(XmlStudentFile::Open(QString()));
}

TEST(StudentFile, CloseThatCannotWriteSaysSo)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("students"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/jan.xml");
    Put(path, Student("Jan", "Malý"));
    const auto file = XmlStudentFile::Open(path).value_or(nullptr);
    ASSERT_TRUE(file);
    // Deleting the folder after Open leaves Close nowhere to write, so it must return an error
    // carrying a message.
    QDir(folder).removeRecursively();
    file->SetPoints(10);
    const Expected<void> closed = file->Close();
    ASSERT_FALSE(closed);
    EXPECT_FALSE(closed.error().isEmpty());
}

TEST(StudentFolder, ListsThePupilsBySurnameThenName)
{
    QTemporaryDir dir;
    Put(dir.filePath(QStringLiteral("1.xml")), Student("Petr", "Novák"));
    Put(dir.filePath(QStringLiteral("2.xml")), Student("Anna", "Novák"));
    Put(dir.filePath(QStringLiteral("3.xml")), Student("Zoe", "Adamová"));
    // notes.txt holds valid pupil content but is not listed. broken.xml and settings.xml are
    // skipped, which leaves three entries.
    Put(dir.filePath(QStringLiteral("notes.txt")), Student("Not", "Listed"));
    Put(dir.filePath(QStringLiteral("broken.xml")), "<student>");
    Put(dir.filePath(QStringLiteral("settings.xml")), "<settings/>");

    const auto students = ListStudents(dir.path());
    ASSERT_EQ(students.size(), 3u);
    // Adamová sorts before Novák. The two Nováks fall back to first name, Anna then Petr. Petr
    // came from 1.xml, so path follows the file, not the sorted position.
    EXPECT_EQ(students[0].surname, QStringLiteral("Adamová"));
    EXPECT_EQ(students[1].name, QStringLiteral("Anna"));
    EXPECT_EQ(students[2].name, QStringLiteral("Petr"));
    EXPECT_EQ(students[2].path, dir.filePath(QStringLiteral("1.xml")));
    EXPECT_EQ(XmlStudentFile::Open(students[1].path).value()->Name(), QStringLiteral("Anna"));

    EXPECT_TRUE(ListStudents(dir.filePath(QStringLiteral("none"))).empty());
    // A folder that does not exist and an empty path both give an empty list rather than an error.
    EXPECT_TRUE(ListStudents(QString()).empty());
}

// A pupil's file with `levels` elements nested inside <student>.
QByteArray Nested(int levels)
{
    // Nested(2) gives <x><x></x></x> after the points element, so nesting depth inside <student>
    // equals levels.
    return QByteArray("<student><name>Eva</name><surname>Hluboká</surname><points>5</points>") + QByteArray("<x>").repeated(levels)
        + QByteArray("</x>").repeated(levels) + "</student>";
}

TEST(StudentFile, AbsurdlyDeepNestingIsRefusedAndSaneNestingWritesBack)
{
    QTemporaryDir dir;
    const QString deep = dir.filePath(QStringLiteral("deep.xml"));
    const QString sane = dir.filePath(QStringLiteral("sane.xml"));
    // 30000 levels must be refused, while 40 must open, save and list normally.
    Put(deep, Nested(30000));
    Put(sane, Nested(40));

    const auto refused = XmlStudentFile::Open(deep);
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().isEmpty());

    const auto file = XmlStudentFile::Open(sane).value_or(nullptr);
    ASSERT_TRUE(file);
    file->SetPoints(77);
    ASSERT_TRUE(file->Close());
    const auto again = XmlStudentFile::Open(sane).value_or(nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Points(), 77);

    const auto students = ListStudents(dir.path());
    ASSERT_EQ(students.size(), 1u);
    EXPECT_EQ(students[0].path, sane);
}

// A pupil's file padded with a comment to `size` bytes.
QByteArray Padded(qint64 size)
{
    const QByteArray pupil = Student("Olga", "Veliká");
    // The 7 is the four bytes of "<!--" plus the three of "-->". For a pupil of P bytes the filler
    // is size − P − 7, so the result is exactly size bytes long.
    return pupil + "<!--" + QByteArray(size - pupil.size() - 7, 'x') + "-->";
}

TEST(StudentFile, AFileOverTheSizeCapIsRefusedAndNeverWritten)
{
    QTemporaryDir dir;
    const QString atCap = dir.filePath(QStringLiteral("at-cap.xml"));
    const QString over = dir.filePath(QStringLiteral("over.xml"));
    Put(atCap, Padded(MaxStudentFileBytes));
    Put(over, Padded(MaxStudentFileBytes + 1));
    // Confirms the padding arithmetic, so the file sits exactly at the cap and tests the boundary.
    ASSERT_EQ(QFileInfo(atCap).size(), MaxStudentFileBytes);

    ASSERT_TRUE(XmlStudentFile::Open(atCap));
    const auto refused = XmlStudentFile::Open(over);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), QStringLiteral("larger than 262144 bytes, not a pupil's file"));

    // ListStudents reports each skipped file on stderr as one line with the program prefix, the
    // path and Open's error text. It still lists the file at the cap.
    testing::internal::CaptureStderr();
    const auto students = ListStudents(dir.path());
    EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStderr()),
        QStringLiteral("brickwall: %1 is left out: larger than 262144 bytes, not a pupil's file\n").arg(over));
    ASSERT_EQ(students.size(), 1u);
    EXPECT_EQ(students[0].path, atCap);
    QFile file(over);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The refused file's bytes are unchanged, so neither Open nor ListStudents wrote to it.
    EXPECT_EQ(file.readAll(), Padded(MaxStudentFileBytes + 1));
}

} // namespace
