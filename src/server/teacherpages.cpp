// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/teacherpages.h"

#include "results/resulttexts.h"
#include "server/schooltoken.h"
#include "server/svgplot.h"
#include "server/teachertexts.h"
#include "server/weeklystats.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

// A request to one school's pages, its token already accepted.
struct Page {
    QString token;
    QString school;
    int lan = 4;
    QDate today;
    // Not owned: Answer points it at its own query argument, so a Page must not outlive that call.
    // Value dereferences it without a check.
    const QueryValues* query = nullptr;

    // Looks a query key up and decodes its bytes as UTF-8, trimming spaces at both ends; a key
    // that is missing gives an empty string, so callers cannot tell it apart from an empty value.
    QString Value(const char* key) const
    {
        const auto it = query->find(key);
        return it == query->end() ? QString() : QString::fromUtf8(it->second).trimmed();
    }
    // toInt gives 0 for a missing or non-numeric value, so a request without "born" yields 0, and
    // every page reads 0 as "all birth years" (BornValue turns it into no parameter).
    int Number(const char* key) const { return Value(key).toInt(); }
    const TeacherTexts& Texts() const { return TextsOf(lan); }
};

using Parameters = std::vector<std::pair<const char*, QString>>;

// The text tables hold UTF-8 C strings; each is turned into a QString here before it is escaped or
// filled with arg().
QString Tr(const char* text)
{
    return QString::fromUtf8(text);
}

QString Escape(const QString& text)
{
    return text.toHtmlEscaped();
}

