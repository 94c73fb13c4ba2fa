// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Copies the SQLite database at `source` into the file `target` with SQLite's online backup,
// while servers keep writing to it: the copy is the database as one read transaction saw it,
// a single file in rollback-journal mode, readable by its owner only. The copy is made beside
// the target and renamed over it when complete, so a failed backup leaves an older one whole.
// Throws StoreError on any failure.
void BackupSqliteDatabase(const QString& source, const QString& target);
