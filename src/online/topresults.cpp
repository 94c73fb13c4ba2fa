// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/topresults.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "brickwallversion.h"
#include "field/bitmaps.h"
#include "field/highcontrast.h"
#include "lang/accessibletexts.h"
#include "lang/translations.h"
#include "online/onlinetexts.h"
#include "online/topresultsrow.h"
#include "results/resultlimits.h"
#include "storage/settings.h"

namespace {

QRect TwipRect(int left, int top, int width, int height)
{
    return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

// The column titles are bold at 12 pixels, smaller where a language's title would not fit.
void FitFont(QLabel* label)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    for (int size = 12; size >= 8; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(label->text()) <= label->width() - 2)
            break;
    }
    label->setFont(font);
}

int RowTop(int row)
{
    return row < 9 ? 645 + 300 * row : 3360 + 315 * (row - 9);
}

} // namespace

TopResults::TopResults(OnlineContext context, QWidget* mainWindow)
    : QDialog(mainWindow)
    , context_(WithStandardPrompts(std::move(context)))
{
    setObjectName(QStringLiteral("TopTen"));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    ApplyTexts();
    // The list comes a moment after the window, so that the window is up at once.
    fileTimer_ = new QTimer(this);
    fileTimer_->setSingleShot(true);
    fileTimer_->setInterval(10);
    connect(fileTimer_, &QTimer::timeout, this, &TopResults::LoadList);
    fileTimer_->start();
}

void TopResults::BuildControls()
{
    setFixedSize(Twips(13365), Twips(7500));
    setStyleSheet(QStringLiteral("TopResults { %1 }").arg(HighContrast::GroundStyle(QColor(55, 124, 34))));
    const std::array<std::pair<int, int>, 8> columns{
        {{720, 1185}, {2040, 1425}, {3840, 2340}, {6360, 1185}, {7680, 1665}, {9480, 1140}, {10680, 1140},
         {11880, 900}}};
    for (size_t i = 0; i < headers_.size(); ++i) {
        auto* header = new QLabel(this);
        header->setGeometry(TwipRect(columns[i].first, 240, columns[i].second, 345));
        header->setStyleSheet(HighContrast::TextStyle(QColor(82, 149, 57)));
        headers_[i] = header;
    }
    for (int row = 0; row < RowCount; ++row) {
        auto* item = new TopResultsRow(this);
        item->move(Twips(240), Twips(RowTop(row)));
        items_[static_cast<size_t>(row)] = item;
    }
    const auto button = [this](int left, int width) {
        auto* b = new QPushButton(this);
        b->setGeometry(TwipRect(left, 6960, width, 345));
        b->setAutoDefault(false);
        return b;
    };
    btnRefreshResult_ = button(1680, 4000);
    btnNewGame_ = button(5880, 2000);
    btnClose_ = button(8040, 1575);
    btnSendSelected_ = button(9720, 3375);
    connect(btnRefreshResult_, &QPushButton::clicked, this, &TopResults::ReloadList);
    connect(btnNewGame_, &QPushButton::clicked, this, &TopResults::RequestNewGame);
    connect(btnClose_, &QPushButton::clicked, this, &TopResults::close);
    connect(btnSendSelected_, &QPushButton::clicked, this, &TopResults::SendMarkedRows);
}

void TopResults::ApplyTexts()
{
    texts_ = Translations::TopTenTexts(context_.lan).split(u'|');
    setWindowTitle(Translations::TopTenCaption(context_.lan));
    const std::array<int, 8> entries{1, 2, 3, 4, 5, 6, 9, 10};
    for (size_t i = 0; i < headers_.size(); ++i) {
        headers_[i]->setText(texts_.value(entries[i]));
        FitFont(headers_[i]);
    }
    btnClose_->setText(texts_.value(8));
    btnSendSelected_->setText(texts_.value(11));
    btnNewGame_->setText(texts_.value(13));
    btnRefreshResult_->setText(texts_.value(14));
}

void TopResults::LoadList()
{
    fileTimer_->stop();
    const Files::LoadResult loaded = Files::LoadCurrentLanguageResults(
        context_.dataDir, Translations::LanguageCode(context_.lan), context_.Today());
    if (loaded.status == Files::Status::ReadFailed) {
        context_.message(this, texts_.value(0), texts_.value(7));
        close();
        return;
    }
    // No results file yet (a new installation) is an empty list.
    results_ = loaded.list;
    if (results_.size() > RowCount)
        results_.resize(RowCount);
    for (int row = 0; row < RowCount; ++row) {
        TopResultsRow* item = items_[static_cast<size_t>(row)];
        if (row < int(results_.size())) {
            item->SetOrder(row + 1);
            item->SetPlayerInfo(*results_[static_cast<size_t>(row)], context_.Today());
            // The check box tells which result it marks: "Mark 3. Jana Nováková 1520".
            const QStringList shown = item->Texts();
            item->CheckBox()->setAccessibleName(AccessibleTexts::Text(AccessibleTexts::Entry::Mark, context_.lan)
                                                + u' ' + QStringList{shown.value(0), shown.value(1), shown.value(2),
                                                                     shown.value(6)}.join(u' '));
        } else {
            item->Clear();
        }
    }
}

