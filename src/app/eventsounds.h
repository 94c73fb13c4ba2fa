// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "app/soundplayer.h"

// The desktop's event-sound service (libcanberra), loaded when the first sound plays: the
// sound server keeps each decoded sample and plays it by name, so a key press costs one short
// message. Without the library or a sound server the output is silent.
std::unique_ptr<SoundOutput> OpenDesktopSounds();
