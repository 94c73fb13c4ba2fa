// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/resultstore.h"
#include "server/submission.h"

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <QString>

// What a list page or the CSV file shows, read from its query.
struct ListRequest {
    enum class Period { ThreeMonths, SchoolYear, AllTime };

    int lan = 4;               // language of the texts, 0 CZ ... 4 EN
    bool allLanguages = false; // a competition's list covers every language
    Period period = Period::ThreeMonths;
    QString school;
    QString matchId;
    int page = 1; // of kPageSize places each, 1 to kMaxPage

    static constexpr int kPageSize = 100;
    static constexpr int kMaxPage = 100;

    // `lang` (CZ, DE, PL, SK, EN; else the first language the browser asks for that we have,
    // else English), `period` (3m, year, all), `school`, `match`, `page`.
    static ListRequest FromQuery(const QueryValues& query, const QByteArray& acceptLanguage);
    ResultFilter Filter(QDate today) const;
    // Tells apart every two requests whose pages differ.
    QString Key() const;
};

// One page of a list: its rows, how many results the whole list holds, and the place of its
// first row (ties share a place across pages too).
struct ListSlice {
    ListSlice() = default;
    ListSlice(std::vector<StoredResult> rows);
    ListSlice(std::initializer_list<StoredResult> rows) : ListSlice(std::vector<StoredResult>(rows)) {}
    std::vector<StoredResult> rows;
    long long total = 0;
    int offset = 0;
    int firstRank = 1;
};
// Reads the page that the filter selects, with its total and first place.
ListSlice ReadSlice(ResultStore& store, const ResultFilter& filter);

// How the lists show names.
struct ListStyle {
    bool fullNames = false; // else the surname as its initial
};

// The central list as one HTML page, readable without script and on a phone.
QByteArray ListPage(const ListRequest& request, const ListSlice& slice, const ListStyle& style, QDate today);
// One competition's list (every language, all time).
// It reloads itself and tells how many results the competition holds (`results`; the list's
// total when not given) as of `shownAt`.
QByteArray MatchPage(const ListRequest& request, const ListSlice& slice, const ListStyle& style, QDate today,
    long long results = -1, QTime shownAt = QTime());
// The same rows as a CSV file: UTF-8 with a byte-order mark so spreadsheets keep the national
// letters, ";" between fields (",", as English spreadsheets expect, for English). No cell, and no
// piece of a cell after either separator, begins as a formula would.
QByteArray ListCsv(const ListRequest& request, const ListSlice& slice, const ListStyle& style);
// One cell of that file.
QString CsvCell(QString text, QChar separator);

// The first day of the period that holds `today`.
std::optional<QDate> PeriodStart(ListRequest::Period period, QDate today);
// Places with ties sharing a place: scores 90, 80, 80, 70 are 1, 2, 2, 4. On a later page the
// first row has `firstRank` and the rows are counted from `offset`.
std::vector<int> Ranks(const std::vector<StoredResult>& rows, int offset = 0, int firstRank = 1);
