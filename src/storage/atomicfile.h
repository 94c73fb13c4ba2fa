// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include "base/expected.h"

// Replaces the file at `path` with `bytes`: written aside, then renamed over the old file, so a
// crash or a full disk leaves the old file whole. Given permissions are set on the new file.
// A symbolic link at `path` is never written through: that fails.
// A failure carries a description; the old file is then as it was.
Expected<void> WriteAtomically(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions = {});
