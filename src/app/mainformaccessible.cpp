// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the main window tells screen readers: the names of its picture controls and displays,
// and the characters left in the line being typed.
#include <QAction>

#include "app/mainform.h"
#include "app/playfield.h"
#include "field/picturebutton.h"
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
    displays_.field->setAccessibleName(AccessibleTexts::Text(Entry::Wall, lan));
    reactions_->NameDisplays();
    reactions_->DescribeCurrentLine();
}
