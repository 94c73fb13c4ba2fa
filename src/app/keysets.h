// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

constexpr int LevelCount = 60;
constexpr int LanguageCount = 5;

// The level string with the given id (1 to 300); empty for any other id.
QString LevelString(int id);

// The tokens of levels 1 to difficulty of a language, in level order.
// The difficulty is held to 1..60 so that every level read belongs to the language.
QStringList BuildKeySet(int lan, int difficulty);
