// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/submission.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

// A result as the game sends it, with every value the query carries.
struct SentResult {
    QString name = QStringLiteral("Jan");
    QString surname = QStringLiteral("Novák");
    QString school = QStringLiteral("ZŠ Brno");
    QString bornYear = QStringLiteral("2012");
    QString score = QStringLiteral("1234");
    QString difficulty = QStringLiteral("15");
    QString gameDate = QStringLiteral("4.12.2026 20:15:33");
    QString version = QStringLiteral("1.6");
    QString lang = QStringLiteral("CZ");
    QString match = QStringLiteral("false");
    QString matchId;

    // "Result=...&GameID=1&Lang=...&Match=...&MatchId=...&Date=...&Time=...", values percent-encoded.
    std::string Query() const;
};

// The time the tests take as now: 10 December 2026, noon.
QDateTime TestNow();

// A fresh, empty PostgreSQL database on the cluster that the test fixture started, dropped again
// at the end; none when the tests run without that cluster.
class PostgresDatabase {
public:
    static std::unique_ptr<PostgresDatabase> Create();
    ~PostgresDatabase();
    QString Address() const { return address_; }

private:
    PostgresDatabase(QString admin, QString name, QString address);
    QString admin_;
    QString name_;
    QString address_;
};

// One HTTP exchange through libcurl.
struct HttpReply {
    long status = 0;
    std::string body;
    std::string contentType;
    std::string error; // curl's words when there was no answer
};
// `from`: the local address to send from (any of 127.0.0.0/8 reaches a local server).
HttpReply HttpRequest(const std::string& method, const std::string& url, const std::string& caFile = {}, const std::string& from = {});
