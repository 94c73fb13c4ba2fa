// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/submission.h"

#include "results/resultcoding.h"
#include "results/resultdates.h"
#include "results/resultlimits.h"
#include "results/resulttexts.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>

namespace {

// Positions in the field list that DecodeResult returns; the order must match that list.
enum Field { kName, kSurname, kSchool, kBornYear, kScore, kDifficulty, kGameDate, kVersion };

using namespace ResultLimits;
const QDate kEarliestGameDate(2000, 1, 1);

SubmissionCheck Reject(const QString& reason)
{
    SubmissionCheck check;
    check.reason = reason;
    return check;
}

// A missing key gives nullopt, which is distinct from a key sent with an empty value.
std::optional<QString> Value(const QueryValues& query, const char* key)
{
    const auto it = query.find(key);
    if (it == query.end())
        return std::nullopt;
    return QString::fromUtf8(it->second);
}

// Control characters and the invisible ones that reorder or hide text in a list: the format
// characters (bidirectional embeddings, overrides and isolates, zero-width joiners and spaces,
// the byte-order mark) and the separators of lines and paragraphs.
bool HasControlCharacter(QStringView text)
{
    // The text is checked one UTF-16 unit at a time, so a character beyond the Basic Multilingual
    // Plane is seen as two surrogates, whose category is none of these four.
    for (QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

// Every value must be UTF-8 as sent: decoding would otherwise store a replacement character, or
// a value cut at a NUL byte, in place of what was sent.
std::optional<QString> FindBadText(const QueryValues& query)
{
    for (const auto& [key, value] : query) {
        // A key is named in the reason only when it is all ASCII letters. Any other key is
        // reported as "a value", so its bytes never reach the reason text.
        const bool plainKey = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        const QString name = plainKey ? QString::fromLatin1(key.c_str()) : QStringLiteral("a value");
        if (value.find('\0') != std::string::npos)
            return QStringLiteral("%1 holds a NUL character").arg(name);
        // Every key is checked, including keys this function never reads, so one bad value rejects
        // the whole query.
        if (!QUtf8StringView(value).isValidUtf8())
            return QStringLiteral("%1 is not valid UTF-8").arg(name);
    }
    return std::nullopt;
}

// A name, surname or school: 1 to maxLength characters once trimmed, no control character.
std::optional<QString> CheckText(const QString& text, const QString& label, int maxLength, QString* reason)
{
    // Length is counted in UTF-16 units after trimming, so surrounding spaces do not count against
    // maxLength.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > maxLength) {
        *reason = QStringLiteral("%1 must be 1 to %2 characters").arg(label).arg(maxLength);
        return std::nullopt;
    }
    if (HasControlCharacter(trimmed)) {
        *reason = QStringLiteral("%1 holds a control character").arg(label);
        return std::nullopt;
    }
    return trimmed;
}

// Plain decimal text: an optional minus and one to six digits.
std::optional<int> ParseNumber(QStringView text)
{
    // At most six digits keep the value well inside int range. "-12" passes, while "-", "+5", " 7"
    // and "1234567" all fail.
    const QStringView digits = text.startsWith(u'-') ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 6)
        return std::nullopt;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // The whole text is converted, including the minus sign.
    return text.toInt();
}

std::optional<int> CheckNumber(QStringView text, int low, int high, const QString& label, QString* reason)
{
    const std::optional<int> value = ParseNumber(text);
    if (!value || *value < low || *value > high) {
        *reason = QStringLiteral("%1 must be a whole number from %2 to %3").arg(label).arg(low).arg(high);
        return std::nullopt;
    }
    return value;
}

std::optional<QDateTime> ParseGameDate(QStringView text)
{
    // Only parsing can fail here; a parsed OLE date always converts.
    const std::optional<double> ole = Files::ParseDateText(text);
    if (!ole)
        return std::nullopt;
    return Files::FromOleDate(*ole);
}

} // namespace

