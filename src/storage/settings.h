// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The settings file Game.ini in the data folder: despite its name an XML document
//
//   settings
//     language/default         the starting language index, "0" to "4"
//     match/default, match/id  the match flag ("true" in any letter case sets it) and identifier
//     connection/proxy         empty for a direct connection, otherwise "a.b.c.d:port"
//     connection/timeout       "1", "5", "10" or "15" (minutes)
//     connection/login         the proxy login
//     connection/passwd        the proxy password, plain text (the file is kept owner-only)
//     course/students          optional: the typing course's students folder
//     display/highcontrast     optional: "true" (any letter case) for the high-contrast colours
//
// The file is read afresh at every call. The program replaces the texts of existing connection
// elements and nothing else: every other byte of the file (declaration, encoding, comments, line
// ends, order, unrelated elements) stays as it was found. Nothing here logs a value.
namespace Settings {

inline constexpr char FileName[] = "Game.ini";

// A settings file is well under a kilobyte. A larger file than this is no settings file of ours:
// it reads as defaults, without being read into memory, and is never written.
inline constexpr qint64 MaxFileBytes = 1024 * 1024;

// dataDir + "/Game.ini".
QString SettingsFilePath(const QString& dataDir);

// The text content of the first element that the path (relative to the document, such as
// "settings/match/id") selects; empty text on any failure: no file, an unreadable document,
// an invalid path, nothing selected. The text is returned exactly, blanks included.
QString ReadSetting(const QString& dataDir, const QString& path);

// ReadSetting for several paths from one reading of the file, in the order of `paths`.
QStringList ReadSettings(const QString& dataDir, const QStringList& paths);

// The starting language: the text of settings/language/default when it is exactly one of
// "0" to "4", otherwise 0.
int16_t ReadDefaultLanguage(const QString& dataDir);

// The match flag: settings/match/default equals "true" in any letter case.
bool ReadMatchDefault(const QString& dataDir);
// The rule of the match flag on a text read: "true" in any letter case.
bool IsMatchFlag(const QString& text);

// Stores the four connection values into the existing children proxy, timeout, login and passwd
// of settings/connection; a child that is missing is not created. Time-out positions 0 to 3
// store "1", "5", "10", "15"; any other position leaves the stored time-out as it was.
// The file is replaced atomically and left readable and writable by its owner only (0600).
// Returns false, with a description in *error that never holds a stored value, when the file
// is missing or unreadable, has no connection element, or cannot be written; the file is then
// unchanged.
[[nodiscard]] bool WriteConnectionSettings(const QString& dataDir, const QString& proxy, const QString& login,
    const QString& password, int16_t timeoutPosition, QString* error = nullptr);

// The starting language for a system locale name such as "cs_CZ" or "de_AT.UTF-8":
// cs 0, de 1, pl 2, sk 3, anything else 4 (English).
int16_t LanguageForLocale(const QString& localeName);

// When the data folder holds no Game.ini, creates the folder if needed and writes the default
// settings (starting language from the locale, match flag clear, empty match identifier, direct
// connection, time-out 1 minute, empty login and password), mode 0600. An existing file is never
// touched. Returns whether the folder now holds a settings file.
bool EnsureSettingsFile(const QString& dataDir, const QString& systemLocaleName);

// The high-contrast flag: settings/display/highcontrast equals "true" in any letter case. New
// files leave the element out, so that a PC-wide default is not overridden by the pupil's file.
bool ReadHighContrast(const QString& dataDir);

// The typing course's students folder from settings/course/students, blanks around it removed;
// a relative folder is taken relative to the data folder. Empty when not set: no course.
QString ReadCourseStudentsFolder(const QString& dataDir);

} // namespace Settings
