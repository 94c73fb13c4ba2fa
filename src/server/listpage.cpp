// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/listpage.h"

#include "results/resulttexts.h"
#include "server/livematch.h"

#include <QStringList>
#include <QUrl>
#include <array>

namespace {

// The list's own texts; the column headings are those of the game's top-20 window.
struct PageTexts {
    // Each field is UTF-8 text that Tr turns into a QString. The %1, %2 and %3 in bestOf and
    // placesOf are filled by QString::arg in CountLine.
    const char* results;
    const char* period;
    const char* threeMonths;
    const char* schoolYear;
    const char* allTime;
    const char* competition;
    const char* show;
    const char* csv;
    const char* none;
    const char* rank;
    const char* bestOf;   // %1 shown of %2
    const char* placesOf; // places %1 to %2 of %3
    const char* previous;
    const char* next;
};

// Indexed by request.lan. The rows go Czech, German, Polish, Slovak, English, the same order as
// kHtmlLanguages, so index 4 is the English default of ListRequest::lan.
const std::array<PageTexts, ResultTexts::LanguageCount> kTexts = {{
    {"Výsledky", "Období", "Poslední tři měsíce", "Tento školní rok", "Celkově", "Soutěž", "Zobrazit",
        "Stáhnout jako CSV", "Zatím žádné výsledky.", "Pořadí", "Nejlepších %1 z %2", "Místa %1–%2 z %3",
        "Předchozích 100", "Dalších 100"},
    {"Ergebnisse", "Zeitraum", "Letzte drei Monate", "Dieses Schuljahr", "Gesamte Zeit", "Wettbewerb", "Anzeigen",
        "Als CSV herunterladen", "Noch keine Ergebnisse.", "Platz", "Die besten %1 von %2", "Plätze %1–%2 von %3",
        "Vorherige 100", "Nächste 100"},
    {"Wyniki", "Okres", "Ostatnie trzy miesiące", "Ten rok szkolny", "Od początku", "Zawody", "Pokaż",
        "Pobierz jako CSV", "Brak wyników.", "Miejsce", "Najlepsze %1 z %2", "Miejsca %1–%2 z %3",
        "Poprzednie 100", "Następne 100"},
    {"Výsledky", "Obdobie", "Posledné tri mesiace", "Tento školský rok", "Celkovo", "Súťaž", "Zobraziť",
        "Stiahnuť ako CSV", "Zatiaľ žiadne výsledky.", "Poradie", "Najlepších %1 z %2", "Miesta %1–%2 z %3",
        "Predchádzajúcich 100", "Ďalších 100"},
    {"Results", "Period", "Last three months", "This school year", "All time", "Competition", "Show",
        "Download as CSV", "No results yet.", "Rank", "Best %1 of %2", "Places %1–%2 of %3",
        "Previous 100", "Next 100"},
}};

using Column = ResultTexts::Column;

// The columns in the order shown.
constexpr std::array<Column, 8> kColumns = {
    Column::Name, Column::Surname, Column::School, Column::BornYear, Column::Difficulty, Column::Score, Column::Date, Column::Language};

// The texts above are UTF-8 in the source, so decoding them as UTF-8 keeps the national letters.
QString Tr(const char* text)
{
    return QString::fromUtf8(text);
}

// Indexed by the Period value: ThreeMonths 0 gives "3m", SchoolYear 1 gives "year", AllTime 2
// gives "all". FromQuery reads the same codes back.
const char* kPeriodCodes[] = {"3m", "year", "all"};

QString PeriodName(const PageTexts& texts, ListRequest::Period period)
{
    switch (period) {
    case ListRequest::Period::SchoolYear:
        return Tr(texts.schoolYear);
    case ListRequest::Period::AllTime:
        return Tr(texts.allTime);
    // ThreeMonths lands here.
    default:
        return Tr(texts.threeMonths);
    }
}

QString Escape(const QString& text)
{
    return text.toHtmlEscaped();
}

QString UrlValue(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Unless full names are asked for, only the first character and a dot are shown, so "Novák"
// becomes "N.". A character made of a surrogate pair keeps both halves, so the initial is never
// cut in two.
QString ShownSurname(const QString& surname, const ListStyle& style)
{
    if (style.fullNames || surname.isEmpty())
        return surname;
    const int length = surname.at(0).isHighSurrogate() && surname.size() > 1 ? 2 : 1;
    return surname.left(length) + u'.';
}

// Day, month and year without leading zeros. The time of day is dropped.
QString DateOnly(const QDateTime& date)
{
    return date.date().toString(QStringLiteral("d.M.yyyy"));
}

// The date cell's classes: "d" (kept on one line, never squeezed out on a phone) and the top-20
// window's colours for an ageing result: orange after a month, red after two.
const char* DateClass(const QDateTime& date, QDate today)
{
    // Days from the game to today. 45 gives "d month", 75 gives "d months". Anything from 0 to 30,
    // over 90, or negative (a date after today) gives plain "d".
    const qint64 days = date.date().daysTo(today);
    if (days >= 31 && days <= 60)
        return " class=\"d month\"";
    if (days >= 61 && days <= 90)
        return " class=\"d months\"";
    return " class=\"d\"";
}

// Builds a link to a list. Page 1 is left out of the query. Values are percent-encoded first, so a
// school "A&B" becomes "school=A%26B" and cannot split the query. The whole link is then
// HTML-escaped for an attribute, which turns each "&" into "&amp;".
QString ListHref(int lan, ListRequest::Period period, const QString& school, const QString& matchId, const char* path = "/", int page = 1)
{
    QString href = QStringLiteral("%1?lang=%2&period=%3").arg(QLatin1String(path), ResultTexts::LanguageCode(lan),
        QLatin1String(kPeriodCodes[static_cast<int>(period)]));
    if (!school.isEmpty())
        href += QStringLiteral("&school=") + UrlValue(school);
    if (!matchId.isEmpty())
        href += QStringLiteral("&match=") + UrlValue(matchId);
    if (page > 1)
        href += QStringLiteral("&page=") + QString::number(page);
    return Escape(href);
}

// Written into the head of each page, so no separate file is needed. Cells marked "wide" disappear
// below 600 pixels. The month and months colours use !important to win over the striped background
// of even rows.
const char* kStyle = R"(<style>
body{font-family:Tahoma,"DejaVu Sans",sans-serif;margin:0;padding:1em;background:#f4f7f2;color:#1c2a16}
h1{font-size:1.4em;margin:.2em 0 .6em}
nav a{margin-right:.8em}nav a.on{font-weight:bold;text-decoration:none;color:#1c2a16}
form{display:flex;flex-wrap:wrap;gap:.5em 1em;align-items:end;margin:1em 0}
label{display:flex;flex-direction:column;font-size:.9em}
input,select,button{font:inherit;padding:.3em}
.wrap{overflow-x:auto}
table{border-collapse:collapse;background:#fff;min-width:100%}
th{background:rgb(82,149,57);color:#fff;text-align:left;padding:.4em .6em;white-space:nowrap}
td{padding:.35em .6em;border-bottom:1px solid #dde5d8}
td.n{text-align:right}
td.d{white-space:nowrap}
p.count{margin:.3em 0}
.pages a{margin-right:1em}
tr:nth-child(even) td{background:#f7faf5}
td.month{background:rgb(255,128,64)!important;color:#fff}
td.months{background:rgb(255,0,0)!important;color:#fff}
.csv{display:inline-block;margin-top:1em}
@media (max-width:600px){body{padding:.25em;font-size:13px}.wide{display:none}td,th{padding:.3em .2em}th{white-space:normal;font-size:.85em;overflow-wrap:anywhere}td{overflow-wrap:anywhere}td.n,td.d{overflow-wrap:normal}td.s{min-width:5.5em}td:nth-child(2){min-width:4.5em}}
</style>)";

// The pages' language tags, in language index order.
const char* const kHtmlLanguages[] = {"cs", "de", "pl", "sk", "en"};

// %1 is the language tag, %2 the title, %3 the style and %4 extraHead. extraHead goes in as it
// stands, so it must already be HTML, as MatchRefreshHead is. lan must lie from 0 to 4 to index
// kHtmlLanguages.
QString PageHead(int lan, const QString& title, const QString& extraHead = {})
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "%4<title>%2</title>%3</head><body>\n")
        .arg(QLatin1String(kHtmlLanguages[lan]), Escape(title), QLatin1String(kStyle), extraHead);
}

// One link per language, keeping period, school and match. The current language gets class "on".
// Page is not passed, so switching language goes back to page 1.
QString LanguageLinks(const ListRequest& request, const char* path, const QString& matchId)
{
    QString links = QStringLiteral("<nav>");
    for (int lan = 0; lan < ResultTexts::LanguageCount; ++lan) {
        links += QStringLiteral("<a href=\"%1\"%2>%3</a>")
                     .arg(ListHref(lan, request.period, request.school, matchId, path),
                         lan == request.lan ? QStringLiteral(" class=\"on\"") : QString(),
                         Escape(ResultTexts::LanguageName(lan)));
    }
    return links + QStringLiteral("</nav>\n");
}

// Returns the "no results" paragraph for an empty slice. Otherwise it writes a header row from
// kColumns, then one row per result whose school cell links to that school's list in the same
// language and period, without the match.
QString ResultTable(const ListRequest& request, const ListSlice& slice, const ListStyle& style, QDate today)
{
    const PageTexts& texts = kTexts[request.lan];
    const std::vector<StoredResult>& rows = slice.rows;
    if (rows.empty())
        return QStringLiteral("<p>%1</p>\n").arg(Escape(Tr(texts.none)));
    // Year of birth, level and language give way on a narrow screen.
    auto cellClass = [](Column column) {
        // The same three columns are marked "wide" in the data cells below, so heading and cells
        // hide together on a phone.
        return column == Column::BornYear || column == Column::Difficulty || column == Column::Language ? QStringLiteral(" class=\"wide\"") : QString();
    };
    QString html = QStringLiteral("<div class=\"wrap\"><table>\n<thead><tr><th>%1</th>").arg(Escape(Tr(texts.rank)));
    for (Column column : kColumns)
        html += QStringLiteral("<th%1>%2</th>").arg(cellClass(column), Escape(ResultTexts::ColumnCaption(column, request.lan)));
    html += QStringLiteral("</tr></thead>\n<tbody>\n");
    // Worked out per page from offset and firstRank, so a tie that starts on the previous page
    // keeps its shared place.
    const std::vector<int> ranks = Ranks(rows, slice.offset, slice.firstRank);
    for (size_t i = 0; i < rows.size(); ++i) {
        const StoredResult& r = rows[i];
        // The cells are written by hand and must stay in kColumns order: name, surname, school,
        // year, level, score, date, language.
        html += QStringLiteral("<tr><td class=\"n\">") + QString::number(ranks[i]) + QStringLiteral(".</td><td>") + Escape(r.name)
            + QStringLiteral("</td><td>") + Escape(ShownSurname(r.surname, style)) + QStringLiteral("</td><td class=\"s\"><a href=\"")
            + ListHref(request.lan, request.period, r.school, QString()) + QStringLiteral("\">") + Escape(r.school)
            + QStringLiteral("</a></td><td class=\"n wide\">") + QString::number(r.bornYear) + QStringLiteral("</td><td class=\"n wide\">")
            + QString::number(r.difficulty) + QStringLiteral("</td><td class=\"n\">") + QString::number(r.score)
            + QStringLiteral("</td><td") + QLatin1String(DateClass(r.gameDate, today)) + u'>' + DateOnly(r.gameDate)
            + QStringLiteral("</td><td class=\"wide\">") + Escape(r.language) + QStringLiteral("</td></tr>\n");
    }
    return html + QStringLiteral("</tbody></table></div>\n");
}

// "Best 100 of 2345" above the list, or the places of a later page.
QString CountLine(const ListRequest& request, const ListSlice& slice)
{
    // An empty list already shows the "none" text in ResultTable.
    if (slice.rows.empty())
        return {};
    const PageTexts& texts = kTexts[request.lan];
    // On the first page with 100 rows of 2345 this is "Best 100 of 2345". At offset 100 with 100
    // rows it is "Places 101–200 of 2345". The long long keeps the int plus size_t sum signed, to
    // match total.
    const QString text = slice.offset == 0
        ? Tr(texts.bestOf).arg(slice.rows.size()).arg(slice.total)
        : Tr(texts.placesOf).arg(slice.offset + 1).arg(slice.offset + static_cast<long long>(slice.rows.size())).arg(slice.total);
    return QStringLiteral("<p class=\"count\">%1</p>\n").arg(Escape(text));
}

// "Previous" appears from page 2 on. "Next" appears only while rows lie beyond this page and the
// page is below kMaxPage. With total 250 on page 2 (offset 100, 100 rows), 200 < 250 gives a link.
// Past page 100 there is never one, whatever the total.
QString PageLinks(const ListRequest& request, const ListSlice& slice, const char* path, const QString& matchId)
{
    const PageTexts& texts = kTexts[request.lan];
    QString links;
    if (request.page > 1)
        links += QStringLiteral("<a href=\"%1\">← %2</a>").arg(ListHref(request.lan, request.period, request.school, matchId, path, request.page - 1), Escape(Tr(texts.previous)));
    if (slice.offset + static_cast<long long>(slice.rows.size()) < slice.total && request.page < ListRequest::kMaxPage)
        links += QStringLiteral("<a href=\"%1\">%2 →</a>").arg(ListHref(request.lan, request.period, request.school, matchId, path, request.page + 1), Escape(Tr(texts.next)));
    return links.isEmpty() ? QString() : QStringLiteral("<p class=\"pages\">%1</p>\n").arg(links);
}

} // namespace

QString CsvCell(QString text, QChar separator)
{
    // A spreadsheet reads a piece that begins with one of these as a formula. It splits a cell
    // at its own list separator, which may be either of ours, even inside quotes: so every piece
    // after either separator is defused too, with the apostrophe that marks text.
    static const QString kFormulaStart = QStringLiteral("=+-@\t\r");
    // Each piece start is checked in turn. "a,=b" gains an apostrophe after the comma, giving
    // "a,'=b", and is then quoted as "\"a,'=b\"".
    bool defused = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pieceStart = i == 0 || text.at(i - 1) == u',' || text.at(i - 1) == u';';
        if (pieceStart && kFormulaStart.contains(text.at(i))) {
            // The index steps past the moved character so it is not tested again. The apostrophe
            // itself is not a formula start.
            text.insert(i, u'\'');
            ++i;
            defused = true;
        }
    }
    // A defused cell is quoted even without separators, so "=x" becomes "\"'=x\"". Quotes inside
    // are doubled.
    if (defused || text.contains(u',') || text.contains(u';') || text.contains(separator) || text.contains(u'"')
        || text.contains(u'\n') || text.contains(u'\r'))
        text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

// A missing key reads as an empty string, and each value is trimmed. An unknown or missing `lang`
// falls back to Accept-Language, and then to the default English.
ListRequest ListRequest::FromQuery(const QueryValues& query, const QByteArray& acceptLanguage)
{
    ListRequest request;
    auto value = [&](const char* key) {
        const auto it = query.find(key);
        return it == query.end() ? QString() : QString::fromUtf8(it->second).trimmed();
    };
    const int asked = ResultTexts::LanguageIndex(value("lang").toUpper());
    if (asked >= 0) {
        request.lan = asked;
    } else {
        // "cs-CZ,cs;q=0.9,en;q=0.8": the first one we have, in the order the browser lists them.
        for (const QByteArray& part : acceptLanguage.split(',')) {
            // Only the first two letters of each part count, and q weights are ignored. For
            // "cs-CZ,cs;q=0.9,en;q=0.8" the first part gives "cs", index 0.
            const QByteArray code = part.trimmed().left(2).toLower();
            const auto found = std::find_if(std::begin(kHtmlLanguages), std::end(kHtmlLanguages),
                [&](const char* c) { return code == c; });
            if (found != std::end(kHtmlLanguages)) {
                request.lan = static_cast<int>(found - std::begin(kHtmlLanguages));
                break;
            }
        }
    }
    // Any other value, "3m" included, keeps ThreeMonths.
    const QString period = value("period");
    if (period == u"year")
        request.period = Period::SchoolYear;
    else if (period == u"all")
        request.period = Period::AllTime;
    request.school = value("school");
    request.matchId = value("match");
    // A page that is not a number stays 1. "0" and "-3" clamp to 1, and "500" clamps to 100.
    bool pageOk = false;
    const int page = value("page").toInt(&pageOk);
    if (pageOk)
        request.page = std::clamp(page, 1, kMaxPage);
    // A competition's list covers every language unless a `lang` was given explicitly, which
    // narrows it to that language.
    request.allLanguages = asked < 0 && !request.matchId.isEmpty();
    return request;
}

// Page 3 gives offset 200 and limit 100. AllTime has no start, so playedSince stays unset.
ResultFilter ListRequest::Filter(QDate today) const
{
    ResultFilter filter;
    if (!allLanguages)
        filter.language = ResultTexts::LanguageCode(lan);
    filter.school = school;
    filter.matchId = matchId;
    if (const std::optional<QDate> start = PeriodStart(period, today))
        filter.playedSince = start->startOfDay();
    filter.offset = (page - 1) * kPageSize;
    filter.limit = kPageSize;
    return filter;
}

// Every field that changes the page is part of the key. lan 4, ThreeMonths, no school or match and
// page 1 give "4", "0", "0", "", "", "1" joined by 0x1f.
QString ListRequest::Key() const
{
    // Unit separators cannot come in a query value that FromQuery keeps apart.
    return QStringList{QString::number(lan), QString::number(allLanguages), QString::number(static_cast<int>(period)), school,
        matchId, QString::number(page)}
        .join(QChar(0x1f));
}

// The parameter shadows the member and has already been moved from, so total must read this->rows.
// offset and firstRank keep 0 and 1.
ListSlice::ListSlice(std::vector<StoredResult> rows) : rows(std::move(rows)), total(static_cast<long long>(this->rows.size()))
{
}

// Reads the rows, then the count for the whole filter. On a later page it makes one more count
// with scoreAbove set to the first row's score. If 99 results beat a score of 80 and places 100
// and 101 both hold 80, page 2 starts at place 100.
ListSlice ReadSlice(ResultStore& store, const ResultFilter& filter)
{
    ListSlice slice;
    slice.rows = store.Best(filter);
    slice.offset = filter.offset;
    slice.total = store.CountMatching(filter);
    slice.firstRank = filter.offset + 1;
    if (filter.offset > 0 && !slice.rows.empty()) {
        // The first place of a later page: one more than the results that scored higher.
        ResultFilter higher = filter;
        higher.scoreAbove = slice.rows.front().score;
        slice.firstRank = static_cast<int>(store.CountMatching(higher)) + 1;
    }
    return slice;
}

// Three months back from today, or the 1 September that opened the school year. From September on
// that is this year's, before September last year's. AllTime has no start.
std::optional<QDate> PeriodStart(ListRequest::Period period, QDate today)
{
    switch (period) {
    case ListRequest::Period::ThreeMonths:
        return today.addMonths(-3);
    case ListRequest::Period::SchoolYear:
        return QDate(today.month() >= 9 ? today.year() : today.year() - 1, 9, 1);
    default:
        return std::nullopt;
    }
}

// A row that ties with the one before takes its place. Otherwise it takes offset + i + 1. At
// offset 100 with firstRank 99 and scores 50, 50, 40, the places are 99, 99, 103.
std::vector<int> Ranks(const std::vector<StoredResult>& rows, int offset, int firstRank)
{
    std::vector<int> ranks(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == 0)
            ranks[i] = firstRank;
        else
            ranks[i] = rows[i].score == rows[i - 1].score ? ranks[i - 1] : offset + static_cast<int>(i) + 1;
    }
    return ranks;
}

// Assembles head, title, language links, filter form, count line, table, page links and a CSV link
// to the same page.
QByteArray ListPage(const ListRequest& request, const ListSlice& slice, const ListStyle& style, QDate today)
{
    const PageTexts& texts = kTexts[request.lan];
    const QString title = ResultTexts::GameTitle(request.lan) + QStringLiteral(" – ") + Tr(texts.results);
    QString html = PageHead(request.lan, title);
    html += QStringLiteral("<h1>%1</h1>\n").arg(Escape(title));
    html += LanguageLinks(request, "/", request.matchId);

    // The hidden lang field keeps the language when the form is sent. The form has no page field,
    // so a new filter starts at page 1.
    html += QStringLiteral("<form method=\"get\" action=\"/\"><input type=\"hidden\" name=\"lang\" value=\"%1\">"
                           "<label>%2<select name=\"period\">")
                .arg(ResultTexts::LanguageCode(request.lan), Escape(Tr(texts.period)));
    // 0 to 2 walks the Period values in the order of kPeriodCodes.
    for (int p = 0; p < 3; ++p) {
        const auto period = static_cast<ListRequest::Period>(p);
        html += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                    .arg(QLatin1String(kPeriodCodes[p]), period == request.period ? QStringLiteral(" selected") : QString(),
                        Escape(PeriodName(texts, period)));
    }
    html += QStringLiteral("</select></label><label>%1<input name=\"school\" value=\"%2\" maxlength=\"50\"></label>"
                           "<label>%3<input name=\"match\" value=\"%4\" maxlength=\"50\"></label>"
                           "<button type=\"submit\">%5</button></form>\n")
                .arg(Escape(ResultTexts::ColumnCaption(Column::School, request.lan)), Escape(request.school), Escape(Tr(texts.competition)),
                    Escape(request.matchId), Escape(Tr(texts.show)));
    html += CountLine(request, slice);
    html += ResultTable(request, slice, style, today);
    html += PageLinks(request, slice, "/", request.matchId);
    // The CSV link carries the same filters and page, so the file holds exactly the rows shown.
    html += QStringLiteral("<a class=\"csv\" href=\"%1\">%2</a>\n</body></html>\n")
                .arg(ListHref(request.lan, request.period, request.school, request.matchId, "/results.csv", request.page), Escape(Tr(texts.csv)));
    return html.toUtf8();
}

// results below 0 falls back to the list's total. shownAt goes into the live line.
QByteArray MatchPage(const ListRequest& request, const ListSlice& slice, const ListStyle& style, QDate today,
    long long results, QTime shownAt)
{
    const PageTexts& texts = kTexts[request.lan];
    const QString title = Tr(texts.competition) + QStringLiteral(": ") + request.matchId;
    QString html = PageHead(request.lan, title, MatchRefreshHead());
    html += QStringLiteral("<h1>%1</h1>\n").arg(Escape(title));
    // The match id lives in the path, percent-encoded into plain ASCII, so language and page links
    // pass an empty match.
    const QByteArray path = ("/match/" + UrlValue(request.matchId)).toUtf8();
    html += LanguageLinks(request, path.constData(), QString());
    html += MatchCountLine(request.lan, results < 0 ? slice.total : results, shownAt);
    html += CountLine(request, slice);
    html += ResultTable(request, slice, style, today);
    html += PageLinks(request, slice, path.constData(), QString());
    // The CSV link gives no lang, so FromQuery sets allLanguages for it and takes the language
    // from Accept-Language. It carries no page either, so the file holds the first page.
    html += QStringLiteral("<a class=\"csv\" href=\"/results.csv?period=all&amp;match=%1\">%2</a>\n</body></html>\n")
                .arg(Escape(UrlValue(request.matchId)), Escape(Tr(texts.csv)));
    return html.toUtf8();
}

// Only English (index 4) uses a comma as separator. Each row adds its match id under the
// competition heading, surnames are shortened as on the page, and lines end in CRLF.
QByteArray ListCsv(const ListRequest& request, const ListSlice& slice, const ListStyle& style)
{
    const QChar separator = request.lan == 4 ? u',' : u';';
    QStringList header = {Tr(kTexts[request.lan].rank)};
    for (Column column : kColumns)
        header << ResultTexts::ColumnCaption(column, request.lan);
    header << Tr(kTexts[request.lan].competition);

    auto line = [&](const QStringList& cells) {
        QStringList out;
        for (const QString& c : cells)
            out << CsvCell(c, separator);
        return out.join(separator) + QStringLiteral("\r\n");
    };
    QString csv = line(header);
    const std::vector<StoredResult>& rows = slice.rows;
    const std::vector<int> ranks = Ranks(rows, slice.offset, slice.firstRank);
    for (size_t i = 0; i < rows.size(); ++i) {
        const StoredResult& r = rows[i];
        csv += line({QString::number(ranks[i]), r.name, ShownSurname(r.surname, style), r.school, QString::number(r.bornYear),
            QString::number(r.difficulty), QString::number(r.score), DateOnly(r.gameDate), r.language, r.matchId});
    }
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}
