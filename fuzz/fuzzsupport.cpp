// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

QString FuzzDataDir()
{
    // One temporary root per process, removed when the process exits. Without it no input can be
    // written, so the process aborts.
    static QTemporaryDir root;
    if (!root.isValid())
        std::abort();
    const QString dir = root.filePath(QStringLiteral("Data"));
    // Removing and remaking the folder gives every input an empty Data folder, so files an earlier
    // input wrote are never read.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

QString WriteFuzzFile(const char* name, const uint8_t* data, size_t size)
{
    const QString path = FuzzDataDir() + u'/' + QLatin1String(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}
