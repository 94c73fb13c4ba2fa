// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/logging.h"

#include <cstdio>
#include <cstring>

Q_LOGGING_CATEGORY(lcSettings, "brickwall.settings")
Q_LOGGING_CATEGORY(lcStorage, "brickwall.storage")
Q_LOGGING_CATEGORY(lcOnline, "brickwall.online")
Q_LOGGING_CATEGORY(lcPlatform, "brickwall.platform")

namespace {

constexpr char OwnCategoryPrefix[] = "brickwall.";

QtMessageHandler previousHandler = nullptr;

bool IsOwnCategory(const QMessageLogContext& context)
{
    return context.category && std::strncmp(context.category, OwnCategoryPrefix, sizeof OwnCategoryPrefix - 1) == 0;
}

// Qt has already left out what the logging rules switch off.
void WriteMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (IsOwnCategory(context))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    else
        previousHandler(type, context, message);
}

// Before main(), so that no line is written in Qt's format first; Qt's handler slot is
// constant-initialised and may be set that early.
void InstallMessageHandler()
{
    previousHandler = qInstallMessageHandler(WriteMessage);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(InstallMessageHandler)
