// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/eventsounds.h"
#include "app/soundplayer.h"

namespace {

struct Played {
    QString path;
    QString eventId;
};

class RecordingOutput : public SoundOutput {
public:
    explicit RecordingOutput(QList<Played>* played)
        : played_(played)
    {
    }
    void Play(const QString& path, const QString& eventId) override { played_->append({path, eventId}); }

private:
    QList<Played>* played_;
};

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SoundPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void unwritableDataFolderPlaysBuiltInCopies();
    void dataFolderGetsTheSoundsAndASchoolMayReplaceThem();
    void noSoundServerPlaysSilently();
};

// The data folder cannot be written (here: its path runs through a plain file, which holds
// even for root): every sound still plays, from the built-in copy.
void SoundPlayerTest::unwritableDataFolderPlaysBuiltInCopies()
{
    QTemporaryDir temp;
    QFile blocker(temp.filePath(QStringLiteral("not-a-folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString dataDir = blocker.fileName() + QStringLiteral("/Data");

    QList<Played> played;
    SoundPlayer player(dataDir, std::make_unique<RecordingOutput>(&played));
    for (const QString& name : SoundPlayer::FileNames) {
        player.Play(name);
        QVERIFY2(!played.isEmpty(), qPrintable(name));
        const Played last = played.takeLast();
        QVERIFY2(!last.path.startsWith(dataDir), qPrintable(last.path));
        QCOMPARE(Bytes(last.path), Bytes(QStringLiteral(":/sounds/") + name));
        QVERIFY(!Bytes(last.path).isEmpty());
    }
}

void SoundPlayerTest::dataFolderGetsTheSoundsAndASchoolMayReplaceThem()
{
    QTemporaryDir data;
    QList<Played> played;
    {
        SoundPlayer player(data.path(), std::make_unique<RecordingOutput>(&played));
        for (const QString& name : SoundPlayer::FileNames)
            QCOMPARE(Bytes(data.filePath(name)), Bytes(QStringLiteral(":/sounds/") + name));
        player.Play(QStringLiteral("KeyPress.wav"));
        QCOMPARE(played.last().path, data.filePath(QStringLiteral("KeyPress.wav")));
    }
    const QString builtInId = played.last().eventId;

    // The school's own sound is played, under a name of its own, so that a sound server that
    // keeps samples by name never plays the old one.
    QFile replaced(data.filePath(QStringLiteral("KeyPress.wav")));
    QVERIFY(replaced.open(QIODevice::WriteOnly | QIODevice::Truncate));
    replaced.write(Bytes(QStringLiteral(":/sounds/Error.wav")));
    replaced.close();
    SoundPlayer player(data.path(), std::make_unique<RecordingOutput>(&played));
    player.Play(QStringLiteral("KeyPress.wav"));
    QCOMPARE(played.last().path, data.filePath(QStringLiteral("KeyPress.wav")));
    QCOMPARE(Bytes(played.last().path), Bytes(QStringLiteral(":/sounds/Error.wav")));
    QVERIFY(played.last().eventId != builtInId);

    // The same sound keeps its name while it stays the same.
    player.Play(QStringLiteral("KeyPress.wav"));
    QCOMPARE(played.at(played.size() - 2).eventId, played.last().eventId);
}

// Without a sound server the desktop output still takes every sound, silently.
void SoundPlayerTest::noSoundServerPlaysSilently()
{
    QTemporaryDir runtime;
    qputenv("PULSE_SERVER", "unix:" + runtime.filePath(QStringLiteral("no-server")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QTemporaryDir data;
    SoundPlayer player(data.path());
    for (const QString& name : SoundPlayer::FileNames)
        player.Play(name);
    player.Play(QStringLiteral("KeyPress.wav"));
}

QTEST_MAIN(SoundPlayerTest)
#include "soundplayer_test.moc"
