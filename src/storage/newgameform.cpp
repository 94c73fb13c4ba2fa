// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/newgameform.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <array>

#include "brickwallversion.h"
#include "field/bitmaps.h"
#include "field/highcontrast.h"
#include "lang/translations.h"
#include "results/resultlimits.h"
#include "storage/files.h"
#include "storage/studentchooser.h"
#include "storage/studentfiles.h"

namespace {

using ResultLimits::HighestDifficulty;

// A "|" would shift the fields of the results file; a control or format character (a pasted
// tab, a zero-width space) would have the results server refuse the result.
QString WithoutSeparator(QString text)
{
    // Each "|" is removed rather than replaced, so "Ann|a" becomes "Anna"; control and format
    // characters go the same way, and blanks are left for the caller to trim.
    text.remove(u'|');
    // Checks each character's Unicode category, so a tab (a control character) and a zero-width
    // space (a format character) are both dropped while ordinary letters and spaces stay.
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    return text;
}

} // namespace

NewGameForm::NewGameForm(Context context, QWidget* mainWindow, StudentChooser chooser, MessageBox message)
    : QDialog(mainWindow)
    , context_(std::move(context))
    , message_(std::move(message))
{
    // With this flag, close() deletes the dialog later from the event loop rather than at once, so
    // RegisterPlayer can still emit after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    if (!message_) {
        message_ = [this](const QString& title, const QString& text) {
            QMessageBox::information(this, title, text, QMessageBox::Ok);
        };
    }
    // The order matters: the edits must exist before the student file fills them, and ApplyTexts
    // must fill texts_ before FillDifficulties uses texts_[5] as the prefix of each list entry.
    BuildControls();
    LoadStudentFile(chooser ? chooser : StudentChooser(&ChooseStudentFile));
    PlaceBesideMainWindow(this, mainWindow);
    // A loaded student file disables the four edits, so the focus goes to the name only when they
    // can be typed in.
    if (!studentLoaded_)
        txtName_->setFocus();
    ApplyTexts();
    FillDifficulties();
    // The previous player's data is offered only when no student file was loaded, so it never
    // overwrites a pupil's data; the focus then moves to the level, the one thing left to choose.
    if (context_.previousPlayer && !studentLoaded_) {
        const Player& previous = *context_.previousPlayer;
        txtName_->setText(previous.Name());
        txtSurname_->setText(previous.Surname());
        txtSchool_->setText(previous.School());
        txtBornYear_->setText(QString::number(previous.BornYear()));
        cDifficulties_->setFocus();
    }
    // Enter and Escape work wherever the focus is.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void NewGameForm::BuildControls()
{
    // Set first: the panel below takes rect() and so covers the whole fixed area.
    setFixedSize(359, 241);
    auto* panel = new QLabel(this);
    panel->setGeometry(rect());
    panel->setPixmap(Bitmap(QStringLiteral("LanguagePanel")));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(this);
        // Rows are 34 pixels apart, so the fifth label, at i = 4, sits at y = 160, level with the
        // list.
        label->setGeometry(24, 24 + 34 * i, 152, 24);
        label->setFont(font);
        label->setStyleSheet(HighContrast::TextStyle(QColor(80, 177, 54))
                             + QStringLiteral(" font-weight: bold; padding-left: 4px;"));
        labels_ << label;
    }
    const auto edit = [this, &font](int row, int maxLength) {
        auto* line = new QLineEdit(this);
        line->setGeometry(182, 24 + 34 * row, 153, 24);
        line->setFont(font);
        // A limit of 0 keeps QLineEdit's own limit; the year of birth is checked by
        // IsBornYearValid instead.
        if (maxLength > 0)
            line->setMaxLength(maxLength);
        return line;
    };
    txtName_ = edit(0, ResultLimits::MaxNameLength);
    txtSurname_ = edit(1, ResultLimits::MaxSurnameLength);
    txtSchool_ = edit(2, ResultLimits::MaxSchoolLength);
    txtBornYear_ = edit(3, 0);
    cDifficulties_ = new QComboBox(this);
    // "Schwierigkeitsgrad 55" is the longest entry of the list.
    cDifficulties_->setGeometry(182, 24 + 34 * 4, 163, 24);
    QFont listFont = font;
    listFont.setPixelSize(11);
    cDifficulties_->setFont(listFont);
    btnContinue_ = new QPushButton(this);
    btnContinue_->setGeometry(208, 206, 137, 23);
    btnContinue_->setAutoDefault(false);
    connect(btnContinue_, &QPushButton::clicked, this, &NewGameForm::RegisterPlayer);

    // A screen reader names each box by its label.
    const std::array<QWidget*, 5> fields{txtName_, txtSurname_, txtSchool_, txtBornYear_, cDifficulties_};
    // labels_ holds exactly the five labels made above, in the same order as fields.
    for (size_t i = 0; i < fields.size(); ++i)
        labels_[int(i)]->setBuddy(fields[i]);

    setTabOrder(txtName_, txtSurname_);
    setTabOrder(txtSurname_, txtSchool_);
    setTabOrder(txtSchool_, txtBornYear_);
    setTabOrder(txtBornYear_, cDifficulties_);
    setTabOrder(cDifficulties_, btnContinue_);
}

