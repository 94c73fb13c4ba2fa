// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <random>
#include <sys/stat.h>

#include "results/codepage.h"
#include "results/scrambling.h"
#include "resultstestsupport.h"
#include "storage/files.h"

using Files::Status;

namespace {

// The fixed day every load and save is measured against, so which records are outdated never
// depends on the clock.
const QDate kToday(2026, 12, 10);

// Save options with the given day as today; no other option is set.
Files::SaveOptions On(QDate today = kToday)
{
    Files::SaveOptions options;
    options.today = today;
    return options;
}

// Loads the current language's list, expects Ok, and returns it in the short form the tests
// compare, such as "Jana:250".
QStringList Current(const DataFolder& data, const QString& language = QStringLiteral("CZ"), QDate today = kToday)
{
    const Files::LoadResult loaded = Files::LoadCurrentLanguageResults(data.dir, language, today);
    EXPECT_EQ(loaded.status, Status::Ok);
    return Summary(loaded.list);
}

// The same for every other language kept in the file.
QStringList Others(const DataFolder& data, const QString& language = QStringLiteral("CZ"), QDate today = kToday)
{
    const Files::LoadResult loaded = Files::LoadOtherLanguageResults(data.dir, language, today);
    EXPECT_EQ(loaded.status, Status::Ok);
    return Summary(loaded.list);
}

// Full record texts of a list, for comparing every field.
QStringList RecordTexts(const Files::ResultList& list)
{
    QStringList out;
    for (const auto& p : list)
        out << Files::RecordText(*p);
    return out;
}

// Each record line of the file ends in "\r\n", so this counts records.
qsizetype LineCount(const QByteArray& bytes)
{
    return bytes.count("\r\n");
}

QString Fixture(const char* name)
{
    // The files come from the folder named at build time by STORAGE_FIXTURES.
    return QDir(QStringLiteral(STORAGE_FIXTURES)).filePath(QLatin1String(name));
}

// ---- Line form ------------------------------------------------------------------------------

TEST(ResultLine, RecordTextHasTenFieldsEachFollowedByABar)
{
    auto p = NewResult(QStringLiteral("First"), 1234, QStringLiteral("CZ"), QStringLiteral("Last"));
    p->SetSchool(QStringLiteral("School A"));
    p->SetBornYear(2004);
    p->SetGameDate(*Files::ParseDateText(u"4.12.2026 20:15:33"));
    // Fields: name, surname, school, year of birth, score, level, date, language, major and minor
    // version; the 15, the language and the versions 1 and 6 come from NewResult.
    EXPECT_EQ(Files::RecordText(*p), QStringLiteral("First|Last|School A|2004|1234|15|4.12.2026 20:15:33|CZ|1|6|"));

    p->SetScore(-40);
    // A negative score is written with its minus sign.
    EXPECT_TRUE(Files::RecordText(*p).contains(QStringLiteral("|-40|")));
}

TEST(ResultLine, BarInsideANameIsNotWritten)
{
    auto p = NewResult(QStringLiteral("Ja|na"), 700, QStringLiteral("CZ"), QStringLiteral("|Nová|"));
    p->SetSchool(QStringLiteral("ZŠ | Praha"));
    // Round trip through the written line: a bar would split a field, so each one is dropped from
    // the texts, leaving "Ja|na" as "Jana" and "ZŠ | Praha" with two spaces.
    const auto back = Files::ParseResultLine(Files::ResultLine(*p), QStringLiteral("Game-1.dat"));
    EXPECT_EQ(back->Name(), QStringLiteral("Jana"));
    EXPECT_EQ(back->Surname(), QStringLiteral("Nová"));
    EXPECT_EQ(back->School(), QStringLiteral("ZŠ  Praha"));
    // Year of birth, score, language and minor version still land in their own fields.
    EXPECT_EQ(back->BornYear(), 2014);
    EXPECT_EQ(back->Score(), 700);
    EXPECT_EQ(back->Language(), QStringLiteral("CZ"));
    EXPECT_EQ(back->MinorVer(), 6);
}

TEST(ResultLine, DatesInTheFixedForm)
{
    const struct {
        const char16_t* text;
        int y, m, d, hh, mm, ss;
    } cases[] = {
        {u"4.12.2026 20:15:33", 2026, 12, 4, 20, 15, 33},
        {u"1.9.2026 8:05:09", 2026, 9, 1, 8, 5, 9},
        {u"29.2.2028 0:00:01", 2028, 2, 29, 0, 0, 1},
        {u"31.12.2026", 2026, 12, 31, 0, 0, 0}, // midnight: no time
        {u"30.12.1899", 1899, 12, 30, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // OleDate counts days from 30.12.1899, with the time as a fraction of a day.
        const double ole = Files::OleDate(QDateTime(QDate(c.y, c.m, c.d), QTime(c.hh, c.mm, c.ss)));
        // DateText writes day, month and hour without leading zeros, and no time at all at exactly
        // midnight.
        EXPECT_EQ(Files::DateText(ole), QString::fromUtf16(c.text));
        EXPECT_EQ(Files::ParseDateText(QString::fromUtf16(c.text)), ole);
    }
    EXPECT_EQ(Files::DateText(0.0), QStringLiteral("30.12.1899"));
    // The .5 is half a day, hence 12:00:00.
    EXPECT_EQ(Files::DateText(46360.5), QStringLiteral("4.12.2026 12:00:00"));

    // Read leniently, never wrongly.
    EXPECT_EQ(Files::ParseDateText(u"04.12.2026 20:15"), Files::ParseDateText(u"4.12.2026 20:15:00"));
    // Rejected: empty text, 31 February, hour 24, the ISO form and text after the date.
    for (const char16_t* bad : {u"", u"31.2.2026", u"4.12.2026 24:00:00", u"2026-12-04", u"4.12.2026x"})
        EXPECT_FALSE(Files::ParseDateText(QString::fromUtf16(bad))) << QString::fromUtf16(bad).toStdString();
}

TEST(ParseResultLine, BadOrMissingPiecesKeepDefaults)
{
    const auto parse = [](const QString& record) {
        // Builds a line as the file holds it from hand-written record text: code-page bytes,
        // scrambled, each line-feed byte then written as "***".
        QByteArray line = Scrambling::ScrambleBytes(CodePage::ToCodePage(record));
        line.replace('\n', QByteArrayView("***"));
        return Files::ParseResultLine(line, QStringLiteral("/x/Game-1.dat"));
    };

    // An empty line gives a result with every default: year and score −1, date 0, no language.
    const auto empty = parse(QString());
    EXPECT_EQ(empty->BornYear(), -1);
    EXPECT_EQ(empty->Score(), -1);
    EXPECT_EQ(empty->GameDate(), 0.0);
    EXPECT_TRUE(empty->Language().isEmpty());

    // One bad field spoils only itself; the fields after it are still read.
    const auto badYear = parse(QStringLiteral("A|B|C|19x0|77|3|1.12.2026|CZ|1|6|"));
    EXPECT_EQ(badYear->BornYear(), -1);
    EXPECT_EQ(badYear->Score(), 77);
    EXPECT_EQ(badYear->Difficulty(), 3);
    EXPECT_EQ(badYear->Language(), QStringLiteral("CZ"));
    EXPECT_EQ(badYear->MinorVer(), 6);

    // A score too large for the field and a date that cannot be read each fall back to their
    // defaults, while the year between them is kept.
    const auto overflow = parse(QStringLiteral("A|B|C|2000|40000|3|not a date|CZ|1|6|"));
    EXPECT_EQ(overflow->Score(), -1);
    EXPECT_EQ(overflow->GameDate(), 0.0);
    EXPECT_EQ(overflow->BornYear(), 2000);

    // The minor version needs a piece after it.
    const auto noTrailingBar = parse(QStringLiteral("A|B|C|2000|5|3|1.12.2026|CZ|1|6"));
    // Major version 1 is read, but the minor 6 has no piece after it and stays 0.
    EXPECT_EQ(noTrailingBar->MajorVer(), 1);
    EXPECT_EQ(noTrailingBar->MinorVer(), 0);
}

// Letters that scramble to an asterisk (ż), a line feed (ź, š) or a carriage return (ť) at
// some key position, and a harmless one.
const QString kDangerous = QStringLiteral("żźšťŻŹŠŤa");
// Lower-case letters of the four languages plus their capitals; ß becomes "SS" in capitals, which
// is removed so each entry is one letter: 31 + 30 = 61 letters.
const QString kAllLetters = [] {
    const QString lower = QStringLiteral("áčďéěíňóřšťúůýž" "äĺľôŕ" "ąćęłńśźż" "öüß");
    return lower + lower.toUpper().remove(QStringLiteral("SS"));
}();

TEST(ResultLine, NamesOfCzechSlovakPolishGermanLettersReadBackAtEveryKeyPosition)
{
    QStringList wrong;
    qsizetype checked = 0;
    // Writes one result, reads its line back and compares the record texts; at most ten failures
    // are kept for the message.
    const auto check = [&](const QString& name, const QString& surname, const QString& school) {
        auto p = NewResult(name, 321, QStringLiteral("PL"), surname);
        p->SetSchool(school);
        const QByteArray line = Files::ResultLine(*p);
        const QString back = Files::RecordText(*Files::ParseResultLine(line, QStringLiteral("Game-1.dat")));
        ++checked;
        if (back != Files::RecordText(*p) && wrong.size() < 10)
            wrong << Files::RecordText(*p);
    };

    // Every pair of letters, at each of the three key positions.
    for (int pad = 0; pad < 3; ++pad) {
        // Zero to two leading x's move the letters across each of the three key positions.
        const QString lead(pad, QLatin1Char('x'));
        for (const QChar a : kAllLetters)
            for (const QChar b : kAllLetters)
                check(lead + a + b, QString(b) + a, QStringLiteral("ZŠ ") + a + b + a);
    }
    // Every run of four of the letters that meet the "***" stand-in, at each key position.
    for (int pad = 0; pad < 3; ++pad) {
        const QString lead(pad, QLatin1Char('x'));
        const qsizetype n = kDangerous.size();
        // Counts i through 9⁴ = 6561 values and reads it as four base-9 digits, one letter each;
        // for example i = 10 gives digits 1, 1, 0, 0, so "źźżż".
        for (qsizetype i = 0; i < n * n * n * n; ++i) {
            QString run;
            for (qsizetype k = i; run.size() < 4; k /= n)
                run += kDangerous[k % n];
            check(lead + run, run + lead, run);
        }
    }
    // 3 × 6561 runs and 11163 pairs give 30846 checks; the bound shows the loops really ran.
    EXPECT_GT(checked, 20000);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

TEST(ResultLine, LongNamesWithManyPossibleSplitsReadBack)
{
    // Full-length names of the letters that meet "***": dozens of runs of asterisks per line,
    // far too many splits to try one by one.
    std::mt19937 random(2026);
    const QString letters = kDangerous + QStringLiteral("žš");
    const auto randomText = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += letters[int(random() % uint32_t(letters.size()))];
        return text;
    };
    QStringList wrong;
    // 200 results with 50-letter names and surnames and a 100-letter school.
    for (int i = 0; i < 200; ++i) {
        auto p = NewResult(randomText(50), 321, QStringLiteral("SK"), randomText(50));
        p->SetSchool(randomText(100));
        const QByteArray line = Files::ResultLine(*p);
        if (Files::RecordText(*Files::ParseResultLine(line, QStringLiteral("Game-1.dat"))) != Files::RecordText(*p))
            wrong << Files::RecordText(*p);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " wrong, first: " << wrong.value(0).toStdString();
}

// ---- Files of the format, written independently ------------------------------------------------

const QStringList kFixtureCurrent = {
    QStringLiteral("Jan|Novák|ZŠ Komenského|2014|1234|15|4.12.2026 20:15:33|CZ|1|6|"),
    QStringLiteral("Matěj|Zaťko|ZŠ Na Výsluní|2013|1100|15|3.12.2026 9:05:07|CZ|1|6|"),
    QStringLiteral("Lukáš|Ryšavý|ZŠ Kunratice|2015|1000|14|2.12.2026 12:00:00|CZ|1|6|"),
    QStringLiteral("Olga|Bożšek|ZŠ Kunratice|2015|900|14|1.12.2026 7:45:00|CZ|1|6|"),
};
const QStringList kFixtureOthers = {
    QStringLiteral("Jürgen|Müller|Grundschule Süd|2013|800|12|1.11.2026|DE|1|6|"),
    QStringLiteral("Zofia|Grzegorczyk|Szkoła Podstawowa nr 1|2012|950|20|15.10.2026 8:05:09|PL|1|6|"),
};

TEST(ResultsFile, ReadsAndWritesTheFormatByteForByte)
{
    // The fixture holds a carriage return inside a scrambled text, a line feed written as
    // "***", and an asterisk right before such a "***".
    DataFolder data;
    QFile fixture(Fixture("Game-1.dat"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray original = fixture.readAll();
    // An asterisk right before a "***" gives four in a row, which the reader has to split right.
    ASSERT_TRUE(original.contains("****"));
    data.Put(Files::ResultsFileName, original);

    // Both lists come from the one file: CZ as current, DE and PL as others.
    const auto current = Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday);
    const auto others = Files::LoadOtherLanguageResults(data.dir, QStringLiteral("CZ"), kToday);
    ASSERT_EQ(current.status, Status::Ok);
    EXPECT_EQ(RecordTexts(current.list), kFixtureCurrent);
    EXPECT_EQ(RecordTexts(others.list), kFixtureOthers);

    DataFolder again;
    // Saving the two lists into an empty folder must give back the original file byte for byte,
    // order included.
    ASSERT_EQ(Files::SaveResults(again.dir, current.list, others.list, On()), Status::Ok);
    EXPECT_EQ(again.Bytes(Files::ResultsFileName), original);
}

TEST(ResultsFile, ReadsTheEarlierFormat)
{
    DataFolder data;
    QFile fixture(Fixture("Game1.dat"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // Only the earlier file is present; loading still reads it.
    data.Put(Files::EarlierFileName, fixture.readAll());

    // An eight-field line has no version; "Pavel" xors to an asterisk and a line feed, which
    // a plain left-to-right reading of "****" gets wrong.
    const auto cz = Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday);
    ASSERT_EQ(cz.status, Status::Ok);
    // The eight-field line reads as version 0.0.
    EXPECT_EQ(RecordTexts(cz.list),
        QStringList {QStringLiteral("Pavel|Svoboda|ZŠ Lípa|2010|500|10|20.11.2026 10:00:00|CZ|0|0|")});
    // The SK line of the same file carries version 1.5.
    const auto sk = Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("SK"), kToday);
    EXPECT_EQ(RecordTexts(sk.list),
        QStringList {QStringLiteral("Anna|Dvořáková|ZŠ Lípa|2011|600|11|21.11.2026 11:30:00|SK|1|5|")});
}

// ---- The rules ------------------------------------------------------------------------------

TEST(AddResult, FirstGameEverMakesTheFolderAndTheFile)
{
    DataFolder data;
    // With no file yet, both loads say NoFile rather than failing.
    EXPECT_EQ(Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday).status, Status::NoFile);
    EXPECT_EQ(Files::LoadOtherLanguageResults(data.dir, QStringLiteral("CZ"), kToday).status, Status::NoFile);

    const auto p = NewResult(QStringLiteral("Jana"), 500);
    ASSERT_EQ(Files::AddResult(data.dir, p, On()), Status::Ok);

    // The new file holds just the one line and its "\r\n".
    EXPECT_EQ(data.Bytes(Files::ResultsFileName), Files::ResultLine(*p) + "\r\n");
    const auto loaded = Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday);
    ASSERT_EQ(loaded.list.size(), 1u);
    EXPECT_EQ(Files::RecordText(*loaded.list[0]), Files::RecordText(*p));
    // The lock file is gone once the save is done.
    EXPECT_FALSE(QFileInfo::exists(data.File(Files::LockFileName)));
}

TEST(AddResult, InsertionRule)
{
    QList<int> full;
    // Twenty scores, 200 down to 10: a full list.
    for (int score = 200; score >= 10; score -= 10)
        full << score;
    // position is the index the new score must take: 15 beats the lowest 10 and takes its place at
    // 19; 10 equals the lowest and is left out; 200 ties the best and goes after it, at 1.
    const struct {
        const char* what;
        QList<int> scores;
        int newScore;
        int position; // -1: not stored
    } cases[] = {
        {"full list, equal to the lowest", full, 10, -1},
        {"full list, above the lowest", full, 15, 19},
        {"full list, best", full, 205, 0},
        {"full list, tie with the best", full, 200, 1},
        {"ties go after all equal scores", {300, 200, 200, 100}, 200, 3},
        {"short list, lowest", {300, 200}, 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder data;
        QStringList records;
        for (int i = 0; i < c.scores.size(); ++i)
            records << Rec(QStringLiteral("P%1").arg(i), c.scores[i]);
        data.PutRecords(Files::ResultsFileName, records);

        ASSERT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), c.newScore), On()), Status::Ok);

