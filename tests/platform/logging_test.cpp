// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>

#include "platform/logging.h"

namespace {

Q_LOGGING_CATEGORY(lcForeign, "qt.brickwalltest")

// What reaches stderr while `write` runs. Qt writes to stderr even where it could use the
// system's log, as it does on Debian.
template <typename Write>
QString Stderr(Write write)
{
    qputenv("QT_FORCE_STDERR_LOGGING", "1");
    testing::internal::CaptureStderr();
    write();
    return QString::fromStdString(testing::internal::GetCapturedStderr());
}

// Turns the logging rules back to Qt's defaults when a test ends.
struct LoggingRules : testing::Test {
    ~LoggingRules() override { QLoggingCategory::setFilterRules(QString()); }
};

} // namespace

// The game's lines are the message alone, as scripts look for them; the lines of other
// categories keep Qt's format, the category in front.
TEST(Logging, TheGamesLinesAreTheMessageAloneOthersKeepQtsFormat)
{
    struct Case {
        const char* what;
        void (*write)();
        const char* line;
    };
    const Case cases[] = {
        {"settings", [] { qCWarning(lcSettings, "brickwall: Game.ini is not used: %s", "cannot be read"); },
            "brickwall: Game.ini is not used: cannot be read\n"},
        {"storage", [] { qCWarning(lcStorage).noquote() << QStringLiteral("brickwall: žák.xml is left out"); },
            "brickwall: žák.xml is left out\n"},
        {"online", [] { qCWarning(lcOnline, "brickwall: %d result(s) wait to be sent: %s", 2, "refused"); },
            "brickwall: 2 result(s) wait to be sent: refused\n"},
        {"platform", [] { qCWarning(lcPlatform, "brickwall: %s could not be loaded: %s", "libcurl.so.4", "not found"); },
            "brickwall: libcurl.so.4 could not be loaded: not found\n"},
        {"a category of Qt's", [] { qCWarning(lcForeign, "no display"); }, "qt.brickwalltest: no display\n"},
        {"no category", [] { qWarning("plain"); }, "plain\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Stderr(c.write), QString::fromUtf8(c.line));
    }
}

// A technician silences all of the game's lines or those of one subsystem with Qt's rules.
TEST_F(LoggingRules, SilenceAllOrOneSubsystem)
{
    struct Case {
        const char* rules;
        const char* heard; // the categories that still write: settings s, storage t, online o, platform p
    };
    const Case cases[] = {
        {"", "stop"},
        {"brickwall.*=false", ""},
        {"brickwall.settings=false", "top"},
        {"brickwall.storage=false", "sop"},
        {"brickwall.online=false", "stp"},
        {"brickwall.platform=false", "sto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        QLoggingCategory::setFilterRules(QString::fromLatin1(c.rules));
        const QString heard = Stderr([] {
            qCWarning(lcSettings, "s");
            qCWarning(lcStorage, "t");
            qCWarning(lcOnline, "o");
            qCWarning(lcPlatform, "p");
        });
        EXPECT_EQ(heard.split(u'\n', Qt::SkipEmptyParts).join(QString()), QString::fromLatin1(c.heard));
    }
}