void TopResults::ReloadList()
{
    fileTimer_->start();
}

// Marked rows go one after another. A row that went, or that the server refused for good, loses
// its mark; Cancel in the busy window or in a row's question stops the whole batch and leaves
// the rows not yet sent marked, so that they can be sent later.
void TopResults::SendMarkedRows()
{
    using namespace ResultSending;
    QPointer<TopResults> self(this);
    const QStringList finishTexts = Translations::GameFinishTexts(context_.lan).split(u'|');
    QString tail;
    int stored = 0;
    bool noneRefused = true;
    SendCode last = SendOk;
    // One batch, one reading of the settings: the questions between rows are modal, nothing
    // changes them meanwhile.
    const Settings::Snapshot settings = Settings::Snapshot::Load(context_.dataDir);
    for (size_t k = 0; k < results_.size(); ++k) {
        if (!items_[k]->Selected())
            continue;
        // The list may be read afresh while the send waits: the row stays ours meanwhile.
        const std::shared_ptr<Player> row = results_[k];
        const SendOutcome outcome = SendMarkedRow(*row, tail, settings);
        if (!self)
            return;
        last = outcome.code;
        if (outcome.code == SendOk || outcome.code == SendNegativeScore || outcome.RefusedForGood)
            items_[k]->SetSelected(false);
        if (outcome.code == SendOk)
            ++stored;
        if (outcome.RefusedForGood)
            noneRefused = false;
        if (outcome.code == SendCancelled || (outcome.code == SendFailed && !outcome.RefusedForGood))
            return;
    }
    // The summary speaks for the whole batch: not after a refusal, nor after a negative score's
    // own message.
    if (stored > 0 && noneRefused && last != SendNegativeScore)
        context_.message(this, finishTexts.value(0), tail.isEmpty() ? finishTexts.value(4) : finishTexts.value(7));
}

// Sends one row until it went, was refused for good, or the user gave up on it (Cancel: the
// outcome stays a failure).
ResultSending::SendOutcome TopResults::SendMarkedRow(const Player& row, QString& tail,
    const Settings::Snapshot& settings)
{
    using namespace ResultSending;
    QPointer<TopResults> self(this);
    const QStringList finishTexts = Translations::GameFinishTexts(context_.lan).split(u'|');
    for (;;) {
        const SendOutcome outcome = SendFromWindow(this, context_, row, tail, settings);
        if (!self || outcome.code != SendFailed)
            return outcome;
        const QString detail = RowDescription(row) + u'\n' + QStringLiteral("Error detail: ") + outcome.ErrorDetail;
        if (outcome.RefusedForGood) {
            context_.message(this, finishTexts.value(2), OnlineTexts::ResultRefused(context_.lan) + u'\n' + detail);
            return outcome;
        }
        if (!context_.askOkCancel(this, finishTexts.value(2), finishTexts.value(5) + u'\n' + detail) || !self)
            return outcome;
    }
}

QString TopResults::RowDescription(const Player& row)
{
    return QStringLiteral("%1 %2, %3, %4")
        .arg(row.Name(), row.Surname(), QString::number(row.Score()), Files::DateText(row.GameDate()));
}

std::shared_ptr<Player> TopResults::PlayerOfFirstMarkedRow() const
{
    for (size_t k = 0; k < results_.size(); ++k) {
        if (!items_[k]->Selected())
            continue;
        const Player& listed = *results_[k];
        auto player = std::make_shared<Player>();
        player->SetName(listed.Name());
        player->SetSurname(listed.Surname());
        player->SetSchool(listed.School());
        player->SetBornYear(listed.BornYear());
        player->SetDifficulty(static_cast<int16_t>(std::min(listed.Difficulty() + 1, ResultLimits::HighestDifficulty)));
        player->SetGameDate(Files::OleDate(QDateTime::currentDateTime()));
        player->SetScore(0);
        player->SetMajorVer(BRICKWALL_VERSION_MAJOR);
        player->SetMinorVer(BRICKWALL_VERSION_MINOR);
        return player;
    }
    return nullptr;
}

void TopResults::RequestNewGame()
{
    const std::shared_ptr<Player> player = PlayerOfFirstMarkedRow();
    close();
    emit NewGameRequested(player);
}
