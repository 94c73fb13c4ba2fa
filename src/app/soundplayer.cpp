#include "app/soundplayer.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

const QStringList SoundPlayer::FileNames = {
    QStringLiteral("KeyPress.wav"), QStringLiteral("Error.wav"),   QStringLiteral("Line.wav"),
    QStringLiteral("Eog.wav"),      QStringLiteral("Lights1.wav"), QStringLiteral("Lights2.wav"),
    QStringLiteral("SoundOn.wav"),  QStringLiteral("SoundOff.wav"),
};

SoundPlayer::SoundPlayer(const QString& dataDir, QObject* parent)
    : QObject(parent)
    , dataDir_(dataDir)
{
    InstallMissingSounds();
}

void SoundPlayer::InstallMissingSounds()
{
    for (const QString& name : FileNames) {
        const QString target = dataDir_ + u'/' + name;
        if (QFile::exists(target))
            continue;
        if (QFile::copy(QStringLiteral(":/sounds/") + name, target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

QSoundEffect* SoundPlayer::Effect(const QString& fileName)
{
    if (auto it = effects_.find(fileName); it != effects_.end())
        return it.value();
    auto* effect = new QSoundEffect(this);
    effect->setSource(QUrl::fromLocalFile(dataDir_ + u'/' + fileName));
    effects_.insert(fileName, effect);
    return effect;
}

void SoundPlayer::Preload()
{
    for (const QString& name : FileNames)
        Effect(name);
}

void SoundPlayer::Play(const QString& fileName)
{
    QSoundEffect* effect = Effect(fileName);
    for (QSoundEffect* other : std::as_const(effects_)) {
        if (other != effect && other->isPlaying())
            other->stop();
    }
    if (effect->status() != QSoundEffect::Error)
        effect->play();
}