        const QStringList list = Current(data);
        // A stored score makes the list one longer, but never past twenty.
        const qsizetype expectedSize = std::min<qsizetype>(20, c.scores.size() + (c.position >= 0 ? 1 : 0));
        EXPECT_EQ(list.size(), expectedSize);
        EXPECT_EQ(list.indexOf(QStringLiteral("New:%1").arg(c.newScore)), c.position) << list.join(' ').toStdString();
        // The list stays ordered from best to worst.
        for (int i = 1; i < list.size(); ++i)
            EXPECT_GE(list[i - 1].section(':', 1).toInt(), list[i].section(':', 1).toInt());
    }
}

TEST(AddResult, SamePersonKeepsOneRecord)
{
    // The same name, compared case by case, keeps one record: the new 250 replaces an old 200 or
    // 250 but not 280, and "JANA" is another person.
    const struct {
        const char* what;
        QString oldName;
        int oldScore;
        QStringList expected;
        bool newStored;
    } cases[] = {
        {"old worse", QStringLiteral("Jana"), 200, {"Ema:300", "Jana:250", "Eva:100"}, true},
        {"old equal", QStringLiteral("Jana"), 250, {"Ema:300", "Jana:250", "Eva:100"}, true},
        {"old better", QStringLiteral("Jana"), 280, {"Ema:300", "Jana:280", "Eva:100"}, false},
        {"case makes another person", QStringLiteral("JANA"), 280, {"Ema:300", "JANA:280", "Jana:250", "Eva:100"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder data;
        data.PutRecords(Files::ResultsFileName,
            {Rec(QStringLiteral("Ema"), 300), Rec(c.oldName, c.oldScore, QStringLiteral("CZ"), QStringLiteral("2.11.2026")),
                Rec(QStringLiteral("Eva"), 100),
                // Outdated: gone at the next save, even when the new result is not stored.
                Rec(QStringLiteral("Old"), 999, QStringLiteral("DE"), QStringLiteral("31.7.2026"))});

        const auto mine = NewResult(QStringLiteral("Jana"), 250);
        ASSERT_EQ(Files::AddResult(data.dir, mine, On()), Status::Ok);

        EXPECT_EQ(Current(data), c.expected);
        const auto list = Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday).list;
        // Finds Jana's record; its date equals the new game's only when the new result replaced
        // the old one.
        const auto jana = std::find_if(list.begin(), list.end(), [&](const auto& p) { return Files::SamePerson(*p, *mine); });
        ASSERT_NE(jana, list.end());
        EXPECT_EQ((*jana)->GameDate() == mine->GameDate(), c.newStored);
        // Old, in DE and dated 31.7.2026, is gone from the other list too.
        EXPECT_TRUE(Others(data).isEmpty());
        // No extra line is left in the file: Old is not written back.
        EXPECT_EQ(LineCount(data.Bytes(Files::ResultsFileName)), c.expected.size());
    }
}

TEST(AddResult, MonthRuleOnTheFirstOfDecember)
{
    // On this day the August records count as outdated and the September ones do not.
    const QDate firstOfDecember(2026, 12, 1);
    DataFolder data;
    data.PutRecords(Files::ResultsFileName,
        {Rec(QStringLiteral("August"), 300, QStringLiteral("CZ"), QStringLiteral("31.8.2026 23:59:59")),
            Rec(QStringLiteral("September"), 200, QStringLiteral("CZ"), QStringLiteral("1.9.2026")),
            Rec(QStringLiteral("Later"), 100, QStringLiteral("CZ"), QStringLiteral("5.1.2027 8:00:00")),
            Rec(QStringLiteral("AugustDE"), 300, QStringLiteral("DE"), QStringLiteral("31.8.2026")),
            Rec(QStringLiteral("SeptemberDE"), 200, QStringLiteral("DE"), QStringLiteral("1.9.2026 0:00:01"))});

    // Loading already leaves out the record of 31.8.2026 23:59:59, while 1.9.2026 at midnight
    // stays, as does a game of January 2027.
    EXPECT_EQ(Current(data, QStringLiteral("CZ"), firstOfDecember), (QStringList {"September:200", "Later:100"}));

    ASSERT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 50), On(firstOfDecember)), Status::Ok);
    // Read back with an earlier "today" so that only what the file holds counts.
    const QDate august(2026, 8, 1);
    // August and AugustDE are absent here, so the save on 1 December removed them from the file.
    EXPECT_EQ(Current(data, QStringLiteral("CZ"), august), (QStringList {"September:200", "Later:100", "New:50"}));
    EXPECT_EQ(Others(data, QStringLiteral("CZ"), august), QStringList {"SeptemberDE:200"});
}

