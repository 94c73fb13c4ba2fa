// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/topresultsrow.h"

#include <QCheckBox>
#include <QLabel>

#include "field/bitmaps.h"
#include "field/highcontrast.h"
#include "results/player.h"
#include "storage/files.h"

namespace {

// The green ground of every row; the row style uses it for the text style and, in high contrast,
// for the check box's ground.
const QColor kRowGround(82, 149, 57);
// Results of 31 to 60 days and of 61 to 90 days.
const QColor kMonthOld(255, 128, 64);
const QColor kTwoMonthsOld(255, 0, 0);

// In high contrast the check box keeps the palette's black mark on white.
QString RowStyle()
{
    if (HighContrast::On()) {
        return QStringLiteral("TopResultsRow, QLabel { %1 } QCheckBox { %2 }")
            .arg(HighContrast::TextStyle(kRowGround), HighContrast::GroundStyle(kRowGround));
    }
    return QStringLiteral("TopResultsRow, QLabel, QCheckBox { %1 }").arg(HighContrast::TextStyle(kRowGround));
}

} // namespace

TopResultsRow::TopResultsRow(QWidget* parent)
    : QWidget(parent)
{
    // Each row is 300 twips high, and its labels take that whole height.
    setFixedSize(Twips(12850), Twips(300));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(RowStyle());
    lblOrder_ = AddLabel(0, 330);
    lblOrder_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblName_ = AddLabel(480, 1260);
    lblSurname_ = AddLabel(1800, 1740);
    lblSchool_ = AddLabel(3600, 2340);
    lblBornYear_ = AddLabel(6120, 1050);
    lblDifficulty_ = AddLabel(7440, 1020);
    lblScore_ = AddLabel(9170, 900);
    lblDate_ = AddLabel(10440, 1020);
    lblLanguage_ = AddLabel(11640, 420);
    // The check box stays hidden until SetPlayerInfo fills the row, so an empty row offers nothing
    // to mark.
    chkSelected_ = new QCheckBox(this);
    chkSelected_->setGeometry(Twips(12600), Twips(22), Twips(255), Twips(255));
    chkSelected_->hide();
}

// Places a label of the given left edge and width in twips, full row height, 12-pixel DejaVu Sans.
QLabel* TopResultsRow::AddLabel(int left, int width)
{
    auto* label = new QLabel(this);
    label->setGeometry(Twips(left), 0, Twips(width), Twips(300));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

void TopResultsRow::SetOrder(int order)
{
    lblOrder_->setText(QString::number(order) + u'.');
}

void TopResultsRow::SetPlayerInfo(const Player& player, QDate today)
{
    lblName_->setText(player.Name());
    lblSurname_->setText(player.Surname());
    lblSchool_->setText(player.School());
    lblBornYear_->setText(QString::number(player.BornYear()));
    lblScore_->setText(QString::number(player.Score()));
    lblDifficulty_->setText(QString::number(player.Difficulty()));
    // Only the first blank-separated piece of the date text is shown: the day without the time.
    lblDate_->setText(Files::DateText(player.GameDate()).section(u' ', 0, 0));
    lblLanguage_->setText(player.Language());

    // Days from the game to today pick the date's colour: 45 gives kMonthOld, 75 gives
    // kTwoMonthsOld, while 20, 100 or a future date (negative) clears the style.
    const qint64 days = Files::FromOleDate(player.GameDate()).date().daysTo(today);
    if (days >= 31 && days <= 60)
        lblDate_->setStyleSheet(HighContrast::SignalTextStyle(kMonthOld));
    else if (days >= 61 && days <= 90)
        lblDate_->setStyleSheet(HighContrast::SignalTextStyle(kTwoMonthsOld));
    else
        lblDate_->setStyleSheet(QString());
    chkSelected_->show();
}

void TopResultsRow::Clear()
{
    // Every label child is emptied, the order number included.
    for (QLabel* label : findChildren<QLabel*>())
        label->clear();
    // Without this reset a refilled row would keep the previous result's age colour.
    lblDate_->setStyleSheet(QString());
    // Unchecking keeps a mark from surviving onto whatever result later fills this row.
    chkSelected_->setChecked(false);
    chkSelected_->hide();
}

bool TopResultsRow::Selected() const
{
    return chkSelected_->isChecked();
}

void TopResultsRow::SetSelected(bool selected)
{
    chkSelected_->setChecked(selected);
}

QStringList TopResultsRow::Texts() const
{
    // The order is fixed and callers index it: 0 order, 1 name, 2 surname, 6 score, 7 date, 8
    // language.
    QStringList texts;
    for (const QLabel* label : {lblOrder_, lblName_, lblSurname_, lblSchool_, lblBornYear_, lblDifficulty_,
             lblScore_, lblDate_, lblLanguage_})
        texts << label->text();
    return texts;
}
