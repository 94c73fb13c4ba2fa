// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QComboBox>
#include <QLineEdit>
#include <QUrl>
#include <QtTest>

#include "brickwallversion.h"
#include "lang/translations.h"
#include "online/sendresult.h"
#include "results/resultcoding.h"
#include "results/resultlimits.h"
#include "servedarguments.h"
#include "server/submission.h"
#include "storage/newgameform.h"

// The new-game window and the results server keep one set of limits: whatever a pupil can
// register is accepted when sent, and one character more is refused with its reason.
class ResultLimitsTest : public QObject {
    Q_OBJECT
private slots:
    void everyRegistrationIsAccepted_data();
    void everyRegistrationIsAccepted();
    void onePastATextLimitIsRefused_data();
    void onePastATextLimitIsRefused();
};

namespace {

enum Box { kName, kSurname, kSchool, kBornYear };

// What the window registers with `texts` typed (or pasted) into its four boxes; none when it
// refuses.
std::shared_ptr<Player> Register(const QStringList& texts, bool pasted = false)
{
    std::shared_ptr<Player> registered;
    NewGameForm::Context english;
    english.lan = 4;
    NewGameForm form(english, nullptr, {}, [](const QString&, const QString&) {});
    QObject::connect(&form, &NewGameForm::PlayerRegistered, [&](std::shared_ptr<Player> p) { registered = p; });
    QLineEdit* boxes[] = {form.NameEdit(), form.SurnameEdit(), form.SchoolEdit(), form.BornYearEdit()};
    // Typed key by key (keyClicks would take only Latin-1 characters); a paste inserts the whole.
    for (int i = 0; i < 4; ++i) {
        if (pasted)
            boxes[i]->insert(texts.at(i));
        for (const QChar c : pasted ? QString() : texts.at(i))
            QTest::sendKeyEvent(QTest::Click, boxes[i], Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    form.Difficulties()->setCurrentIndex(form.Difficulties()->count() - 1);
    form.RegisterPlayer();
    if (registered) {
        registered->SetScore(ResultLimits::MaxScore);
        registered->SetLanguage(QStringLiteral("EN"));
    }
    return registered;
}

// The query the game sends for `fields` (the eight Result fields), as the server reads it.
QueryValues SentQuery(const Player& player, const QStringList& fields)
{
    ResultSending::SendSettings settings;
    settings.server = QStringLiteral("http://results.test");
    settings.languageCode = QStringLiteral("EN");
    const std::string sent = QUrl(ResultSending::ResultUrl(player, settings)).query(QUrl::FullyEncoded).toStdString();
    QueryValues query = ArgumentsAsServed(sent).value_or(QueryValues());
    query["Result"] = ResultCoding::EncodeResult(fields).toStdString();
    return query;
}

SubmissionCheck Check(const Player& player, const QStringList& fields)
{
    return CheckSubmission(SentQuery(player, fields), {BRICKWALL_VERSION_MAJOR, BRICKWALL_VERSION_MINOR},
        QDateTime::currentDateTime());
}

// Letters of each of the game's languages, each a single byte as sent.
QString Typed(int length)
{
    const QString letters = QStringLiteral("ŽščřňĽŁóüß abc");
    QString text;
    while (text.size() < length)
        text += letters;
    return text.left(length);
}

const QString kThisYear = QString::number(QDate::currentDate().year());

} // namespace

void ResultLimitsTest::everyRegistrationIsAccepted_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QStringList>("stored"); // name, surname, school, year as the server keeps them
    const QString many = Typed(150);
    QTest::newRow("each box typed past its limit")
        << QStringList{many, many, many, "1910"} << false
        << QStringList{many.left(ResultLimits::MaxNameLength).trimmed(), many.left(ResultLimits::MaxSurnameLength).trimmed(),
               many.left(ResultLimits::MaxSchoolLength).trimmed(), "1910"};
    QTest::newRow("shortest") << QStringList{"Al", "Bo", "ZŠ", kThisYear} << false
                              << QStringList{"Al", "Bo", "ZŠ", kThisYear};
    // A paste may bring what no key types: a tab, a zero-width space, a bidirectional override.
    QTest::newRow("pasted control characters")
        << QStringList{"Ema\t", QStringLiteral("Nov\u200Bá"), QStringLiteral("ZŠ\u202E Brno|"), "2014"} << true
        << QStringList{"Ema", "Nová", "ZŠ Brno", "2014"};
}

void ResultLimitsTest::everyRegistrationIsAccepted()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, pasted);
    QFETCH(QStringList, stored);
    const auto player = Register(typed, pasted);
    QVERIFY(player);
    const SubmissionCheck check = Check(*player, ResultCoding::ResultFields(*player, Translations::VersionText()));
    QVERIFY2(check.outcome == SubmissionCheck::Outcome::Accepted, qPrintable(check.reason));
    const Submission& s = check.submission;
    QCOMPARE((QStringList{s.name, s.surname, s.school, QString::number(s.bornYear)}), stored);
    QCOMPARE(s.score, ResultLimits::MaxScore);
}

void ResultLimitsTest::onePastATextLimitIsRefused_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("reason");
    QTest::newRow("name") << int(kName) << ResultLimits::MaxNameLength << "first name must be 1 to 50 characters";
    QTest::newRow("surname") << int(kSurname) << ResultLimits::MaxSurnameLength << "surname must be 1 to 50 characters";
    QTest::newRow("school") << int(kSchool) << ResultLimits::MaxSchoolLength << "school must be 1 to 100 characters";
}

void ResultLimitsTest::onePastATextLimitIsRefused()
{
    QFETCH(int, field);
    QFETCH(int, limit);
    QFETCH(QString, reason);
    const auto player = Register({QStringLiteral("Al"), QStringLiteral("Bo"), QStringLiteral("ZŠ"), kThisYear});
    QVERIFY(player);
    QStringList fields = ResultCoding::ResultFields(*player, Translations::VersionText());
    fields[field] = Typed(limit);
    QCOMPARE(Check(*player, fields).outcome, SubmissionCheck::Outcome::Accepted);
    fields[field] = Typed(limit + 1);
    const SubmissionCheck check = Check(*player, fields);
    QCOMPARE(check.outcome, SubmissionCheck::Outcome::Rejected);
    QCOMPARE(check.reason, reason);
}

QTEST_MAIN(ResultLimitsTest)
#include "resultlimits_test.moc"