TEST(AddResult, TrimsEachLanguageToTwenty)
{
    // 25 of the current language, best first; 30 of another, in no order.
    DataFolder data;
    QStringList records;
    QStringList expectedCz;
    // Scores 250 down to 10: 25 records, of which the twenty of 60 and above are expected.
    for (int score = 250; score >= 10; score -= 10) {
        records << Rec(QStringLiteral("C%1").arg(score), score);
        if (score >= 60)
            expectedCz << QStringLiteral("C%1:%1").arg(score);
    }
    QStringList expectedDe;
    // Scores 1 to 30 in DE, written lowest first; the expected twenty are the first twenty in the
    // file, D1 to D20, in that order, not the best twenty.
    for (int score = 1; score <= 30; ++score) {
        records << Rec(QStringLiteral("D%1").arg(score), score, QStringLiteral("DE"));
        if (score <= 20)
            expectedDe << QStringLiteral("D%1:%1").arg(score);
    }
    data.PutRecords(Files::ResultsFileName, records);

    ASSERT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 155), On()), Status::Ok);

    // New:155 goes just before C150, and C60, now twenty-first, drops off.
    expectedCz.insert(expectedCz.indexOf(QStringLiteral("C150:150")), QStringLiteral("New:155"));
    expectedCz.removeLast();
    EXPECT_EQ(Current(data), expectedCz);
    EXPECT_EQ(Others(data), expectedDe);
    // Twenty lines for each language.
    EXPECT_EQ(LineCount(data.Bytes(Files::ResultsFileName)), 40);
}