// A link to one of the school's pages in the page's language, escaped for an attribute.
QString Href(const Page& page, const char* subpage, const Parameters& parameters = {}, int lan = -1)
{
    // A negative `lan` means the page's own language; LanguageNav passes each language in turn so
    // that the same address can be reached in another language.
    QString href = QStringLiteral("/school/") + page.token + QLatin1String(subpage) + QStringLiteral("?lang=")
        + ResultTexts::LanguageCode(lan < 0 ? page.lan : lan);
    // Parameters with an empty value are left out of the address. For example, born 0 becomes an
    // empty string through BornValue, so no "&born=" appears and the target page again sees 0.
    for (const auto& [key, value] : parameters) {
        if (!value.isEmpty())
            href += u'&' + QLatin1String(key) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    // The whole address is escaped once at the end, so every "&" between parameters becomes
    // "&amp;" inside the attribute. The keys are ASCII literals, and only the values are
    // percent-encoded.
    return Escape(href);
}

// Zero or negative means no birth-year filter, so the value comes back empty and Href drops the
// parameter.
QString BornValue(int bornYear)
{
    return bornYear > 0 ? QString::number(bornYear) : QString();
}

// The classes the pages set are styled here. "wide" cells are hidden below 600px, "n" aligns
// numbers right, "up" and "down" colour Signed's output, and "plot" sizes the SVGs.
const char* kStyle = R"(<style>
body{font-family:Tahoma,"DejaVu Sans",sans-serif;margin:0;padding:1em;background:#f4f7f2;color:#1c2a16;line-height:1.4}
h1{font-size:1.4em;margin:.2em 0 .2em}h1 small{font-weight:normal;color:#51604b}
nav a{margin-right:.8em}nav a.on{font-weight:bold;text-decoration:none;color:#1c2a16}
form{display:flex;flex-wrap:wrap;gap:.5em 1em;align-items:end;margin:1em 0}
label{display:flex;flex-direction:column;font-size:.9em}
select,button{font:inherit;padding:.3em}
.wrap{overflow-x:auto}
table{border-collapse:collapse;background:#fff;min-width:100%}
th{background:rgb(82,149,57);color:#fff;text-align:left;padding:.4em .6em;white-space:nowrap}
th a{color:#fff}th a.on{text-decoration:none}
td{padding:.35em .6em;border-bottom:1px solid #dde5d8;white-space:nowrap}
td.n,th.n{text-align:right}td.spark{padding:.1em .6em}
tr:nth-child(even) td{background:#f7faf5}
.links a{display:inline-block;margin:1em 1.5em 0 0}
.plot{display:block;width:100%;max-width:48em;height:auto;background:#fff;border:1px solid #dde5d8;margin:.6em 0}
dl{display:grid;grid-template-columns:max-content auto;gap:.3em 1em;margin:1em 0}dt{font-weight:bold}dd{margin:0}
.up{color:#1d6b12}.down{color:#b3261e}
@media (max-width:600px){body{padding:.3em;font-size:14px}.wide{display:none}td,th{padding:.3em .25em}td.date,th{white-space:normal}td.spark svg{width:64px}dl{grid-template-columns:auto}}
</style>)";

QString Head(int lan, const QString& title)
{
    // The token is in every address of these pages: no search engine keeps them, and no
    // Referer header carries them to another site.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<meta name=\"referrer\" content=\"no-referrer\"><meta name=\"robots\" content=\"noindex\">"
                          "<title>%2</title>%3</head><body>\n")
        .arg(QLatin1String(HtmlLanguage(lan)), Escape(title), QLatin1String(kStyle));
}

// One link per language, each to the same subpage with the same parameters. The page's current
// language carries class "on", which the style shows in bold without an underline.
QString LanguageNav(const Page& page, const char* subpage, const Parameters& parameters)
{
    QString nav = QStringLiteral("<nav>");
    for (int lan = 0; lan < ResultTexts::LanguageCount; ++lan) {
        nav += QStringLiteral("<a href=\"%1\"%2>%3</a>")
                   .arg(Href(page, subpage, parameters, lan), lan == page.lan ? QStringLiteral(" class=\"on\"") : QString(),
                       Escape(ResultTexts::LanguageName(lan)));
    }
    return nav + QStringLiteral("</nav>\n");
}

// A negative change is written with the typographic minus sign (U+2212) and its absolute value.
// Zero has no sign and no colour.
QString Signed(int delta)
{
    if (delta > 0)
        return QStringLiteral("<span class=\"up\">+%1</span>").arg(delta);
    if (delta < 0)
        return QStringLiteral("<span class=\"down\">\u2212%1</span>").arg(-delta);
    return QStringLiteral("0");
}

// --- the school page -------------------------------------------------------------------------

enum class Column { Pupil, Born, Games, Best, Last, Level, LastGame, Count };
// Indexed by the Column value cast to size_t, so the order of these codes must match the enum:
// seven codes for the seven sortable columns before Count.
constexpr std::array<const char*, static_cast<size_t>(Column::Count)> kColumnCodes = {"name", "born", "games", "best", "last", "level", "date"};

// A missing or unknown "sort" value falls back to the name column. The comparison is exact and
// case-sensitive.
Column SortColumn(const Page& page)
{
    const QString asked = page.Value("sort");
    for (size_t c = 0; c < kColumnCodes.size(); ++c) {
        if (asked == QLatin1String(kColumnCodes[c]))
            return static_cast<Column>(c);
    }
    return Column::Pupil;
}

// Names read best from A; numbers and dates from the highest.
bool DescendingFirst(Column column)
{
    return column != Column::Pupil;
}

// Sorts in two passes. First by name in every case, then, for any other column, a stable sort by
// that column's value, so pupils with equal values stay in name order.
void SortPupils(std::vector<PupilSummary>& pupils, Column column, bool descending, int lan)
{
    // The collator follows the page's language, so letters with diacritics sort where readers of
    // that language expect them.
    QCollator collator{QLocale(QString::fromLatin1(HtmlLanguage(lan)))};
    auto byName = [&](const PupilSummary& a, const PupilSummary& b) {
        if (const int surname = collator.compare(a.surname, b.surname))
            return surname < 0;
        if (const int name = collator.compare(a.name, b.name))
            return name < 0;
        // Two pupils with the same name and surname are told apart by birth year, the third part
        // of the key that pupil links use.
        return a.bornYear < b.bornYear;
    };
    std::sort(pupils.begin(), pupils.end(), byName);
    if (column == Column::Pupil) {
        // The name column needs no second pass. Descending is simply the name order reversed, ties
        // included.
        if (descending)
            std::reverse(pupils.begin(), pupils.end());
        return;
    }
    // The key is widened to qint64 so that the last game's seconds since the epoch can share one
    // comparison with the small integer columns.
    auto key = [column](const PupilSummary& p) -> qint64 {
        switch (column) {
        case Column::Born:
            return p.bornYear;
        case Column::Games:
            return p.games;
        case Column::Best:
            return p.bestScore;
        case Column::Last:
            return p.lastScore;
        case Column::Level:
            return p.lastLevel;
        default:
            // Reached only by LastGame, since Pupil returned earlier.
            return p.lastGame.toSecsSinceEpoch();
        }
    };
    // Equal values keep the pupils in the order of their names.
    std::stable_sort(pupils.begin(), pupils.end(), [&](const PupilSummary& a, const PupilSummary& b) {
        // A strict comparison in both directions, as stable_sort requires; equal keys never
        // compare as ordered.
        return descending ? key(a) > key(b) : key(a) < key(b);
    });
}

// A GET form back to the school page. Hidden fields carry the language and any sort and desc
// already asked for, so changing the year keeps the table's order.
QString BornFilter(const Page& page, const std::vector<int>& years, int chosen)
{
    const TeacherTexts& texts = page.Texts();
    QString form = QStringLiteral("<form method=\"get\" action=\"/school/%1\"><input type=\"hidden\" name=\"lang\" value=\"%2\">")
                       .arg(Escape(page.token), ResultTexts::LanguageCode(page.lan));
    for (const char* kept : {"sort", "desc"}) {
        if (!page.Value(kept).isEmpty())
            form += QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">").arg(QLatin1String(kept), Escape(page.Value(kept)));
    }
    // The "all years" option has an empty value; submitted, it gives born 0 through Number, which
    // means no filter.
    form += QStringLiteral("<label>%1<select name=\"born\"><option value=\"\">%2</option>").arg(Escape(Tr(texts.bornYear)), Escape(Tr(texts.allYears)));
    for (const int year : years) {
        // Options have no value attribute, so the form submits the option's text, the year itself.
        form += QStringLiteral("<option%1>%2</option>").arg(year == chosen ? QStringLiteral(" selected") : QString(), QString::number(year));
    }
    return form + QStringLiteral("</select></label><button type=\"submit\">%1</button></form>\n").arg(Escape(Tr(texts.show)));
}

QString PupilTable(const Page& page, const std::vector<PupilSummary>& pupils, Column sorted, bool descending, int bornYear)
{
    const TeacherTexts& texts = page.Texts();
    const std::array<QString, static_cast<size_t>(Column::Count)> headings = {Tr(texts.pupil), Tr(texts.bornYear), Tr(texts.games),
        Tr(texts.best), Tr(texts.last), Tr(texts.level), Tr(texts.lastGame)};
    QString html = QStringLiteral("<div class=\"wrap\"><table>\n<thead><tr>");
    for (size_t c = 0; c < headings.size(); ++c) {
        const auto column = static_cast<Column>(c);
        const bool on = column == sorted;
        // A second click on the sorted column turns its order round.
        const bool nextDescending = on ? !descending : DescendingFirst(column);
        // The arrow points down for a descending column and up for an ascending one. It is shown
        // only on the sorted column.
        const QString arrow = on ? (descending ? QStringLiteral(" \u25BC") : QStringLiteral(" \u25B2")) : QString();
        // A phone shows who plays, when and how it goes: name, games, last game and trend.
        const bool wide = column == Column::Born || column == Column::Best || column == Column::Last || column == Column::Level;
        // Every column except the name and the date is numeric and right-aligned.
        const bool number = column != Column::Pupil && column != Column::LastGame;
        // Empty class names are joined and then trimmed away. For example, Born gives "n wide",
        // Games gives "n", and Pupil gives an empty string, in which case no class attribute is
        // written.
        const QString classes = QStringList{number ? QStringLiteral("n") : QString(), wide ? QStringLiteral("wide") : QString()}.join(u' ').trimmed();
        // Each heading link keeps the current birth-year filter, so sorting never widens the list.
        html += QStringLiteral("<th%1><a%2 href=\"%3\">%4</a>%5</th>")
                    .arg(classes.isEmpty() ? QString() : QStringLiteral(" class=\"%1\"").arg(classes), on ? QStringLiteral(" class=\"on\"") : QString(),
                        Href(page, "", {{"sort", QLatin1String(kColumnCodes[c])}, {"desc", nextDescending ? QStringLiteral("1") : QStringLiteral("0")}, {"born", BornValue(bornYear)}}),
                        Escape(headings[c]), arrow);
    }
    // The trend column has no sort link. Its heading names the number of weeks the sparklines
    // cover.
    html += QStringLiteral("<th>%1</th></tr></thead>\n<tbody>\n").arg(Escape(Tr(texts.trend).arg(kTrendWeeks)));
    // One range across every pupil's weekly values, so all sparklines in the table share a scale.
    // If no pupil has any weekly value, low stays at the int maximum and high at 0.
    int low = std::numeric_limits<int>::max(), high = 0;
    for (const PupilSummary& pupil : pupils) {
        for (const std::optional<int>& best : pupil.weeklyBest) {
            if (best) {
                low = std::min(low, *best);
                high = std::max(high, *best);
            }
        }
    }
    for (const PupilSummary& pupil : pupils) {
        // The pupil is named by name, surname and birth year; PupilPage reads the same three
        // parameters back to find the games.
        const QString link = Href(page, "/pupil", {{"name", pupil.name}, {"surname", pupil.surname}, {"born", QString::number(pupil.bornYear)}});
        html += QStringLiteral("<tr><td><a href=\"%1\">%2 %3</a></td><td class=\"n wide\">%4</td><td class=\"n\">%5</td><td class=\"n wide\">%6</td>"
                               "<td class=\"n wide\">%7</td><td class=\"n wide\">%8</td><td class=\"date\">%9</td>")
                    .arg(link, Escape(pupil.name), Escape(pupil.surname), QString::number(pupil.bornYear), QString::number(pupil.games),
                        QString::number(pupil.bestScore), QString::number(pupil.lastScore), QString::number(pupil.lastLevel),
                        LongDate(page.lan, pupil.lastGame.date()));
        html += QStringLiteral("<td class=\"spark\">") + Sparkline(pupil.weeklyBest, low, high) + QStringLiteral("</td></tr>\n");
    }
    return html + QStringLiteral("</tbody></table></div>\n");
}

// Reads the filter and the sort from the query, then loads that school's games, sorts them,
// summarises them per pupil over kTrendWeeks and sorts the summaries. It then writes the heading,
// the language links, the year filter, then the table or a no-games message, and finally links to
// the class page and the CSV export.
QByteArray SchoolPage(TeacherStore& store, const Page& page)
{
    const TeacherTexts& texts = page.Texts();
    const int bornYear = page.Number("born");
    const Column sorted = SortColumn(page);
    const QString desc = page.Value("desc");
    // Without "desc" the column's natural direction applies. Otherwise only "1" means descending;
    // any other value sorts ascending.
    const bool descending = desc.isEmpty() ? DescendingFirst(sorted) : desc == u"1";
    std::vector<StoredResult> games = store.SchoolGames(page.school, bornYear);
    // The games are put in order by SortByPupilAndDate before SummarisePupils reads them.
    SortByPupilAndDate(games);
    std::vector<PupilSummary> pupils = SummarisePupils(games, page.today, kTrendWeeks);
    SortPupils(pupils, sorted, descending, page.lan);

    QString html = Head(page.lan, page.school + QStringLiteral(" – ") + Tr(texts.pupils));
    html += QStringLiteral("<h1>%1 <small>%2</small></h1>\n").arg(Escape(page.school), Escape(Tr(texts.pupils)));
    // The language links repeat sort and desc exactly as they were asked, raw, and born only when
    // it filters.
    html += LanguageNav(page, "", {{"sort", page.Value("sort")}, {"desc", desc}, {"born", BornValue(bornYear)}});
    html += BornFilter(page, store.BornYears(page.school), bornYear);
    if (pupils.empty())
        html += QStringLiteral("<p>%1</p>\n").arg(Escape(Tr(texts.noGames)));
    else
        html += PupilTable(page, pupils, sorted, descending, bornYear);
    // Both links carry the birth-year filter, so the class plot and the export cover the same
    // pupils as the table.
    html += QStringLiteral("<p class=\"links\"><a href=\"%1\">%2</a><a href=\"%3\">%4</a></p>\n</body></html>\n")
                .arg(Href(page, "/class", {{"born", BornValue(bornYear)}}), Escape(Tr(texts.classAtAGlance)),
                    Href(page, "/games.csv", {{"born", BornValue(bornYear)}}), Escape(Tr(texts.csv)));
    return html.toUtf8();
}

// --- a pupil's page --------------------------------------------------------------------------

QString ChangeText(const Page& page, const std::optional<ScoreChange>& change)
{
    const TeacherTexts& texts = page.Texts();
    // Without a change to show, the text for too few games stands in its place.
    if (!change)
        return Escape(Tr(texts.fewGames));
    // The signed difference, then the from and to scores and the count of games, filled into the
    // translated template in that order.
    return Signed(change->Delta()) + QStringLiteral(" (")
        + Escape(Tr(texts.fromTo).arg(change->from).arg(change->to).arg(change->games)) + u')';
}

QString GameTable(const Page& page, const std::vector<StoredResult>& games)
{
    const TeacherTexts& texts = page.Texts();
    QString html = QStringLiteral("<div class=\"wrap\"><table>\n<thead><tr><th>%1</th><th class=\"n\">%2</th><th class=\"n\">%3</th><th>%4</th><th class=\"wide\">%5</th></tr></thead>\n<tbody>\n")
                       .arg(Escape(Tr(texts.date)), Escape(Tr(texts.level)), Escape(Tr(texts.score)), Escape(Tr(texts.language)),
                           Escape(Tr(texts.competition)));
    // The newest game first: the one the teacher looks for.
    for (auto game = games.rbegin(); game != games.rend(); ++game) {
        // The time is written as hours without a leading zero and two-digit minutes, in every
        // language.
        html += QStringLiteral("<tr><td>%1 %2</td><td class=\"n\">%3</td><td class=\"n\">%4</td><td>%5</td><td class=\"wide\">%6</td></tr>\n")
                    .arg(LongDate(page.lan, game->gameDate.date()), game->gameDate.time().toString(QStringLiteral("H:mm")),
                        QString::number(game->difficulty), QString::number(game->score), Escape(game->language), Escape(game->matchId));
    }
    return html + QStringLiteral("</tbody></table></div>\n");
}

// Returns nothing when the pupil has no games at this school. Answer then gives an empty reply,
// the same as for an unknown address.
std::optional<QByteArray> PupilPage(TeacherStore& store, const Page& page)
{
    const TeacherTexts& texts = page.Texts();
    // The pupil key comes straight from the query; a missing birth year becomes 0.
    const PupilKey pupil{page.Value("name"), page.Value("surname"), page.Number("born")};
    const std::vector<StoredResult> games = store.PupilGames(page.school, pupil);
    if (games.empty())
        return std::nullopt;
    const QString fullName = pupil.name + u' ' + pupil.surname;
    QString html = Head(page.lan, fullName + QStringLiteral(" – ") + page.school);
    html += QStringLiteral("<h1>%1 <small>%2, %3</small></h1>\n").arg(Escape(fullName), QString::number(pupil.bornYear), Escape(page.school));
    html += LanguageNav(page, "/pupil", {{"name", pupil.name}, {"surname", pupil.surname}, {"born", QString::number(pupil.bornYear)}});
    // Safe to dereference because games is not empty here. On equal scores, max_element keeps the
    // first one.
    const auto best = std::max_element(games.begin(), games.end(), [](const StoredResult& a, const StoredResult& b) { return a.score < b.score; });
    // The "since" date is taken from games.front(), so it is the first game only when the store
    // returns the games oldest first.
    html += QStringLiteral("<dl><dt>%1</dt><dd>%2</dd><dt>%3</dt><dd>%4</dd><dt>%5</dt><dd>%6</dd><dt>%7</dt><dd>%8</dd></dl>\n")
                .arg(Escape(Tr(texts.games)), QString::number(games.size()), Escape(Tr(texts.best)), QString::number(best->score),
                    Escape(Tr(texts.sinceFirst).arg(LongDate(page.lan, games.front().gameDate.date()))), ChangeText(page, ChangeSinceFirst(games)),
                    Escape(Tr(texts.lastFourWeeks)), ChangeText(page, ChangeOverFourWeeks(games, page.today)));
    html += ScorePlot(games, page.lan) + u'\n';
    html += GameTable(page, games);
    // The back link filters the school page to this pupil's birth year.
    html += QStringLiteral("<p class=\"links\"><a href=\"%1\">%2</a></p>\n</body></html>\n")
                .arg(Href(page, "", {{"born", QString::number(pupil.bornYear)}}), Escape(Tr(texts.back)));
    return html.toUtf8();
}

// --- the class at a glance -------------------------------------------------------------------

QByteArray ClassPage(TeacherStore& store, const Page& page)
{
    const TeacherTexts& texts = page.Texts();
    const int bornYear = page.Number("born");
    const std::vector<StoredResult> games = store.SchoolGames(page.school, bornYear);
    // The subtitle names either the chosen birth year or all years.
    const QString selection = Tr(texts.selection).arg(bornYear > 0 ? QString::number(bornYear) : Tr(texts.allYears));
    QString html = Head(page.lan, page.school + QStringLiteral(" – ") + Tr(texts.classAtAGlance));
    html += QStringLiteral("<h1>%1 <small>%2</small></h1>\n").arg(Escape(Tr(texts.classAtAGlance)), Escape(page.school + QStringLiteral(", ") + selection));
    html += LanguageNav(page, "/class", {{"born", BornValue(bornYear)}});
    if (games.empty()) {
        html += QStringLiteral("<p>%1</p>\n").arg(Escape(Tr(texts.noGames)));
    } else {
        // The plot covers at most kClassWeeks weeks ending today. If kClassWeeks were 12, first
        // would lie 77 days before today.
        QDate first = page.today.addDays(-7 * (kClassWeeks - 1));
        // The games are not empty here, so min_element gives a real game.
        const auto earliest = std::min_element(games.begin(), games.end(), [](const StoredResult& a, const StoredResult& b) { return a.gameDate < b.gameDate; });
        // If the earliest game is later than that, the plot starts there instead, so no empty
        // weeks lead it.
        first = std::max(first, earliest->gameDate.date());
        html += QStringLiteral("<p>%1</p>\n").arg(Escape(Tr(texts.classExplained)));
        html += ClassPlot(ClassWeeks(games, first, page.today), page.lan) + u'\n';
    }
    html += QStringLiteral("<p class=\"links\"><a href=\"%1\">%2</a></p>\n</body></html>\n")
                .arg(Href(page, "", {{"born", BornValue(bornYear)}}), Escape(Tr(texts.back)));
    return html.toUtf8();
}

// --- the games as a spreadsheet --------------------------------------------------------------

QString CsvCell(QString text, QChar separator)
{
    // A cell that a spreadsheet would read as a formula is kept as text.
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.at(0)))
        text.prepend(u'\'');
    // A cell holding the separator, a quote or a line break is quoted, and its quotes are doubled.
    // For example, with ";" as the separator, `a"b;` becomes `"a""b;"`.
    if (text.contains(separator) || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

QByteArray GamesCsv(TeacherStore& store, const Page& page)
{
    const TeacherTexts& texts = page.Texts();
    // The lists' rule: "," as English spreadsheets expect, ";" for the others.
    const QChar separator = page.lan == 4 ? u',' : u';';
    // Each row escapes its cells, joins them with the separator and ends with CRLF.
    auto line = [&](const QStringList& cells) {
        QStringList out;
        for (const QString& cell : cells)
            out << CsvCell(cell, separator);
        return out.join(separator) + QStringLiteral("\r\n");
    };
    using ResultTexts::Column;
    // The name and surname captions come from ResultTexts; the other captions come from the
    // teacher texts.
    QString csv = line({ResultTexts::ColumnCaption(Column::Name, page.lan), ResultTexts::ColumnCaption(Column::Surname, page.lan),
        Tr(texts.bornYear), Tr(texts.date), Tr(texts.level), Tr(texts.score), Tr(texts.language), Tr(texts.competition)});
    // The rows come from SchoolGamesInFull with the same birth-year filter as the pages, then are
    // sorted by pupil and date.
    std::vector<StoredResult> games = store.SchoolGamesInFull(page.school, page.Number("born"));
    SortByPupilAndDate(games);
    for (const StoredResult& game : games) {
        // The date is written in a fixed numeric form whatever the page language, so spreadsheets
        // can read it.
        csv += line({game.name, game.surname, QString::number(game.bornYear), game.gameDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            QString::number(game.difficulty), QString::number(game.score), game.language, game.matchId});
    }
    // The UTF-8 byte order mark lets spreadsheet programs read the accented names as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}

} // namespace

// Expects `path` to begin with kSchoolPathPrefix, because the prefix is cut off by length without
// a check. The rest up to the next slash is the token, and everything from that slash on is the
// subpage. For example, "abc/pupil" gives token "abc" and subpage "/pupil", while "abc" gives an
// empty subpage.
TeacherReply TeacherPages::Answer(const std::string& path, const QueryValues& query, int lan, QDate today)
{
    const std::string rest = path.substr(kSchoolPathPrefix.size());
    const size_t slash = rest.find('/');
    const std::string token = rest.substr(0, slash);
    const std::string subpage = slash == std::string::npos ? std::string() : rest.substr(slash);
    // Looked up by its hash: a token that nearly matches costs the same as one far off.
    const std::optional<QString> school = token.empty() ? std::nullopt : store_.SchoolOfToken(SchoolTokenHash(QByteArray::fromStdString(token)));
    // An empty or unknown token gives an empty reply, the same as an unknown subpage, so the reply
    // does not show whether a token exists.
    if (!school)
        return {};
    const Page page{QString::fromStdString(token), *school, lan, today, &query};
    // The school page answers both with and without a trailing slash.
    if (subpage.empty() || subpage == "/")
        return {TeacherReply::Kind::Html, SchoolPage(store_, page)};
    if (subpage == "/class")
        return {TeacherReply::Kind::Html, ClassPage(store_, page)};
    if (subpage == "/games.csv")
        return {TeacherReply::Kind::Csv, GamesCsv(store_, page)};
    // A pupil with no games falls through to the empty reply below.
    if (subpage == "/pupil") {
        if (std::optional<QByteArray> body = PupilPage(store_, page))
            return {TeacherReply::Kind::Html, *body};
    }
    return {};
}
