// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

#include "results/player.h"
#include "results/resultdates.h"
#include "results/resultrecord.h"
#include "results/resultrules.h"

// The local results file: the best twenty results per language of the last three calendar
// months, one scrambled line per result (see resultrecord.h), in the data folder.
//
//   Game-1.dat   the results file; the only file ever written
//   Game1.dat    a results file of the earlier format, read (with Game-1.dat when both are
//                there) and retired at the next save
//   Game1.bak    the copy of Game1.dat kept when it is retired; when it is there already, the
//                copy goes to Game1.1.bak, Game1.2.bak... and no copy is ever replaced
//
// Every routine takes the data folder; the files are in the results folder that the settings
// share between every pupil of the PC (settings/results/folder) when they name one, else in the
// data folder. In the shared folder, and in any folder that its group may write (a data folder a
// school shares through --data-dir), the files and the lock are made group-writable (the
// folder's set-group-id bit gives them its group). A shared folder that is missing is never
// made: a save there fails. Nothing here shows a window or asks the user: the caller answers the
// "try again?" question through SaveOptions::askRetry.
namespace Files {

inline constexpr auto ResultsFileName = "Game-1.dat";
inline constexpr auto EarlierFileName = "Game1.dat";
inline constexpr auto BackupFileName = "Game1.bak";
// Held around every read-merge-write, so that two copies of the program lose no result.
inline constexpr auto LockFileName = "Game-1.lock";
// Game1.bak, then Game1.1.bak up to this number; past it Game1.dat stays in place.
inline constexpr int MaxBackupNumber = 99;

// A results file holds at most 100 lines of a few hundred bytes. A file or a line beyond these
// is no results file of ours: it is reported unreadable and never rewritten.
inline constexpr qint64 MaxFileBytes = 256 * 1024;
inline constexpr qsizetype MaxLineBytes = 4096;

enum class Status {
    Ok,
    // No results file yet (the loaders only).
    NoFile,
    // A results file exists but could not be read: not a plain file (a folder, a symbolic
    // link...), no right to read it, too long. AddResult leaves it as it was and stores nothing;
    // the window shows its read-error message.
    ReadFailed,
    // Writing failed and askRetry said no, or there was no askRetry. The file holds what it
    // held before the call.
    SaveFailed,
    // Another copy of the program held the results lock for longer than the call would wait.
    // Nothing was read or written.
    Busy,
};

struct LoadResult {
    Status status = Status::NoFile;
    // Valid when status is Ok.
    ResultList list;
    // A description of the failure when status is ReadFailed.
    QString errorString;
};

struct SaveOptions {
    // Asked after a failed save ("Error while saving, try again?"): true tries again from the
    // start (the file read anew), false gives up. Empty gives up at once.
    std::function<bool()> askRetry;
    // The day the month rule counts from; a null date means today.
    QDate today;
    // How long to wait for another copy of the program to finish its save (0: look once).
    int lockTimeoutMs = 10000;
};

// Merges the finished record into the results file: reads the file, takes the records of the
// record's language (its Language is the current language) and of the four others, applies
// the same-person, insertion and month rules, and writes the file anew. The record inserted
// is the caller's object itself. Returns Ok, ReadFailed, SaveFailed or Busy.
Status AddResult(const QString& dataDir, const std::shared_ptr<Player>& player, const SaveOptions& options = {});

// The records of `language` that pass the month rule, at most 20, in file order (a file this
// program wrote holds them best score first; two files read together are merged best first).
// NoFile when there is no results file.
LoadResult LoadCurrentLanguageResults(const QString& dataDir, const QString& language, QDate today = {});

// The records of the four other languages that pass the month rule, at most 20 per language, in
// file order. Records of no known language are left out.
LoadResult LoadOtherLanguageResults(const QString& dataDir, const QString& language, QDate today = {});

// Writes the current-language list and then the other-language list (records failing the
// month rule left out) into Game-1.dat through a file written aside and renamed over the old
// one, then retires Game1.dat to Game1.bak. Holds the results lock while it writes.
Status SaveResults(const QString& dataDir, const ResultList& current, const ResultList& others,
    const SaveOptions& options = {});

// The folder that holds the results files for this data folder (see above).
QString ResultsFolder(const QString& dataDir);

} // namespace Files