TEST(AddResult, UnknownLanguageIsDropped)
{
    DataFolder data;
    // XX is no language the files keep; EN is, and stays among the others.
    data.PutRecords(Files::ResultsFileName,
        {Rec(QStringLiteral("X"), 500, QStringLiteral("XX")), Rec(QStringLiteral("Y"), 100, QStringLiteral("EN"))});
    ASSERT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 50), On()), Status::Ok);
    EXPECT_EQ(Current(data), QStringList {"New:50"});
    EXPECT_EQ(Others(data), QStringList {"Y:100"});
    EXPECT_EQ(LineCount(data.Bytes(Files::ResultsFileName)), 2);
}

TEST(AddResult, BothFilesAreReadAndMergedThenTheEarlierIsRetired)
{
    DataFolder data;
    // Both is in the earlier file with 100 and in the results file with 150.
    data.PutRecords(Files::EarlierFileName,
        {Rec(QStringLiteral("Old1"), 300), Rec(QStringLiteral("Both"), 100), Rec(QStringLiteral("Old2"), 200, QStringLiteral("DE"))});
    data.PutRecords(Files::ResultsFileName, {Rec(QStringLiteral("Current"), 999), Rec(QStringLiteral("Both"), 150)});
    const QByteArray earlier = data.Bytes(Files::EarlierFileName);

    // Best first; a person in both files keeps the better record.
    EXPECT_EQ(Current(data), (QStringList {"Current:999", "Old1:300", "Both:150"}));

    ASSERT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 250), On()), Status::Ok);

    // After the save the earlier file is gone and its exact bytes sit in the backup.
    EXPECT_FALSE(QFileInfo::exists(data.File(Files::EarlierFileName)));
    EXPECT_EQ(data.Bytes(Files::BackupFileName), earlier);
    EXPECT_EQ(Current(data), (QStringList {"Current:999", "Old1:300", "New:250", "Both:150"}));
    // Old2, in DE, passes from the earlier file into the others.
    EXPECT_EQ(Others(data), QStringList {"Old2:200"});
}