void NewGameForm::ApplyTexts()
{
    // Index 0 is the message title, 1 to 5 are the labels, 6 is the button, and 7 is the text
    // shown when no level is chosen; value() gives an empty string for any index the translation
    // lacks.
    texts_ = Translations::NewGameTexts(context_.lan).split(u'|');
    setWindowTitle(Translations::NewGameCaption(context_.lan));
    for (int i = 0; i < labels_.size(); ++i) {
        labels_[i]->setText(texts_.value(i + 1));
        // A list is otherwise named by its current entry.
        labels_[i]->buddy()->setAccessibleName(texts_.value(i + 1));
    }
    btnContinue_->setText(texts_.value(6));
}

// Examples: with no previous player, 5, 15 … 55 are offered. A win at 20 offers 21 up to min(28,
// HighestDifficulty), and a win at the highest level offers only that level, preselected. A loss
// at 12 offers 4 to 11, a loss at 5 offers 1 to 4, and a loss at 1 offers 1.
QList<int> NewGameForm::OfferedDifficulties(const Player* previous, bool lastGameWon, int* preselected)
{
    if (preselected)
        *preselected = -1;
    QList<int> values;
    const auto range = [&values](int from, int to) {
        for (int d = from; d <= to; ++d)
            values << d;
    };
    if (!previous) {
        values = {5, 15, 25, 35, 45, 55};
        return values;
    }
    const int d = previous->Difficulty();
    if (lastGameWon) {
        if (d >= HighestDifficulty) {
            values << HighestDifficulty;
            if (preselected)
                *preselected = 0;
        } else {
            range(d + 1, std::min(d + 8, HighestDifficulty));
        }
    } else if (d >= 9) {
        range(d - 8, d - 1);
    } else if (d >= 2) {
        range(1, d - 1);
    } else {
        values << 1;
    }
    return values;
}

void NewGameForm::FillDifficulties()
{
    int preselected = -1;
    difficultyValues_ = OfferedDifficulties(context_.previousPlayer.get(), context_.lastGameWon, &preselected);
    for (int value : std::as_const(difficultyValues_))
        cDifficulties_->addItem(texts_.value(5) + u' ' + QString::number(value));
    // Index -1 leaves the list without a choice, so the player must pick one; RegisterPlayer
    // refuses to go on while nothing is chosen.
    cDifficulties_->setCurrentIndex(preselected);
}

// " 2010 " passes after trimming, while "+201" and "20a0" fail the digit test, so toInt cannot
// fail on what reaches it.
bool NewGameForm::IsBornYearValid(const QString& text, int currentYear)
{
    const QString year = text.trimmed();
    if (year.size() != 4)
        return false;
    for (const QChar c : year) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const int value = year.toInt();
    return value >= ResultLimits::OldestBirthYear && value <= currentYear;
}

void NewGameForm::LoadStudentFile(const StudentChooser& chooser)
{
    // With no course folder the chooser is never called; a cancelled choice also gives null, and
    // the edits stay editable.
    studentFile_ = context_.studentsFolder.isEmpty() ? nullptr : chooser(context_.studentsFolder, this);
    if (!studentFile_) {
        EnableFields(true);
        studentLoaded_ = false;
        return;
    }
    txtName_->setText(studentFile_->Name());
    txtSurname_->setText(studentFile_->Surname());
    txtSchool_->setText(studentFile_->School());
    // The student file's year of birth is still checked by IsBornYearValid when the player
    // registers.
    txtBornYear_->setText(studentFile_->BirthYear());
    EnableFields(false);
    studentLoaded_ = true;
}

void NewGameForm::EnableFields(bool enabled)
{
    for (QLineEdit* edit : {txtName_, txtSurname_, txtSchool_, txtBornYear_})
        edit->setEnabled(enabled);
}

void NewGameForm::RegisterPlayer()
{
    // The name and surname are trimmed before both the check and storage, while the school is
    // trimmed only for the check. "A|" becomes "A" and is refused as too short.
    const QString name = WithoutSeparator(txtName_->text()).trimmed();
    const QString surname = WithoutSeparator(txtSurname_->text()).trimmed();
    const QString school = WithoutSeparator(txtSchool_->text());
    if (name.size() < 2 || surname.size() < 2 || school.trimmed().size() < 2) {
        message_(QString(), QStringLiteral(" ?"));
        return;
    }
    if (!IsBornYearValid(txtBornYear_->text(), QDate::currentDate().year())) {
        message_(texts_.value(0), txtBornYear_->text() + QStringLiteral(" ?"));
        txtBornYear_->setFocus();
        return;
    }
    const int chosen = cDifficulties_->currentIndex();
    if (chosen < 0) {
        message_(texts_.value(0), texts_.value(7));
        return;
    }

    auto player = std::make_shared<Player>();
    player->SetName(name);
    player->SetSurname(surname);
    player->SetSchool(school);
    // After the check the year has four digits and is no later than the current year, so it fits
    // in int16_t.
    player->SetBornYear(static_cast<int16_t>(txtBornYear_->text().trimmed().toInt()));
    // The list entries were added in the order of difficultyValues_, so the chosen index selects
    // the matching level.
    player->SetDifficulty(static_cast<int16_t>(difficultyValues_.at(chosen)));
    player->SetGameDate(Files::OleDate(QDateTime::currentDateTime()));
    player->SetMajorVer(BRICKWALL_VERSION_MAJOR);
    player->SetMinorVer(BRICKWALL_VERSION_MINOR);
    if (studentLoaded_)
        player->SetStuObject(studentFile_);
    close();
    emit PlayerRegistered(player);
}

// Installed on every child, so Enter registers the player and Escape closes the dialog wherever
// the focus is; returning true keeps the key from the focused control.
bool NewGameForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RegisterPlayer();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
