// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTime>

// A competition's page shown on a projector reloads itself, without a script, so that new
// results appear while the competition runs.
inline constexpr int kMatchRefreshSeconds = 10;

// The page head's element that reloads it.
QString MatchRefreshHead();
// "Results: 12 · 10:42:05 · This page reloads itself every 10 s.", in the page's language.
QString MatchCountLine(int lan, long long results, QTime shownAt);
