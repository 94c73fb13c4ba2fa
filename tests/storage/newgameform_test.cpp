// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "storage/newgameform.h"
#include "storage/studentfiles.h"

namespace {

// Drives the new-game registration form with Qt Test. The tests cover which difficulty levels it
// offers after a previous game, the born-year check, the message and focus for each bad entry, the
// Player it emits for good entries, the Enter and Escape keys, and filling the form from a
// previous player or a student file. FormFixture builds each form with a message sink that records
// title and text instead of showing them. A QSignalSpy on PlayerRegistered collects the emitted
// players. Without a chooser from the test, the form gets one that never yields a student file.
// The form is shown at once, so focus can settle on one of its fields.
struct Message {
    QString title;
    QString text;
};

// A form whose messages are kept instead of shown.
struct FormFixture {
    // Members are built in declaration order, form before registered, so the spy connects to a
    // form that already exists. An empty chooser is replaced by NoCourse.
    explicit FormFixture(NewGameForm::Context context = {}, NewGameForm::StudentChooser chooser = {})
        : form(new NewGameForm(std::move(context), nullptr, chooser ? chooser : NoCourse(),
                               [this](const QString& title, const QString& text) { messages.push_back({title, text}); }))
        , registered(form, &NewGameForm::PlayerRegistered)
    {
        form->show();
    }
    // QPointer becomes null once the form deletes itself, which the closing tests check with
    // !f.form. Deleting that null pointer here does nothing.
    ~FormFixture() { delete form.data(); }

    static NewGameForm::StudentChooser NoCourse()
    {
        return [](const QString&, QWidget*) { return std::shared_ptr<XmlStudentFile>(); };
    }
    void Fill(const QString& name, const QString& surname, const QString& school, const QString& year, int level)
    {
        form->NameEdit()->setText(name);
        form->SurnameEdit()->setText(surname);
        form->SchoolEdit()->setText(school);
        form->BornYearEdit()->setText(year);
        form->Difficulties()->setCurrentIndex(level);
    }
    std::shared_ptr<Player> Registered() const
    {
        // Unpacks the first argument of the first emitted signal from its QVariant. It gives null
        // when nothing was emitted, and any later emissions are ignored.
        return registered.isEmpty() ? nullptr : registered.first().first().value<std::shared_ptr<Player>>();
    }

    QPointer<NewGameForm> form;
    QSignalSpy registered;
    std::vector<Message> messages;
};

} // namespace

class NewGameFormTest : public QObject {
    Q_OBJECT
private slots:
    void offeredDifficulties_data();
    void offeredDifficulties();
    void bornYear_data();
    void bornYear();
    void invalidEntriesGiveTheirMessageAndFocus();
    void validEntriesMakeTheRecord();
    void enterAndEscapeWorkFromAnyField();
    void previousPlayerFillsTheEntries();
    void studentFileFillsAndLocksTheEntries();
};

void NewGameFormTest::offeredDifficulties_data()
{
    QTest::addColumn<int>("previous"); // 0: no previous player
    QTest::addColumn<bool>("won");
    QTest::addColumn<QList<int>>("offered");
    QTest::addColumn<int>("preselected");
    // The rows set the expected rule. With no previous player, six levels from 5 to 55 are offered
    // in steps of ten. After a win, the levels above the previous one up to 60 are offered, and
    // only 60 is left after winning at 60. After a loss, at most eight levels below it are offered
    // (12 gives 4 to 11, 8 gives 1 to 7), and only level 1 after losing at 1. Only the single row
    // of level 60 has a preselection.
    QTest::newRow("no previous player") << 0 << false << QList<int>{5, 15, 25, 35, 45, 55} << -1;
    QTest::newRow("won at 52") << 52 << true << QList<int>{53, 54, 55, 56, 57, 58, 59, 60} << -1;
    QTest::newRow("won at 55") << 55 << true << QList<int>{56, 57, 58, 59, 60} << -1;
    QTest::newRow("won at 60") << 60 << true << QList<int>{60} << 0;
    QTest::newRow("lost at 12") << 12 << false << QList<int>{4, 5, 6, 7, 8, 9, 10, 11} << -1;
    QTest::newRow("lost at 8") << 8 << false << QList<int>{1, 2, 3, 4, 5, 6, 7} << -1;
    QTest::newRow("lost at 1") << 1 << false << QList<int>{1} << -1;
}

void NewGameFormTest::offeredDifficulties()
{
    QFETCH(int, previous);
    QFETCH(bool, won);
    QFETCH(QList<int>, offered);
    QFETCH(int, preselected);
    NewGameForm::Context context;
    context.lan = 4;
    context.lastGameWon = won;
    if (previous) {
        context.previousPlayer = std::make_shared<Player>();
        // SetDifficulty takes an int16_t, hence the cast from the table's int.
        context.previousPlayer->SetDifficulty(static_cast<int16_t>(previous));
    }
    FormFixture f(context);
    QComboBox* list = f.form->Difficulties();
    // Comparing the count first reports a wrong length as such, not as a mismatched label.
    QCOMPARE(list->count(), offered.size());
    for (int i = 0; i < offered.size(); ++i)
        QCOMPARE(list->itemText(i), QStringLiteral("Level %1").arg(offered[i]));
    QCOMPARE(list->currentIndex(), preselected);
}

