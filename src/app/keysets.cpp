// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/keysets.h"

#include <algorithm>

// Language lan owns ids 60·lan+1 to 60·lan+60. For example, lan 2 at difficulty 3 reads ids 121,
// 122 and 123; difficulty 0 reads only level 1, and 99 reads all 60.
QStringList BuildKeySet(int lan, int difficulty)
{
    const int levels = std::clamp(difficulty, 1, LevelCount);
    QStringList keySet;
    for (int n = 1; n <= levels; ++n)
        keySet += LevelString(LevelCount * lan + n).split(u' ', Qt::SkipEmptyParts);
    return keySet;
}