// Every retirement keeps its own copy: an earlier copy is never replaced.
TEST(AddResult, EachRetiredEarlierFileKeepsABackupOfItsOwn)
{
    DataFolder data;
    const std::pair<const char*, const char*> retirements[] = {
        {"Ann", Files::BackupFileName}, {"Ben", "Game1.1.bak"}, {"Cyril", "Game1.2.bak"}};
    // 11, 12, 13: each New beats the one before, so one New:13 remains.
    int16_t score = 10;
    QList<QByteArray> earlier;
    for (const auto& [name, backup] : retirements) {
        data.PutRecords(Files::EarlierFileName, {Rec(QString::fromLatin1(name), 300)});
        earlier << data.Bytes(Files::EarlierFileName);
        ASSERT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), ++score), On()), Status::Ok);
        EXPECT_FALSE(QFileInfo::exists(data.File(Files::EarlierFileName))) << name;
    }
    // Each backup still holds the bytes of the file it was made from.
    for (qsizetype i = 0; i < earlier.size(); ++i)
        EXPECT_EQ(data.Bytes(retirements[i].second), earlier[i]) << retirements[i].second;
    EXPECT_EQ(Current(data), (QStringList {"Ann:300", "Ben:300", "Cyril:300", "New:13"}));
}

TEST(AddResult, WhenTheEarlierFileCannotBeRetiredNewerResultsStay)
{
    DataFolder data;
    data.PutRecords(Files::EarlierFileName, {Rec(QStringLiteral("Old"), 300)});
    // Every backup name taken: no copy can be written.
    QDir().mkpath(data.File(Files::BackupFileName));
    for (int number = 1; number <= Files::MaxBackupNumber; ++number)
        QDir().mkpath(data.File(QStringLiteral("Game1.%1.bak").arg(number).toLatin1().constData()));

    // Each save still succeeds and adds its result.
    for (const auto& [name, score] : {std::pair {"First", 100}, std::pair {"Second", 50}, std::pair {"Third", 400}})
        ASSERT_EQ(Files::AddResult(data.dir, NewResult(QString::fromLatin1(name), int16_t(score)), On()), Status::Ok);

    EXPECT_TRUE(QFileInfo::exists(data.File(Files::EarlierFileName)));
    // Old stays once: each load merges the earlier file, which is still there, and one person
    // keeps one record.
    EXPECT_EQ(Current(data), (QStringList {"Third:400", "Old:300", "First:100", "Second:50"}));
}

