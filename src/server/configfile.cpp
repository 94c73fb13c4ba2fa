// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/configfile.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The kind chooses the check in Problem. A Switch option becomes a bare flag, and every other kind
// becomes a flag followed by its value.
enum class Kind { Text, Switch, Count, Version, Address, PostgresAddress };

struct Option {
    const char* name;
    Kind kind;
    // These bounds are read only for Count options, and both ends are allowed.
    int low = 0;
    int high = 0;
};

// A value is checked here as far as it can be without the rest of the file, so that the
// message names its line; the option parser checks the whole again.
const Option kOptions[] = {
    {"listen", Kind::Text},
    {"data-dir", Kind::Text},
    {"database", Kind::PostgresAddress},
    {"newest-version", Kind::Version},
    {"oldest-version", Kind::Version},
    {"rate-limit", Kind::Count, 0, 1000000},
    {"trusted-proxies", Kind::Address},
    {"keep-days", Kind::Count, 1, 36500},
    {"full-names", Kind::Switch},
    {"tls-cert", Kind::Text},
    {"tls-key", Kind::Text},
    {"threads", Kind::Count, 0, 256},
    {"connections-per-address", Kind::Count, 0, 1000000},
    {"request-timeout", Kind::Count, 1, 3600},
    {"list-cache", Kind::Count, 0, 3600},
    {"public-url", Kind::Text},
    {"no-access-log", Kind::Switch},
};

// The search compares names exactly and case-sensitively, so "Listen" counts as an unknown option.
const Option* Find(const QString& name)
{
    for (const Option& option : kOptions) {
        if (name == QLatin1String(option.name))
            return &option;
    }
    return nullptr;
}

// Empty when the value suits the option, else what is wrong with it.
QString Problem(const Option& option, const QString& value)
{
    // Both patterns are static, so they are compiled only once. A version needs one to four digits
    // on each side of a single dot: "1.6" passes, while "1.6.2" and "v1.6" fail.
    static const QRegularExpression version(QStringLiteral("^\\d{1,4}\\.\\d{1,4}$"));
    static const QRegularExpression addresses(QStringLiteral("^[0-9A-Fa-f.:/]+(\\s*,\\s*[0-9A-Fa-f.:/]+)*$"));
    // This one check covers an empty value for every kind except Text, which reports it inside the
    // switch instead.
    if (value.isEmpty() && option.kind != Kind::Text)
        return QStringLiteral("%1 needs a value").arg(QLatin1String(option.name));
    switch (option.kind) {
    case Kind::Text:
        return value.isEmpty() ? QStringLiteral("%1 needs a value").arg(QLatin1String(option.name)) : QString();
    case Kind::Switch:
        return value == u"yes" || value == u"no" ? QString() : QStringLiteral("%1 takes yes or no").arg(QLatin1String(option.name));
    case Kind::Count: {
        bool ok = false;
        // The value is already trimmed, so toInt fails only on text that is not a whole number,
        // such as "1.5". keep-days = 0 is refused because its low bound is 1.
        const int n = value.toInt(&ok);
        return ok && n >= option.low && n <= option.high
            ? QString()
            : QStringLiteral("%1 takes a whole number from %2 to %3").arg(QLatin1String(option.name)).arg(option.low).arg(option.high);
    }
    case Kind::Version:
        return version.match(value).hasMatch() ? QString() : QStringLiteral("%1 is written major.minor, as 1.6").arg(QLatin1String(option.name));
    case Kind::Address:
        return addresses.match(value).hasMatch()
            ? QString()
            : QStringLiteral("%1 takes IP addresses or networks separated by commas").arg(QLatin1String(option.name));
    case Kind::PostgresAddress: {
        const QUrl url(value);
        if (url.scheme() != u"postgresql" && url.scheme() != u"postgres")
            return QStringLiteral("database takes a postgresql:// address");
        // The file is readable by whoever may read /etc; the password lives in the service
        // user's ~/.pgpass or the file PGPASSFILE names.
        if (!url.password().isEmpty() || value.contains(QLatin1String("password="), Qt::CaseInsensitive))
            return QStringLiteral("database must not carry a password; put it in ~/.pgpass or the file PGPASSFILE names");
        // Apart from the scheme and the absence of a password, the address is not checked here.
        return {};
    }
    }
    // This line is reached only for a kind that the switch above does not handle.
    return {};
}

} // namespace

namespace ConfigFile {

QStringList KnownOptions()
{
    QStringList names;
    for (const Option& option : kOptions)
        names << QLatin1String(option.name);
    return names;
}

std::optional<QStringList> ToArguments(const QByteArray& text, const QString& fileName, QString* error)
{
    QStringList arguments;
    // Each option name maps to the line that first set it, so a second setting is refused with
    // both line numbers in the message.
    QHash<QString, int> seenOnLine;
    // Lines are split on LF only. The CR left at the end of a CRLF line is removed by trimmed()
    // below.
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        // fail writes "file:line: message" into *error and returns nullopt, so error must not be
        // null whenever the text can contain a bad line.
        const auto fail = [&](const QString& what) {
            *error = QStringLiteral("%1:%2: %3").arg(fileName).arg(lineNumber).arg(what);
            return std::nullopt;
        };
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        // Only whole lines are comments: a "#" after a value stays part of the value.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The split is at the first "=", so a value may itself contain "=", as in a database
        // address with "?sslmode=require".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            return fail(QStringLiteral("write an option as name = value"));
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        const Option* option = Find(name);
        if (!option)
            return fail(QStringLiteral("unknown option %1").arg(name));
        if (seenOnLine.contains(name))
            return fail(QStringLiteral("%1 is set on line %2 already").arg(name).arg(seenOnLine.value(name)));
        seenOnLine.insert(name, lineNumber);
        const QString problem = Problem(*option, value);
        if (!problem.isEmpty())
            return fail(problem);
        // "no" adds no argument at all, which is the same as leaving the option out.
        if (option->kind == Kind::Switch) {
            if (value == u"yes")
                arguments << QStringLiteral("--") + name;
        } else {
            // The value becomes a separate argument, so the option parser sees "--listen" followed
            // by the address.
            arguments << QStringLiteral("--") + name << value;
        }
    }
    // The arguments come in file order. A file with only blanks and comments gives an empty list,
    // not nullopt.
    return arguments;
}

std::optional<QStringList> ReadArguments(const QString& path, QString* error)
{
    QFile file(path);
    // error must not be null here either. The message carries Qt's reason for the failed open.
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the configuration file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return ToArguments(file.readAll(), path, error);
}

} // namespace ConfigFile
