// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/listpage.h"

#include <gtest/gtest.h>

namespace {

StoredResult Row(const QString& surname, int score, QDate played = QDate(2026, 12, 4))
{
    return {QStringLiteral("<b>Žofie & \"Ďáblík\"</b>"), surname, QStringLiteral("ZŠ Kopečná, Brno"), 2012, score, 15,
        QDateTime(played, QTime(20, 15, 33)), QStringLiteral("CZ"), QString()};
}

ListRequest Czech()
{
    ListRequest request;
    request.lan = 0;
    return request;
}

// A fixed today keeps the date colouring and the period starts independent of the real clock.
const QDate kToday(2026, 12, 10);

TEST(ListPage, EscapesNamesAndShowsTheSurnameAsItsInitial)
{
    const QString page = QString::fromUtf8(ListPage(Czech(), {Row(QStringLiteral("Ďáblík"), 900)}, {}, kToday));
    // The whole row: a school's link holds percent signs that must stay as they are.
    EXPECT_TRUE(page.contains(QStringLiteral("<tr><td class=\"n\">1.</td><td>&lt;b&gt;Žofie &amp; &quot;Ďáblík&quot;&lt;/b&gt;</td><td>Ď.</td>"
                                             "<td class=\"s\"><a href=\"/?lang=CZ&amp;period=3m&amp;school=Z%C5%A0%20Kope%C4%8Dn%C3%A1%2C%20Brno\">ZŠ Kopečná, Brno</a></td>"
                                             "<td class=\"n wide\">2012</td><td class=\"n wide\">15</td><td class=\"n\">900</td><td class=\"d\">4.12.2026</td>"
                                             "<td class=\"wide\">CZ</td></tr>"))) << page.toStdString();
    // The raw markup must never reach the page; only its escaped form may.
    EXPECT_FALSE(page.contains(QStringLiteral("<b>Žofie")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td>Ď.</td>")));
    EXPECT_FALSE(page.contains(QStringLiteral("Ďáblík</td>")));
    // Column headings of the top-20 window, in the page's language; no script.
    EXPECT_TRUE(page.contains(QStringLiteral("<th>Příjmení</th>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<html lang=\"cs\">")));
    EXPECT_FALSE(page.contains(QStringLiteral("<script")));

    const QString full = QString::fromUtf8(ListPage(Czech(), {Row(QStringLiteral("Ďáblík"), 900)}, {true}, kToday));
    EXPECT_TRUE(full.contains(QStringLiteral("<td>Ďáblík</td>")));
}

TEST(ListPage, RanksTiesTogetherAndColoursAgeingDates)
{
    const std::vector<StoredResult> rows = {Row(QStringLiteral("A"), 90, QDate(2026, 11, 9)), Row(QStringLiteral("B"), 80, QDate(2026, 11, 10)),
        Row(QStringLiteral("C"), 80, QDate(2026, 10, 10)), Row(QStringLiteral("D"), 70, QDate(2026, 9, 10))};
    // Ties share a rank and the next rank skips past them: 90 is 1, both 80s are 2, and 70 is 4,
    // not 3.
    EXPECT_EQ(Ranks(rows), (std::vector<int>{1, 2, 2, 4}));
    const QString page = QString::fromUtf8(ListPage(Czech(), rows, {}, kToday));
    // 31 days: orange; 30 days: plain; 61 days: red; 91 days: plain.
    EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"d month\">9.11.2026</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"d\">10.11.2026</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"d months\">10.10.2026</td>")));
    // The 91-day row is still listed, so ListPage colours dates but drops no rows itself.
    EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"d\">10.9.2026</td>")));
}

TEST(ListPage, CsvKeepsNationalLettersQuotesAndDefusesFormulas)
{
    // A surname starting with '=' would run as a formula in a spreadsheet.
    StoredResult formula = Row(QStringLiteral("=HYPERLINK(\"x\")"), 50);
    // A school holding the ';' separator and quotes must stay one cell.
    formula.school = QStringLiteral("Škola; \"Na Výsluní\"");
    const QByteArray csv = ListCsv(Czech(), {Row(QStringLiteral("Ďáblík"), 900), formula}, {true});
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("Pořadí;Jméno;Příjmení;Škola;Rok narození;Obtížnost;Skóre;Datum;Jazyk;Soutěž"));
    // A comma splits the cell in a spreadsheet whose list separator it is: quoted in both files.
    EXPECT_EQ(lines[1], QStringLiteral("1;\"<b>Žofie & \"\"Ďáblík\"\"</b>\";Ďáblík;\"ZŠ Kopečná, Brno\";2012;15;900;4.12.2026;CZ;"));
    // The surname gains a leading apostrophe and quotes, inner quotes are doubled, and 50 ranks
    // second after 900.
    EXPECT_EQ(lines[2], QStringLiteral("2;\"<b>Žofie & \"\"Ďáblík\"\"</b>\";\"'=HYPERLINK(\"\"x\"\")\";\"Škola; \"\"Na Výsluní\"\"\";2012;15;50;4.12.2026;CZ;"));

    ListRequest english;
    english.lan = 4;
    // Language 4 gives English headings separated by commas, and an empty row list still yields
    // the header.
    EXPECT_TRUE(QString::fromUtf8(ListCsv(english, {}, {})).contains(QStringLiteral("Rank,First name,Surname,School")));
}

