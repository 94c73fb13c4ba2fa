// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/soundplayer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/eventsounds.h"

// The sound files the player knows, in this order; InstallMissingSounds walks this list to fill
// the data folder.
const QStringList SoundPlayer::FileNames = {
    QStringLiteral("KeyPress.wav"), QStringLiteral("Error.wav"),   QStringLiteral("Line.wav"),
    QStringLiteral("Eog.wav"),      QStringLiteral("Lights1.wav"), QStringLiteral("Lights2.wav"),
    QStringLiteral("SoundOn.wav"),  QStringLiteral("SoundOff.wav"),
};

namespace {

QString BuiltInPath(const QString& fileName)
{
    // The built-in sounds live in the program's Qt resources, under the ":/" prefix.
    return QStringLiteral(":/sounds/") + fileName;
}

// The name of the sound as it is now: a replaced file gets a new name, so a sound server never
// plays a stale copy it keeps under the old one.
QString EventId(const QFileInfo& file)
{
    // Joins the base name, the byte size and the modification time in milliseconds: a KeyPress.wav
    // of 5000 bytes becomes "brickwall-KeyPress-5000-" followed by that time, so a new size or
    // time gives a new id.
    return QStringLiteral("brickwall-%1-%2-%3")
        .arg(file.completeBaseName())
        .arg(file.size())
        .arg(file.lastModified().toMSecsSinceEpoch());
}

} // namespace

SoundPlayer::SoundPlayer(const QString& dataDir, std::unique_ptr<SoundOutput> output, QObject* parent)
    : QObject(parent)
    , dataDir_(dataDir)
    , output_(std::move(output))
{
    // Runs before any sound is resolved, so the first lookup already finds the installed copies.
    InstallMissingSounds();
}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::InstallMissingSounds()
{
    for (const QString& name : FileNames) {
        const QString target = dataDir_ + u'/' + name;
        // A file already there is kept, so a sound a school replaced is never overwritten.
        if (QFile::exists(target))
            continue;
        // A failed copy, as in a folder that cannot be written, is skipped; Resolve then falls
        // back to BuiltInCopy. A successful copy is given owner write permission so it can be
        // replaced later.
        if (QFile::copy(BuiltInPath(name), target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

QString SoundPlayer::BuiltInCopy(const QString& fileName)
{
    // Created only when some sound has no usable data-folder copy. The folder and its copies last
    // as long as the player.
    if (!builtInCopies_)
        builtInCopies_ = std::make_unique<QTemporaryDir>();
    if (!builtInCopies_->isValid())
        return {};
    const QString target = builtInCopies_->filePath(fileName);
    // A copy made earlier is reused; an empty path means no built-in copy could be made.
    if (!QFile::exists(target) && !QFile::copy(BuiltInPath(fileName), target))
        return {};
    return target;
}

const SoundPlayer::Source& SoundPlayer::Resolve(const QString& fileName)
{
    // The first answer for a name is kept for the player's lifetime, an empty one included, so a
    // missing sound is not looked up again.
    if (auto it = sources_.constFind(fileName); it != sources_.constEnd())
        return it.value();
    QFileInfo file(dataDir_ + u'/' + fileName);
    if (!file.isFile() || !file.isReadable())
        file.setFile(BuiltInCopy(fileName));
    Source source;
    // With neither file found, the path and id stay empty, which Play reads as nothing to play.
    if (file.isFile())
        source = {file.absoluteFilePath(), EventId(file)};
    return sources_.insert(fileName, source).value();
}

QString SoundPlayer::SoundFile(const QString& fileName)
{
    return Resolve(fileName).path;
}

void SoundPlayer::Play(const QString& fileName)
{
    const Source& source = Resolve(fileName);
    if (source.path.isEmpty())
        return;
    // Opened lazily, on the first sound that resolves to a file.
    if (!output_)
        output_ = OpenDesktopSounds();
    output_->Play(source.path, source.eventId);
}
