// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Replaces the file at `path` with `bytes`: written aside, then renamed over the old file, so a
// crash or a full disk leaves the old file whole. Given permissions are set on the new file.
// A symbolic link at `path` is never written through: that fails.
// False (and a description) when anything failed; the old file is then as it was.
bool WriteAtomically(const QString& path, const QByteArray& bytes, QString* errorString = nullptr,
                     QFileDevice::Permissions permissions = {});
