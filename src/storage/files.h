#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "storage/player.h"

// The local results file: the best twenty results per language of the last three calendar
// months, one scrambled line per result, in the data folder.
//
//   Game-1.dat   the results file; the only file ever written
//   Game1.dat    a results file of the earlier format, read when present and then retired
//   Game1.bak    the copy of Game1.dat kept when it is retired
//
// A line is the record text (ten fields, each followed by "|") in Windows-1250, scrambled
// with MyEncrypting::EncryptText (XorText in the earlier format), every line feed of the
// scrambled bytes written as "***", and ended by CR LF.
//
// Every routine takes the data folder; nothing here shows a window or asks the user: the
// caller answers the "try again?" question through SaveOptions::askRetry.
namespace Files {

using ResultList = std::vector<std::shared_ptr<Player>>;

inline constexpr int MaxPerLanguage = 20;
inline constexpr int MonthsKept = 3;
inline constexpr auto ResultsFileName = "Game-1.dat";
inline constexpr auto EarlierFileName = "Game1.dat";
inline constexpr auto BackupFileName = "Game1.bak";
// Held around every read-merge-write, so that two copies of the program lose no result.
inline constexpr auto LockFileName = "Game-1.lock";

// The five language codes in the order of the language index.
const QStringList& LanguageCodes();

enum class Status {
    Ok,
    // No results file yet (the loaders only).
    NoFile,
    // A results file exists but could not be read. AddResult leaves it as it was and
    // stores nothing; the window shows its read-error message.
    ReadFailed,
    // Writing failed (or the results lock could not be had) and askRetry said no, or there
    // was no askRetry. The file holds what it held before the call.
    SaveFailed,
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
    // start with the same lists, false gives up. Empty gives up at once.
    std::function<bool()> askRetry;
    // The day the month rule counts from; a null date means today.
    QDate today;
    // How long to wait for another copy of the program to finish its save before asking.
    int lockTimeoutMs = 10000;
};

// Merges the finished record into the results file: reads the file, takes the records of the
// record's language (its Language is the current language) and of the four others, applies
// the same-person, insertion and month rules, and writes the file anew. The record inserted
// is the caller's object itself. Returns Ok, ReadFailed or SaveFailed.
Status AddResult(const QString& dataDir, const std::shared_ptr<Player>& player,
    const SaveOptions& options = {});

// The records of `language` that pass the month rule, at most 20, in file order (a file
// this program wrote holds them best score first). NoFile when there is no results file.
LoadResult LoadCurrentLanguageResults(const QString& dataDir, const QString& language,
    QDate today = {});

// The records of the four other languages that pass the month rule, at most 20 per
// language, in file order. Records of no known language are left out.
LoadResult LoadOtherLanguageResults(const QString& dataDir, const QString& language,
    QDate today = {});

// A new record from one line of a results file (without its line end); `path` tells the
// format: a name ending in "-1.dat" is the current one, any other the earlier one. Never
// fails: a missing or unreadable field keeps the record's default.
std::shared_ptr<Player> ParseResultLine(QByteArrayView line, const QString& path);

// Writes the current-language list and then the other-language list (records failing the
// month rule left out) into Game-1.dat through a file written aside and renamed over the old
// one, then retires Game1.dat to Game1.bak. Holds the results lock while it writes.
Status SaveResults(const QString& dataDir, const ResultList& current, const ResultList& others,
    const SaveOptions& options = {});

// The same-person rule, then the insertion rule, on a current-language list (best score
// first, at most 20). True when the record went in.
bool MergeResult(ResultList& current, const std::shared_ptr<Player>& player);

// Equal names, school, year of birth and language; texts compared exactly.
bool SamePerson(const Player& a, const Player& b);

// At most three calendar months from the game's month to today's; a later date passes.
bool PassesMonthRule(double gameDate, QDate today);

// "First|Last|School A|2004|1234|15|4.12.2026 20:15:33|CZ|1|6|". A "|" inside a text field
// is left out, so that the fields never shift.
QString RecordText(const Player& player);

// The line written for the record, without its line end.
QByteArray ResultLine(const Player& player);


// OLE Automation dates: days since 30 December 1899, the time of day as the fraction.
double OleDate(const QDateTime& dateTime);
QDateTime FromOleDate(double oleDate);

// "4.12.2026 20:15:33"; the time is left out at midnight. Seconds are rounded.
QString DateText(double oleDate);
// Reads what DateText writes (leading zeros and a time without seconds are taken too).
std::optional<double> ParseDateText(QStringView text);

} // namespace Files
