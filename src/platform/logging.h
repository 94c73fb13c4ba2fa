// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// What the game tells on stderr, one category per subsystem, so that a technician can choose
// what to hear: QT_LOGGING_RULES="brickwall.*=false" silences them all,
// "brickwall.settings=false" one of them.
//
// A line of these categories is the message alone, as it was before they existed: scripts and
// people look for "brickwall: ..." at the start of a line, where Qt's default format would put
// the category's name. Linking this file installs a message handler that writes them so and
// hands every other message to the handler it replaced, Qt's own by default.

// A settings file that is not used (brickwall.settings).
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
// The results file and the course's student files (brickwall.storage).
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
// Sending results and the queue of results waiting to be sent (brickwall.online).
Q_DECLARE_LOGGING_CATEGORY(lcOnline)
// A library opened at run time (sounds, sending) that the game goes without (brickwall.platform).
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
