// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>
#include <map>
#include <optional>
#include <string>

// One sent game result, decoded from the query of a RegisterResult request and checked field by
// field. Texts are trimmed; the game date is in the sender's local time, as the game wrote it.
struct Submission {
    QString name;
    QString surname;
    QString school;
    int bornYear = 0;
    int score = 0;
    int difficulty = 0;
    QDateTime gameDate;
    QString language;
    bool match = false;
    QString matchId;
    QString version; // "1.6", the sending program's version
};

// A program version as "major.minor", compared number by number.
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    auto operator<=>(const ProgramVersion&) const = default;
    QString Text() const;
    static std::optional<ProgramVersion> Parse(QStringView text);
};

// Query values by name, already percent-decoded (see RequestArguments). The first of repeated
// names counts.
using QueryValues = std::map<std::string, std::string>;

// What a RegisterResult query asks for.
struct SubmissionCheck {
    enum class Outcome { Accepted, TooOld, Rejected };
    Outcome outcome = Outcome::Rejected;
    Submission submission; // filled when Accepted
    QString reason;        // one line when Rejected
};

// Decodes and checks every value. A version older than `oldestAccepted` is TooOld before any
// other field is looked at; `now` bounds the game date and the year of birth.
SubmissionCheck CheckSubmission(const QueryValues& query, ProgramVersion oldestAccepted, const QDateTime& now);