QString ProgramVersion::Text() const
{
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

std::optional<ProgramVersion> ProgramVersion::Parse(QStringView text)
{
    // The text splits at its first dot, so "1.6.2" fails because "6.2" is not a number. A minus on
    // either part is rejected by the checks below.
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    const std::optional<int> major = ParseNumber(text.first(dot));
    const std::optional<int> minor = ParseNumber(text.sliced(dot + 1));
    if (!major || !minor || *major < 0 || *minor < 0)
        return std::nullopt;
    return ProgramVersion{*major, *minor};
}

SubmissionCheck CheckSubmission(const QueryValues& query, ProgramVersion oldestAccepted, const QDateTime& now)
{
    // Checks run in a fixed order and stop at the first failure. The version is decoded and
    // compared first, so an old program gets TooOld even if its other fields are bad.
    const std::optional<QString> result = Value(query, "Result");
    if (!result)
        return Reject(QStringLiteral("Result is missing"));
    QString reason;
    const Expected<QStringList> fields = ResultCoding::DecodeResult(*result);
    if (!fields)
        return Reject(fields.error());

    const std::optional<ProgramVersion> version = ProgramVersion::Parse(fields->at(kVersion));
    if (!version)
        return Reject(QStringLiteral("program version must be major.minor"));
    if (*version < oldestAccepted) {
        SubmissionCheck check;
        check.outcome = SubmissionCheck::Outcome::TooOld;
        return check;
    }

    // The UTF-8 and NUL check covers the whole query and runs only after the version check.
    if (const std::optional<QString> bad = FindBadText(query))
        return Reject(*bad);
    // A missing GameID reads as empty and is rejected like any value other than exactly "1".
    if (Value(query, "GameID").value_or(QString()) != u"1")
        return Reject(QStringLiteral("GameID must be 1"));

    Submission s;
    s.version = version->Text();
    // Each check runs only if the one before it passed, so `reason` holds the first failure's
    // text.
    const auto name = CheckText(fields->at(kName), QStringLiteral("first name"), MaxNameLength, &reason);
    const auto surname = name ? CheckText(fields->at(kSurname), QStringLiteral("surname"), MaxSurnameLength, &reason) : std::nullopt;
    const auto school = surname ? CheckText(fields->at(kSchool), QStringLiteral("school"), MaxSchoolLength, &reason) : std::nullopt;
    if (!school)
        return Reject(reason);
    s.name = *name;
    s.surname = *surname;
    s.school = *school;

    const auto bornYear = CheckNumber(fields->at(kBornYear), OldestBirthYear, now.date().year(), QStringLiteral("year of birth"), &reason);
    const auto score = bornYear ? CheckNumber(fields->at(kScore), 0, MaxScore, QStringLiteral("score"), &reason) : std::nullopt;
    const auto difficulty = score ? CheckNumber(fields->at(kDifficulty), LowestDifficulty, HighestDifficulty, QStringLiteral("difficulty"), &reason) : std::nullopt;
    if (!difficulty)
        return Reject(reason);
    s.bornYear = *bornYear;
    s.score = *score;
    s.difficulty = *difficulty;

    const std::optional<QDateTime> gameDate = ParseGameDate(fields->at(kGameDate));
    if (!gameDate)
        return Reject(QStringLiteral("game date must be a real date as day.month.year hours:minutes:seconds"));
    // A sender's clock may run a little ahead or sit in another time zone, so tomorrow still counts.
    if (gameDate->date() < kEarliestGameDate || gameDate->date() > now.date().addDays(1))
        return Reject(QStringLiteral("game date must lie between 1.1.2000 and tomorrow"));
    if (s.bornYear > gameDate->date().year())
        return Reject(QStringLiteral("year of birth lies after the game's date"));
    // Date and Time are joined with a space and parsed like the game date. If either is missing,
    // the text does not parse, so it cannot equal the game date, which is already known to be set.
    const std::optional<QDateTime> sentDate = ParseGameDate(
        Value(query, "Date").value_or(QString()) + u' ' + Value(query, "Time").value_or(QString()));
    if (sentDate != gameDate)
        return Reject(QStringLiteral("Date and Time must equal the game date in Result"));
    s.gameDate = *gameDate;

    s.language = Value(query, "Lang").value_or(QString());
    // A negative index means the language is not one the results know.
    if (ResultTexts::LanguageIndex(s.language) < 0)
        return Reject(QStringLiteral("Lang must be one of CZ, DE, PL, SK, EN"));

    const QString match = Value(query, "Match").value_or(QString());
    // Only the exact lowercase words are accepted; "True" and "1" are rejected.
    if (match != u"true" && match != u"false")
        return Reject(QStringLiteral("Match must be true or false"));
    s.match = match == u"true";

    // MatchId may be missing or empty. It is trimmed before its length is checked.
    s.matchId = Value(query, "MatchId").value_or(QString()).trimmed();
    if (s.matchId.size() > MaxMatchIdLength)
        return Reject(QStringLiteral("MatchId must be at most %1 characters").arg(MaxMatchIdLength));
    if (HasControlCharacter(s.matchId))
        return Reject(QStringLiteral("MatchId holds a control character"));

    // This is the only path that returns Accepted.
    SubmissionCheck check;
    check.outcome = SubmissionCheck::Outcome::Accepted;
    check.submission = s;
    return check;
}
