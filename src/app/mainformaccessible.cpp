// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the main window tells screen readers: the names of its picture controls and displays,
// and the characters left in the line being typed.
#include <QAction>

#include "app/mainform.h"
#include "app/playfield.h"
#include "field/picturebutton.h"
#include "field/score.h"
#include "field/digitclock.h"
#include "lang/accessibletexts.h"

// The names a screen reader gives the controls and displays that show pictures, not text.
void MainForm::SetAccessibleTexts()
{
    using AccessibleTexts::Entry;
    const int lan = engine_.Lan();
    const QString sound = AccessibleTexts::Text(Entry::Sound, lan);
    pbStart_->setAccessibleName(AccessibleTexts::Text(Entry::Start, lan));
    pbSound_->setAccessibleName(sound);
    pbSound_->setToolTip(sound + QStringLiteral(" (") + sound_->shortcut().toString(QKeySequence::NativeText) + u')');
    sound_->setText(sound);
    field_->setAccessibleName(AccessibleTexts::Text(Entry::Wall, lan));
    NameDisplays();
    DescribeCurrentLine();
}

// The score and the clocks as a screen reader says them: "Score 120", "Game time 0:01:05,3".
void MainForm::NameDisplays()
{
    using AccessibleTexts::Entry;
    const int lan = engine_.Lan();
    gameScore_->setAccessibleName(AccessibleTexts::Text(Entry::Score, lan) + u' ' + QString::number(gameScore_->Value()));
    mainWatches_->setAccessibleName(AccessibleTexts::Text(Entry::GameTime, lan) + u' ' + AccessibleTexts::ClockText(gameTimeShown_));
    roundWatches_->setAccessibleName(AccessibleTexts::Text(Entry::RoundTime, lan) + u' ' + AccessibleTexts::ClockText(roundTimeShown_));
}

// The play field tells the characters left in the line being typed.
void MainForm::DescribeCurrentLine()
{
    const int lan = engine_.Lan();
    const int current = engine_.CurrentLine();
    if (!engine_.GameActive() || current < 0) {
        field_->setAccessibleDescription(AccessibleTexts::Text(AccessibleTexts::Entry::NoLine, lan));
        return;
    }
    QStringList left;
    const Line& line = engine_.Lines(current);
    for (int i = 0; i < Line::FieldCount; ++i) {
        const QString word = line.FieldChar(i);
        if (!word.isEmpty())
            left << AccessibleTexts::BrickText(word, lan);
    }
    field_->setAccessibleDescription(AccessibleTexts::Text(AccessibleTexts::Entry::CharactersLeft, lan) + u' '
                                     + left.join(u' '));
}
