// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/gamefinishform.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "field/bitmaps.h"
#include "field/highcontrast.h"
#include "field/score.h"
#include "lang/accessibletexts.h"
#include "lang/translations.h"
#include "online/onlinetexts.h"
#include "results/player.h"
#include "storage/studentfiles.h"

namespace {

const QColor kBackground(55, 124, 34);
const QColor kStrip(52, 102, 51);

QRect TwipRect(int left, int top, int width, int height)
{
    return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

QFont WindowFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

GameFinishForm::GameFinishForm(std::shared_ptr<Player> PlayerInfo, OnlineContext context, QWidget* mainWindow)
    : QDialog(mainWindow)
    , player_(std::move(PlayerInfo))
    , context_(WithStandardPrompts(std::move(context)))
{
    setObjectName(QStringLiteral("GameFinishForm"));
    // The window deletes itself once closed, which is why SendResult guards this with a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    PlaceBesideMainWindow(this, mainWindow);
    // The pupil is still typing when the game ends: the window itself takes the keys, so that no
    // button is pressed before the pupil chose one with Tab or a click. A guard of a second
    // would still let a pupil who types on past it start a new game unseen.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    gameScore_->SetScore(player_->Score());
    // The spoken name takes the value the score control holds after SetScore, followed by the
    // score label in the window's language.
    gameScore_->setAccessibleName(AccessibleTexts::Text(AccessibleTexts::Entry::Score, context_.lan) + u' '
                                  + QString::number(gameScore_->Value()));
    texts_ = Translations::GameFinishTexts(context_.lan).split(u'|');
    setWindowTitle(Translations::GameFinishCaption(context_.lan));
    btnTopChart_->setText(texts_.value(1));
    btnSend_->setText(texts_.value(2));
    btnNewGame_->setText(texts_.value(3));
    labels_[0]->setText(player_->Name());
    labels_[1]->setText(player_->Surname());
    labels_[2]->setText(player_->School());
    labels_[3]->setText(QString::number(player_->BornYear()));
    labels_[4]->setText(QString::number(player_->Difficulty()));
    // Last, since a failed write shows its message under texts_ entry 0, which has just been
    // filled.
    WriteStudentPoints();
}

void GameFinishForm::BuildControls()
{
    setFixedSize(Twips(6900), Twips(3435));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("GameFinishForm { %1 }").arg(HighContrast::GroundStyle(kBackground)));

    // One strip at the top and one 16 pixels above the bottom edge; width() is already fixed by
    // setFixedSize.
    for (int top : {0, Twips(3435) - 16}) {
        auto* strip = new QLabel(this);
        strip->setObjectName(QStringLiteral("TopBottom"));
        strip->setGeometry(0, top, width(), 16);
        strip->setStyleSheet(HighContrast::GroundStyle(kStrip));
    }
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setGeometry(16, 108, 224, 96);
    picture->setPixmap(Bitmap(QStringLiteral("GameFinishPicture")));

    gameScore_ = new Score(this);
    gameScore_->setObjectName(QStringLiteral("GameScore"));
    gameScore_->move(Twips(1200), Twips(1080));

    for (size_t i = 0; i < labels_.size(); ++i) {
        auto* label = new QLabel(this);
        // Each label sits 360 twips below the previous one, starting at 360.
        label->setGeometry(TwipRect(3960, 360 + 360 * static_cast<int>(i), 2535, 315));
        label->setFont(WindowFont(13, true));
        // The last label reaches under the first button: the text keeps to the label's top.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setStyleSheet(HighContrast::TextStyle(kBackground));
        labels_[i] = label;
    }
    const auto button = [this](int top, const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(TwipRect(3900, top, 2655, 330));
        b->setFont(WindowFont(12, false));
        // Not an auto-default button, so Enter typed for the game presses no button while the
        // window holds the focus.
        b->setAutoDefault(false);
        return b;
    };
    // The buttons also stand 360 twips apart, from 2040 down.
    btnNewGame_ = button(2040, "btnNewGame");
    btnTopChart_ = button(2400, "btnTopChart");
    btnSend_ = button(2760, "btnSend");
    connect(btnSend_, &QPushButton::clicked, this, &GameFinishForm::SendResult);
    connect(btnTopChart_, &QPushButton::clicked, this, &GameFinishForm::TopChartRequested);
    connect(btnNewGame_, &QPushButton::clicked, this, &GameFinishForm::NewGameRequested);
}

// The window closes only by its buttons and its close box; Esc typed for the game must not.
void GameFinishForm::keyPressEvent(QKeyEvent* event)
{
    // Esc is taken and dropped; passed on, QDialog would reject and close the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The course keeps the pupil's best score: a score at least as high as the stored points
// replaces them.
void GameFinishForm::WriteStudentPoints()
{
    // The cast is null when the player has no student object or it is not an XmlStudentFile, and
    // then nothing is written; with 120 stored, a score of 120 is written and 119 is not.
    const auto file = std::dynamic_pointer_cast<XmlStudentFile>(player_->StuObject());
    if (!file || player_->Score() < file->Points())
        return;
    file->SetPoints(player_->Score());
    // A failed write is shown over the main window with the file's reason on its own line.
    if (const Expected<void> closed = file->Close(); !closed) {
        context_.message(parentWidget(), texts_.value(0),
            OnlineTexts::StudentFileNotWritten(context_.lan) + u'\n' + closed.error());
    }
}

void GameFinishForm::SendResult()
{
    using namespace ResultSending;
    // If the window is closed, and so deleted, while a send or a prompt runs, self turns null and
    // the loop ends without touching a member.
    QPointer<GameFinishForm> self(this);
    for (;;) {
        QString tail;
        const SendOutcome outcome = SendFromWindow(this, context_, *player_, tail);
        if (!self)
            return;
        switch (outcome.code) {
        case SendFailed:
            // A result refused for good is only reported, with no offer to send again.
            if (outcome.RefusedForGood) {
                context_.message(this, texts_.value(2), OnlineTexts::ResultRefused(context_.lan) + u'\n'
                        + QStringLiteral("Error detail: ") + outcome.ErrorDetail);
                return;
            }
            // OK sends the same result again from the top of the loop; Cancel ends it.
            if (context_.askOkCancel(this, texts_.value(2),
                    texts_.value(5) + u'\n' + QStringLiteral("Error detail: ") + outcome.ErrorDetail))
                continue;
            return;
        case SendCancelled:
        case SendNegativeScore:
            return;
        case SendOk:
            // SendFromWindow fills tail; when it is not empty the message is entry 7, otherwise
            // entry 4.
            context_.message(this, texts_.value(0), tail.isEmpty() ? texts_.value(4) : texts_.value(7));
            return;
        }
    }
}
