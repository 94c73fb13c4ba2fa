// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/expected.h"

// The settings file Game.ini in the data folder: despite its name an XML document
//
//   settings
//     language/default         the starting language index, "0" to "4"
//     match/default, match/id  the match flag ("true" in any letter case sets it) and identifier
//     connection/proxy         "a.b.c.d:port"; empty: the environment's proxy variables, if any
//     connection/timeout       "1", "5", "10" or "15" (minutes)
//     connection/login         the proxy login
//     connection/passwd        the proxy password, plain text (the file is kept owner-only)
//     connection/server        optional: the results server, written by hand only
//     course/students          optional: the typing course's students folder
//     results/folder           optional: a results folder shared by every pupil of the PC
//     display/highcontrast     optional: "true" (any letter case) for the high-contrast colours
//
// Two files give the settings: the pupil's own Game.ini in the data folder and the PC's, the
// first brickwall/Game.ini in $XDG_CONFIG_DIRS (/etc/xdg when unset), which a technician writes
// and the program never does. The pupil's file overrides the PC's element by element: a path
// reads from the pupil's file when that file holds it, otherwise from the PC's. A file that is
// missing reads as absent; one that cannot be used (unreadable, over-large, malformed, too deep)
// reads as absent too, with one line on stderr naming the file and the reason.
//
// A Snapshot reads the files once for one action; each Read* function below reads them afresh
// through a snapshot of its own. The program writes the connection elements of the
// pupil's file and nothing else: every other byte of the file (declaration, encoding, comments,
// line ends, order, unrelated elements) stays as it was found. Nothing here logs a value.
namespace Settings {

inline constexpr char FileName[] = "Game.ini";

// A settings file is well under a kilobyte. A larger file than this is no settings file of ours:
// it reads as defaults, without being read into memory, and is never written.
inline constexpr qint64 MaxFileBytes = 1024 * 1024;

// The settings as one action sees them: the pupil's file is read when the snapshot is loaded,
// the PC's at the first value that the pupil's file lacks, and neither again. The getters follow
// the rules of the Read* functions of the same names below. Copies share the files read; a
// snapshot belongs to one thread.
class Snapshot {
public:
    static Snapshot Load(const QString& dataDir);

    QString Read(const QString& path) const;
    std::optional<QString> Find(const QString& path) const;
    QStringList Read(const QStringList& paths) const;
    int16_t DefaultLanguage() const;
    bool AutoSend() const;
    bool MatchDefault() const;
    bool HighContrast() const;
    QString CourseStudentsFolder() const;
    QString SharedResultsFolder() const;

private:
    struct Files;
    explicit Snapshot(std::shared_ptr<Files> files);
    QString Folder(const char* path) const;

    std::shared_ptr<Files> files_;
};

// dataDir + "/Game.ini".
QString SettingsFilePath(const QString& dataDir);

// The PC's settings file: the first brickwall/Game.ini that exists under the absolute folders of
// $XDG_CONFIG_DIRS (relative entries are skipped); empty when there is none.
QString SystemSettingsFilePath();

// The text content of the first element that the path (relative to the document, such as
// "settings/match/id") selects, in the pupil's file or else in the PC's; empty text on any
// failure: no file, an unreadable document, an invalid path, nothing selected. The text is
// returned exactly, blanks included.
QString ReadSetting(const QString& dataDir, const QString& path);

// As ReadSetting, but none when neither file holds the path: tells "not set" from "set empty".
std::optional<QString> FindSetting(const QString& dataDir, const QString& path);

// ReadSetting for several paths from one reading of the file, in the order of `paths`.
QStringList ReadSettings(const QString& dataDir, const QStringList& paths);

// The starting language: the text of settings/language/default when it is exactly one of
// "0" to "4", otherwise 0.
int16_t ReadDefaultLanguage(const QString& dataDir);

// Whether every finished game is sent by itself: settings/connection/autosend, an optional
// element that a technician sets, is "true" in any letter case, blanks around it allowed. Off
// when the element is missing.
bool ReadAutoSend(const QString& dataDir);

// The match flag: settings/match/default equals "true" in any letter case.
bool ReadMatchDefault(const QString& dataDir);
// The rule of the match flag on a text read: "true" in any letter case.
bool IsMatchFlag(const QString& text);

// Stores the four connection values into the children proxy, timeout, login and passwd of
// settings/connection in the pupil's file; a missing child (or the whole connection element) is
// added at the end of its parent. Time-out positions 0 to 3 store "1", "5", "10", "15"; any
// other position leaves the stored time-out as it was (and adds none). The PC's file is never
// written. The file is replaced atomically and left readable and writable by its owner only
// (0600). Fails, with a description that never holds a stored value, when the file is missing,
// unusable, has no settings element, or cannot be written; the file is then unchanged.
Expected<void> WriteConnectionSettings(const QString& dataDir, const QString& proxy, const QString& login,
    const QString& password, int16_t timeoutPosition);

// The starting language for a system locale name such as "cs_CZ" or "de_AT.UTF-8":
// cs 0, de 1, pl 2, sk 3, anything else 4 (English).
int16_t LanguageForLocale(const QString& localeName);

// When the data folder holds no Game.ini, creates the folder if needed and writes one, mode 0600,
// that holds only the starting language of the locale, and that only when the PC's file names no
// starting language: every other value stays unset, so that the PC's values (or the program's
// defaults: no match, a direct connection, time-out 1 minute) hold until the pupil changes them.
// An existing file is never touched. Returns whether the folder now holds a settings file.
bool EnsureSettingsFile(const QString& dataDir, const QString& systemLocaleName);

// The high-contrast flag: settings/display/highcontrast equals "true" in any letter case. New
// files leave the element out, so that a PC-wide default is not overridden by the pupil's file.
bool ReadHighContrast(const QString& dataDir);

// The typing course's students folder from settings/course/students, blanks around it removed;
// a relative folder is taken relative to the folder of the file that names it (the data folder
// for the pupil's file). Empty when not set: no course.
QString ReadCourseStudentsFolder(const QString& dataDir);

// The results folder shared by every pupil of the PC from settings/results/folder, by the rule of
// ReadCourseStudentsFolder. Empty when not set: each pupil keeps results in the data folder.
QString ReadSharedResultsFolder(const QString& dataDir);

} // namespace Settings