TEST(AddResult, ANameWithLettersTheFileCannotHoldKeepsOneRecord)
{
    DataFolder data;
    // ñ has no place in the file's code page and is stored as "?"; each later "Nuñez" is still
    // matched to the stored "Nu?ez", so one record with the best, 200, is left.
    for (const int score : {100, 200, 150}) {
        ASSERT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("Nuñez"), int16_t(score), QStringLiteral("CZ"),
                                                QStringLiteral("Chloé 😀")), On()), Status::Ok);
    }
    EXPECT_EQ(Current(data), QStringList {"Nu?ez:200"});
    EXPECT_EQ(LineCount(data.Bytes(Files::ResultsFileName)), 1);
}

TEST(AddResult, DatesOfOtherRegionalFormsSurviveTheMove)
{
    // 12 AM is hour 0 and 12 PM hour 12; a date alone stays without a time.
    const struct {
        const char16_t* written;
        const char16_t* stored;
    } cases[] = {
        {u"2026-12-04 20:15:33", u"4.12.2026 20:15:33"},
        {u"2026-11-30", u"30.11.2026"},
        {u"2026-12-04T08:05:09", u"4.12.2026 8:05:09"},
        {u"12/4/2026 8:15:33 PM", u"4.12.2026 20:15:33"},
        {u"12/4/2026 12:05:00 AM", u"4.12.2026 0:05:00"},
        {u"12/4/2026 12:05:00 PM", u"4.12.2026 12:05:00"},
        {u"11/30/2026", u"30.11.2026"},
        {u"11/30/2026 17:00:00", u"30.11.2026 17:00:00"},
        {u"4.12.2026 20:15:33", u"4.12.2026 20:15:33"},
    };
    DataFolder data;
    QStringList records;
    QStringList expected;
    int score = 900;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("P%1").arg(score);
        // The earlier file holds the dates as other regional forms write them; the expected list
        // holds them in the fixed form.
        records << Rec(name, score, QStringLiteral("CZ"), QString::fromUtf16(c.written));
        expected << Rec(name, score, QStringLiteral("CZ"), QString::fromUtf16(c.stored));
        score -= 10;
    }
    data.PutRecords(Files::EarlierFileName, records);

    // The save moves the earlier file's records into the results file, converting each date.
    ASSERT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("New"), 1), On()), Status::Ok);
    const auto loaded = Files::LoadCurrentLanguageResults(data.dir, QStringLiteral("CZ"), kToday);
    expected << Files::RecordText(*NewResult(QStringLiteral("New"), 1));
    EXPECT_EQ(RecordTexts(loaded.list), expected);

    // Rejected: hour 13 with PM, hour 0 with AM, month 13, 30 February and a two-digit year.
    for (const char16_t* bad : {u"12/4/2026 13:00:00 PM", u"12/4/2026 0:10:00 AM", u"2026-13-01", u"2/30/2026", u"12/4/26"})
        EXPECT_FALSE(Files::ParseRecordDate(QString::fromUtf16(bad))) << QString::fromUtf16(bad).toStdString();
}

} // namespace