void NewGameFormTest::bornYear_data()
{
    // The year is read when the test runs, so "this year" stays accepted and "next year" refused
    // in any year.
    const int thisYear = QDate::currentDate().year();
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("valid");
    QTest::newRow("1910") << "1910" << true;
    QTest::newRow("this year") << QString::number(thisYear) << true;
    QTest::newRow("2016, today's pupils") << "2016" << true;
    // Blanks around the year are accepted, but a sign or a letter inside it is refused.
    QTest::newRow("blanks around") << " 2004 " << true;
    QTest::newRow("1909") << "1909" << false;
    QTest::newRow("next year") << QString::number(thisYear + 1) << false;
    QTest::newRow("three digits") << "195" << false;
    QTest::newRow("a letter") << "20a5" << false;
    QTest::newRow("sign") << "+200" << false;
}

void NewGameFormTest::bornYear()
{
    QFETCH(QString, year);
    QFETCH(bool, valid);
    // IsBornYearValid is static and takes the current year as an argument, so it is tested without
    // building a form.
    QCOMPARE(NewGameForm::IsBornYearValid(year, QDate::currentDate().year()), valid);
}

void NewGameFormTest::invalidEntriesGiveTheirMessageAndFocus()
{
    NewGameForm::Context context;
    context.lan = 4;
    FormFixture f(context);
    // QTRY_COMPARE keeps processing events while it retries, because focus arrives only after the
    // shown window becomes active.
    QTRY_COMPARE(QApplication::focusWidget(), f.form->NameEdit()); // nothing focused is no pass

    // There are three failing tries in a row: a very short name padded with blanks, a year
    // containing a letter, and no difficulty chosen (index -1). Each try must add one message and
    // emit nothing.
    f.Fill(QStringLiteral(" J "), QStringLiteral("Novak"), QStringLiteral("School"), QStringLiteral("2010"), 0);
    f.form->RegisterPlayer();
    f.Fill(QStringLiteral("Jo"), QStringLiteral("Novak"), QStringLiteral("School"), QStringLiteral("19x0"), 0);
    f.form->RegisterPlayer();
    // After the bad year, focus must move to the field at fault.
    QTRY_COMPARE(QApplication::focusWidget(), f.form->BornYearEdit());
    f.Fill(QStringLiteral("Jo"), QStringLiteral("Novak"), QStringLiteral("School"), QStringLiteral("2010"), -1);
    f.form->RegisterPlayer();

    // The three messages are expected to differ: the first has no title, the second repeats the
    // bad year and has a title, and the third is general text. The form must also stay open.
    QCOMPARE(f.messages.size(), size_t{3});
    QCOMPARE(f.messages[0].text, QStringLiteral(" ?"));
    QCOMPARE(f.messages[0].title, QString());
    QCOMPARE(f.messages[1].text, QStringLiteral("19x0 ?"));
    QCOMPARE(f.messages[1].title, QStringLiteral("New game"));
    QCOMPARE(f.messages[2].text, QStringLiteral("Data is invalid."));
    QCOMPARE(f.registered.count(), 0);
    QVERIFY(f.form->isVisible());
}

void NewGameFormTest::validEntriesMakeTheRecord()
{
    FormFixture f;
    // Each entry is cleaned differently. The name loses its blanks and its '|'. The surname and
    // the year are trimmed, and the school keeps its leading blanks. Index 2 of the default list
    // 5, 15, 25 gives level 25.
    f.Fill(QStringLiteral("  Ja|na "), QStringLiteral(" Nováková"), QStringLiteral("  ZŠ Brno"), QStringLiteral(" 2015"), 2);
    f.form->RegisterPlayer();
    QCOMPARE(f.registered.count(), 1);
    const auto player = f.Registered();
    QCOMPARE(player->Name(), QStringLiteral("Jana"));
    QCOMPARE(player->Surname(), QStringLiteral("Nováková"));
    QCOMPARE(player->School(), QStringLiteral("  ZŠ Brno"));
    QCOMPARE(player->BornYear(), int16_t{2015});
    QCOMPARE(player->Difficulty(), int16_t{25});
    // The version fields do not come from any entry, so they are expected to be 1 and 6 for every
    // record.
    QCOMPARE(player->MajorVer(), int16_t{1});
    QCOMPARE(player->MinorVer(), int16_t{6});
    QVERIFY(player->GameDate() > 46000); // a date of our century
    QVERIFY(!player->IsStuObject());
    // After a successful registration the form deletes itself, and the QPointer turns null.
    QTRY_VERIFY(!f.form);
}

