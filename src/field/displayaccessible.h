// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Makes the digit displays (score, clocks) known to screen readers as texts, not as empty
// panels; their names carry their values. Called once, before the first display is shown.
void InstallDisplayAccessibility();