TEST(ListPage, NoPieceOfACsvCellBeginsAsAFormulaAfterEitherSeparator)
{
    // The same cells in both files: a spreadsheet may split a cell at either separator.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("y;=5+5"), QStringLiteral("\"y;'=5+5\"")},
        {QStringLiteral("y,=5+5"), QStringLiteral("\"y,'=5+5\"")},
        {QStringLiteral("=1"), QStringLiteral("\"'=1\"")},
        {QStringLiteral("+1"), QStringLiteral("\"'+1\"")},
        {QStringLiteral("-1"), QStringLiteral("\"'-1\"")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("\"'@SUM(A1)\"")},
        {QStringLiteral("\t=1"), QStringLiteral("\"'\t=1\"")},
        {QStringLiteral("a;\r=1"), QStringLiteral("\"a;'\r=1\"")},
        {QStringLiteral("a;b,@c;d"), QStringLiteral("\"a;b,'@c;d\"")},
        {QStringLiteral("a=1+2"), QStringLiteral("a=1+2")}, // inside a piece: no formula
        {QStringLiteral("ZŠ Brno"), QStringLiteral("ZŠ Brno")},
    };
    for (const auto& [cell, written] : cases) {
        // Both separators must give the same text. A piece at the start or after a ';' or ',' gets
        // an apostrophe if it starts with =, +, - or @, or with a tab or carriage return before
        // one. Each changed cell is quoted; untouched cells stay bare.
        EXPECT_EQ(CsvCell(cell, u';'), written) << cell.toStdString();
        EXPECT_EQ(CsvCell(cell, u','), written) << cell.toStdString();
    }
    // The list pages show the name unchanged.
    StoredResult row = Row(QStringLiteral("Nováková"), 10);
    row.school = QStringLiteral("y;=5+5");
    // The HTML page only escapes, so the apostrophe guard never appears there.
    EXPECT_TRUE(QString::fromUtf8(ListPage(Czech(), {row}, {}, kToday)).contains(QStringLiteral(">y;=5+5</a>")));
}

TEST(ListPage, ReadsItsQueryAndTheBrowsersLanguage)
{
    // The lang parameter wins over the Accept-Language header, here German, and the school is
    // trimmed of its spaces.
    const ListRequest asked = ListRequest::FromQuery({{"lang", "pl"}, {"period", "year"}, {"school", " ZŠ Brno "}}, "de-DE,de");
    EXPECT_EQ(asked.lan, 2);
    EXPECT_EQ(asked.period, ListRequest::Period::SchoolYear);
    EXPECT_EQ(asked.school, QStringLiteral("ZŠ Brno"));

    // The first listed language the server knows is taken: Slovak gives 3.
    EXPECT_EQ(ListRequest::FromQuery({}, "sk-SK,sk;q=0.9,cs;q=0.8").lan, 3);
    // French is unknown, so Czech is chosen despite its lower q weight.
    EXPECT_EQ(ListRequest::FromQuery({}, "fr-FR,cs;q=0.5").lan, 0);
    const ListRequest fallback = ListRequest::FromQuery({{"lang", "XX"}, {"period", "week"}}, "");
    EXPECT_EQ(fallback.lan, 4);
    EXPECT_EQ(fallback.period, ListRequest::Period::ThreeMonths);

    // Filter turns the request into query bounds: the language code in capitals, the school, and
    // the start of the school year before kToday.
    const ResultFilter filter = asked.Filter(kToday);
    EXPECT_EQ(filter.language, QStringLiteral("PL"));
    EXPECT_EQ(filter.school, QStringLiteral("ZŠ Brno"));
    EXPECT_EQ(filter.playedSince, QDateTime(QDate(2026, 9, 1), QTime(0, 0)));

    // Pages from the first to the hundredth, 100 places each.
    for (const auto& [page, offset] : {std::pair{"0", 0}, std::pair{"1", 0}, std::pair{"2", 100}, std::pair{"100", 9900}, std::pair{"101", 9900}, std::pair{"x", 0}}) {
        // Pages run from 1 to 100 with 100 places each, so offset is (page - 1) × 100. Page 2
        // gives 100, page 101 is clamped to 100 and gives 9900, and 0 or a non-number gives the
        // first page.
        const ResultFilter paged = ListRequest::FromQuery({{"page", page}}, "").Filter(kToday);
        EXPECT_EQ(paged.offset, offset) << page;
        EXPECT_EQ(paged.limit, 100) << page;
    }
}

TEST(ListPage, PeriodsStartWhereASchoolExpects)
{
    using P = ListRequest::Period;
    EXPECT_EQ(PeriodStart(P::ThreeMonths, QDate(2026, 12, 10)), QDate(2026, 9, 10));
    // May 31 has no February twin, so the start falls on the last day of February.
    EXPECT_EQ(PeriodStart(P::ThreeMonths, QDate(2026, 5, 31)), QDate(2026, 2, 28));
    EXPECT_EQ(PeriodStart(P::SchoolYear, QDate(2026, 9, 1)), QDate(2026, 9, 1));
    // Before 1 September, the school year began the previous September.
    EXPECT_EQ(PeriodStart(P::SchoolYear, QDate(2026, 8, 31)), QDate(2025, 9, 1));
    // All time has no start, so there is no lower date bound.
    EXPECT_EQ(PeriodStart(P::AllTime, QDate(2026, 8, 31)), std::nullopt);
}

} // namespace
