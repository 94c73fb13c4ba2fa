// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/livematch.h"

#include "server/teachertexts.h"

// A refresh meta tag reloading after kMatchRefreshSeconds. PageHead inserts it unescaped.
QString MatchRefreshHead()
{
    return QStringLiteral("<meta http-equiv=\"refresh\" content=\"%1\">").arg(kMatchRefreshSeconds);
}

// The result count fills matchCount and the seconds fill refreshes, each escaped. The time is
// shown as H:mm:ss.
QString MatchCountLine(int lan, long long results, QTime shownAt)
{
    const TeacherTexts& texts = TextsOf(lan);
    return QStringLiteral("<p class=\"live\"><strong>%1</strong> · %2 · %3</p>\n")
        .arg(QString::fromUtf8(texts.matchCount).arg(results).toHtmlEscaped(), shownAt.toString(QStringLiteral("H:mm:ss")),
            QString::fromUtf8(texts.refreshes).arg(kMatchRefreshSeconds).toHtmlEscaped());
}