// Pupils of one PC whose settings name a shared results folder: every pupil's results go into
// the one results file there, made so that the folder's group can replace it.
TEST(SharedResults, EveryPupilOfThePcSavesIntoTheSharedFolder)
{
    // A config folder named by XDG_CONFIG_DIRS holds brickwall/Game.ini, whose settings name the
    // shared folder.
    QTemporaryDir root;
    const QString shared = root.filePath(QStringLiteral("shared"));
    const QString xdg = root.filePath(QStringLiteral("xdg"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_TRUE(QDir().mkpath(xdg + QStringLiteral("/brickwall")));
    QFile pc(xdg + QStringLiteral("/brickwall/Game.ini"));
    ASSERT_TRUE(pc.open(QIODevice::WriteOnly));
    pc.write("<settings><results><folder>" + QFile::encodeName(shared) + "</folder></results></settings>");
    pc.close();
    // The old value is put back at the end of the test.
    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(xdg));

    DataFolder eva;
    DataFolder jan;
    // Eva's data folder resolves to the shared one.
    EXPECT_EQ(Files::ResultsFolder(eva.dir), shared);
    ASSERT_EQ(Files::AddResult(eva.dir, NewResult(QStringLiteral("Eva"), 120), On()), Status::Ok);
    ASSERT_EQ(Files::AddResult(jan.dir, NewResult(QStringLiteral("Jan"), 150, QStringLiteral("CZ"), QStringLiteral("Dvořák")), On()),
        Status::Ok);
    const auto list = Files::LoadCurrentLanguageResults(eva.dir, QStringLiteral("CZ"), kToday);
    // Read through Eva's folder, the list holds Jan's result too, best first.
    EXPECT_EQ(Summary(list.list), (QStringList {"Jan:150", "Eva:120"}));
    EXPECT_FALSE(QFileInfo::exists(eva.File(Files::ResultsFileName)));

    EXPECT_TRUE(QFileInfo(QDir(shared).filePath(QLatin1String(Files::ResultsFileName))).permissions()
        & QFileDevice::WriteGroup);
    EXPECT_FALSE(QFileInfo(eva.File(Files::ResultsFileName)).exists());

    // A shared folder that is not there is the technician's to make: the save fails, none is made.
    ASSERT_TRUE(QDir(shared).removeRecursively());
    // Without the shared folder, AddResult reports SaveFailed.
    EXPECT_EQ(Files::AddResult(eva.dir, NewResult(QStringLiteral("Eva"), 130), On()), Status::SaveFailed);
    EXPECT_FALSE(QFileInfo::exists(shared));
    qputenv("XDG_CONFIG_DIRS", saved);
}

// A data folder that a school shares through --data-dir: its group may write it, so the results
// file is made for the group too; a pupil's own folder keeps what the umask gives.
TEST(SharedResults, AFolderItsGroupMayWriteGetsGroupWritableFiles)
{
    // A fixed umask of 022 keeps the group write bit out of new files unless the code sets it; the
    // old umask is restored at the end.
    const mode_t umaskBefore = ::umask(022);
    // A folder without group write (mode 0755) gives a file without it; a folder with group write
    // (mode 0770) gives a group-writable file.
    const std::pair<QFileDevice::Permissions, bool> cases[] = {
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther,
            false},
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::WriteGroup | QFileDevice::ExeGroup,
            true},
    };
    for (const auto& [folderMode, groupWrites] : cases) {
        DataFolder data;
        ASSERT_TRUE(QDir().mkpath(data.dir));
        // Sets the folder's mode before the first save makes the file.
        ASSERT_TRUE(QFile::setPermissions(data.dir, folderMode));
        ASSERT_EQ(Files::AddResult(data.dir, NewResult(QStringLiteral("Eva"), 120), On()), Status::Ok);
        EXPECT_EQ(bool(QFileInfo(data.File(Files::ResultsFileName)).permissions() & QFileDevice::WriteGroup), groupWrites);
    }
    ::umask(umaskBefore);
}
