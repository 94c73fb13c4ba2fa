// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

// Where the game's sounds go: the desktop's event-sound service, or a recorder in the tests.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays a wave file and cuts off the sound playing. The event id names the file's present
    // content, so that a sound server may keep the decoded sample and play it by name.
    virtual void Play(const QString& path, const QString& eventId) = 0;
};

// Plays the game's wave files from the data folder; a new sound cuts off the one playing.
// A sound that cannot be played is skipped without a word.
class SoundPlayer : public QObject {
    Q_OBJECT
public:
    static const QStringList FileNames;

    // Without an output of its own the player opens the desktop's sound service at its first
    // sound, so that a game that plays none never loads it.
    explicit SoundPlayer(const QString& dataDir, std::unique_ptr<SoundOutput> output = nullptr,
                         QObject* parent = nullptr);
    ~SoundPlayer() override;

    void Play(const QString& fileName);
    // The file a sound plays from: the data folder's copy, which a school may replace, or the
    // built-in one when the data folder has none (it cannot be written, say).
    QString SoundFile(const QString& fileName);

private:
    struct Source {
        QString path;
        QString eventId;
    };

    // The data folder gets the built-in sounds the first time.
    void InstallMissingSounds();
    const Source& Resolve(const QString& fileName);
    QString BuiltInCopy(const QString& fileName);

    QString dataDir_;
    std::unique_ptr<SoundOutput> output_;
    std::unique_ptr<QTemporaryDir> builtInCopies_;
    QHash<QString, Source> sources_;
};
