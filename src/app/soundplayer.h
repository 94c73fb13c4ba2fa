#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QSoundEffect;

// Plays the game's wave files from the data folder; a new sound cuts off the one playing.
// A sound that cannot be played is skipped without a word.
class SoundPlayer : public QObject {
    Q_OBJECT
public:
    static const QStringList FileNames;

    explicit SoundPlayer(const QString& dataDir, QObject* parent = nullptr);
    void Play(const QString& fileName);
    // Loads every sound ahead of its first use, so that the first key does not wait for it.
    void Preload();

private:
    // The data folder gets the built-in sounds the first time; a school may replace them there.
    void InstallMissingSounds();
    QSoundEffect* Effect(const QString& fileName);

    QString dataDir_;
    QHash<QString, QSoundEffect*> effects_;
};