void NewGameFormTest::enterAndEscapeWorkFromAnyField()
{
    // Each pass builds a new fixture, so the spy count starts at zero. Enter must register the
    // player from a line edit and from the combo box alike.
    for (const char* field : {"name", "year", "levels"}) {
        FormFixture f;
        f.Fill(QStringLiteral("Jan"), QStringLiteral("Novák"), QStringLiteral("ZŠ"), QStringLiteral("2012"), 0);
        QWidget* target = QByteArray(field) == "name" ? static_cast<QWidget*>(f.form->NameEdit())
            : QByteArray(field) == "year"             ? static_cast<QWidget*>(f.form->BornYearEdit())
                                                      : static_cast<QWidget*>(f.form->Difficulties());
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY2(f.registered.count() == 1, field);
    }
    for (const char* field : {"name", "levels"}) {
        FormFixture f;
        f.Fill(QStringLiteral("Jan"), QStringLiteral("Novák"), QStringLiteral("ZŠ"), QStringLiteral("2012"), 0);
        QWidget* target = QByteArray(field) == "name" ? static_cast<QWidget*>(f.form->NameEdit())
                                                      : static_cast<QWidget*>(f.form->Difficulties());
        // Escape must close the form without registering anyone.
        QTest::keyClick(target, Qt::Key_Escape);
        QTRY_VERIFY2(!f.form, field);
        QCOMPARE(f.registered.count(), 0);
    }
}

void NewGameFormTest::previousPlayerFillsTheEntries()
{
    NewGameForm::Context context;
    context.previousPlayer = std::make_shared<Player>();
    context.previousPlayer->SetName(QStringLiteral("Ola"));
    context.previousPlayer->SetSurname(QStringLiteral("Łęcka"));
    context.previousPlayer->SetSchool(QStringLiteral("SP 3"));
    context.previousPlayer->SetBornYear(2014);
    context.previousPlayer->SetDifficulty(20);
    FormFixture f(context);
    QCOMPARE(f.form->SurnameEdit()->text(), QStringLiteral("Łęcka"));
    QCOMPARE(f.form->BornYearEdit()->text(), QStringLiteral("2014"));
    // When the entries are filled from a previous player, focus is expected on the difficulty list
    // instead of the name field.
    QTRY_COMPARE(QApplication::focusWidget(), f.form->Difficulties());
}

void NewGameFormTest::studentFileFillsAndLocksTheEntries()
{
    // QTemporaryDir removes the folder and the student file when the test ends.
    QTemporaryDir students;
    const QString path = students.filePath(QStringLiteral("pupil.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<student><name>Peter</name><surname>Hrušovský</surname>"
               "<school>ZŠ Žilina</school><birthyear>2013</birthyear><points>10</points></student>\n");
    file.close();

    NewGameForm::Context context;
    context.studentsFolder = students.path();
    context.previousPlayer = std::make_shared<Player>();
    context.previousPlayer->SetName(QStringLiteral("Someone"));
    context.previousPlayer->SetDifficulty(10);
    QString askedFolder;
    // The chooser records the folder the form gives it. value_or(nullptr) turns a failed Open into
    // an empty pointer, which stands for no student file.
    FormFixture f(context, [&](const QString& folder, QWidget*) {
        askedFolder = folder;
        return XmlStudentFile::Open(path).value_or(nullptr);
    });
    // The folder is already set right after construction, so the form asks for a student while it
    // is being built.
    QCOMPARE(askedFolder, students.path());
    QVERIFY(f.form->StudentLoaded());
    QCOMPARE(f.form->NameEdit()->text(), QStringLiteral("Peter"));
    QCOMPARE(f.form->SchoolEdit()->text(), QStringLiteral("ZŠ Žilina"));
    QCOMPARE(f.form->BornYearEdit()->text(), QStringLiteral("2013"));
    // All four text entries must be disabled, so data from the student file cannot be edited.
    for (QLineEdit* edit : {f.form->NameEdit(), f.form->SurnameEdit(), f.form->SchoolEdit(), f.form->BornYearEdit()})
        QVERIFY(!edit->isEnabled());

    f.form->Difficulties()->setCurrentIndex(0);
    f.form->RegisterPlayer();
    const auto player = f.Registered();
    QVERIFY(player);
    QVERIFY(player->IsStuObject());
    // The student object's DefaultValue must be the path the file was opened from.
    QCOMPARE(player->StuObject()->DefaultValue(), path);
    // The surname is checked on the record, because it comes from the file and was never typed
    // into the form.
    QCOMPARE(player->Surname(), QStringLiteral("Hrušovský"));
}

QTEST_MAIN(NewGameFormTest)
#include "newgameform_test.moc"
