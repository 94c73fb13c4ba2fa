// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/datadirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The absolute path is returned whether or not mkpath managed to create the folder; nothing here
// checks that it was made.
QString ResolveDataDirectory(const QString& requested, const QString& executableDir, const QString& perUserDir)
{
    if (!requested.isEmpty()) {
        QDir().mkpath(requested);
        return QDir(requested).absolutePath();
    }
    const QString beside = QDir(executableDir).filePath(QStringLiteral("Data"));
    // Only an existing directory counts; a plain file named Data beside the executable falls
    // through to the per-user place.
    if (QFileInfo(beside).isDir())
        return QDir(beside).absolutePath();
    const QString perUser = QDir(perUserDir).filePath(QStringLiteral("Data"));
    QDir().mkpath(perUser);
    return QDir(perUser).absolutePath();
}

QString ResolveDataDirectory(const QString& requested)
{
    // AppDataLocation is built from the application's organisation and name as set on
    // QCoreApplication.
    return ResolveDataDirectory(requested, QCoreApplication::applicationDirPath(),
                                QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}
