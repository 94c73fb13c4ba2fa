// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/atomicfile.h"

#include <QFileInfo>
#include <QSaveFile>

Expected<void> WriteAtomically(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    // QSaveFile would write to the file a symbolic link points to.
    if (QFileInfo(path).isSymLink())
        return Unexpected(QStringLiteral("%1 is a symbolic link").arg(path));
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (written && permissions)
        written = file.setPermissions(permissions);
    // A write cut short (a full disk, a size limit) is not always reported by commit(), which
    // would then put the cut file in place of the whole old one: count the bytes.
    if (written && (file.write(bytes) != bytes.size() || !file.flush())) {
        file.cancelWriting();
        written = false;
    }
    if (written)
        written = file.commit();
    if (!written)
        return Unexpected(file.errorString());
    return {};
}
