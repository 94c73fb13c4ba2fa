// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/serveroptions.h"
#include "brickwallversion.h"
#include "server/configfile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// Taken from the build's version macros. It is the default for both --newest-version and
// --oldest-version, and the text --version prints.
const ProgramVersion kOwnVersion{BRICKWALL_VERSION_MAJOR, BRICKWALL_VERSION_MINOR};

// Returns nullopt like help and version do, but sets *failed. The caller tells an error from text
// to print only by *failed.
std::optional<ServerOptions> Fail(QString* message, bool* failed, const QString& text)
{
    *message = text;
    *failed = true;
    return std::nullopt;
}

// Nothing is returned only when the file cannot be opened; what readAll reads is taken as it is.
std::optional<QByteArray> ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

// Returns the options, or nullopt with *message set. *failed is true only for an error, and false
// when *message is help or version text.
std::optional<ServerOptions> ParseServerOptions(const QStringList& arguments, QString* message, bool* failed)
{
    *failed = false;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The central results list of the typing game: receives results at POST /RegisterResult.aspx and shows\n"
        "the lists at /, /match/<id> and /results.csv, and each school's private pages at /school/<token>.\n\n"
        "  brickwall-server [options]                 serve\n"
        "  brickwall-server delete --name N --surname S --school SCHOOL [--data-dir DIR | --database ADDRESS]\n"
        "                                             remove a pupil's results\n"
        "  brickwall-server backup FILE [--data-dir DIR]\n"
        "                                             copy the SQLite database while it serves\n"
        "  brickwall-server school-link --school SCHOOL [--public-url URL] [--revoke | --list] [--data-dir DIR | --database ADDRESS]\n"
        "                                             print a link to a school's private pages; end them; list the schools"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version."));
    // With the default, the server listens only on the loopback address.
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Address and port to listen on (default 127.0.0.1:8080; [::]:8080 for every IPv6 and IPv4 address)."), QStringLiteral("host:port"), QStringLiteral("127.0.0.1:8080"));
    const QCommandLineOption configFile(QStringLiteral("config"), QStringLiteral("Read options from this file first, one \"name = value\" a line; the command line wins."), QStringLiteral("file"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Folder of the SQLite database results.sqlite (default: $STATE_DIRECTORY under systemd, else the user's data folder)."), QStringLiteral("dir"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("A PostgreSQL address postgresql://user@host/db instead of SQLite; keep its password in ~/.pgpass."), QStringLiteral("address"));
    const QCommandLineOption newest(QStringLiteral("newest-version"), QStringLiteral("The program version that older games are told to get (default %1).").arg(kOwnVersion.Text()), QStringLiteral("major.minor"), kOwnVersion.Text());
    const QCommandLineOption oldest(QStringLiteral("oldest-version"), QStringLiteral("The oldest game version whose results are taken (default %1).").arg(kOwnVersion.Text()), QStringLiteral("major.minor"), kOwnVersion.Text());
    const QCommandLineOption rateLimit(QStringLiteral("rate-limit"), QStringLiteral("Results one address may send a minute; 0 for no limit (default 600)."), QStringLiteral("n"), QStringLiteral("600"));
    const QCommandLineOption trustedProxies(QStringLiteral("trusted-proxies"), QStringLiteral("Reverse proxies (addresses or networks, comma-separated) whose X-Forwarded-For names the sender for the rate limit (default: none)."), QStringLiteral("list"));
    const QCommandLineOption keepDays(QStringLiteral("keep-days"), QStringLiteral("Delete games played more than this many days ago, once a day (default 730)."), QStringLiteral("days"), QStringLiteral("730"));
    const QCommandLineOption fullNames(QStringLiteral("full-names"), QStringLiteral("Show surnames in full on the public lists (default: the initial)."));
    const QCommandLineOption tlsCert(QStringLiteral("tls-cert"), QStringLiteral("PEM certificate (chain) for HTTPS."), QStringLiteral("file"));
    const QCommandLineOption tlsKey(QStringLiteral("tls-key"), QStringLiteral("PEM private key for HTTPS."), QStringLiteral("file"));
    const QCommandLineOption threads(QStringLiteral("threads"), QStringLiteral("Threads that serve connections (default: one per processor)."), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption quiet(QStringLiteral("no-access-log"), QStringLiteral("Do not log a line per request."));
    const QCommandLineOption perAddress(QStringLiteral("connections-per-address"), QStringLiteral("Connections one address may hold open; 0 for no cap (default 128; behind a reverse proxy every client has the proxy's address)."), QStringLiteral("n"), QStringLiteral("128"));
    const QCommandLineOption requestTime(QStringLiteral("request-timeout"), QStringLiteral("Seconds a client may take to send one whole request (default 15)."), QStringLiteral("seconds"), QStringLiteral("15"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("delete: the pupil's first name."), QStringLiteral("text"));
    const QCommandLineOption surname(QStringLiteral("surname"), QStringLiteral("delete: the pupil's surname."), QStringLiteral("text"));
    const QCommandLineOption school(QStringLiteral("school"), QStringLiteral("delete: the pupil's school."), QStringLiteral("text"));
    const QCommandLineOption publicUrl(QStringLiteral("public-url"), QStringLiteral("school-link: the address the server is reached at, as https://results.example.org (default: http:// and --listen)."), QStringLiteral("url"));
    const QCommandLineOption revoke(QStringLiteral("revoke"), QStringLiteral("school-link: end every link of the school."));
    const QCommandLineOption listLinks(QStringLiteral("list"), QStringLiteral("school-link: list the schools and when each link was made."));
    parser.addOptions({help, version, configFile, listen, dataDir, database, newest, oldest, rateLimit, trustedProxies, keepDays,
        fullNames, tlsCert, tlsKey, threads, quiet, name, surname, school, publicUrl, revoke, listLinks});
    // The positional words pick the command and are checked after parsing.
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("delete, backup FILE, school-link, or nothing to serve."),
        QStringLiteral("[delete | backup FILE | school-link]"));
    // This option and the two before it are added in a second call. The first parse already knows
    // them.
    const QCommandLineOption listCache(QStringLiteral("list-cache"), QStringLiteral("Seconds a list page is shown again before it is made anew; 0 makes every one anew (default 5)."), QStringLiteral("seconds"), QStringLiteral("5"));
    parser.addOptions({perAddress, requestTime, listCache});

    // The first parse finds --config, --help and --version.
    if (!parser.parse(arguments))
        return Fail(message, failed, parser.errorText());
    // The config file is not read when help or the version is asked for, so a missing or broken
    // file does not stop either. For an option in both places, the command line's value wins: a
    // file with rate-limit = 100 and --rate-limit 50 gives 50.
    if (parser.isSet(configFile) && !parser.isSet(help) && !parser.isSet(version)) {
        QString error;
        // When the file cannot be read, or its lines cannot be turned into arguments, error
        // carries the message.
        const std::optional<QStringList> fromFile = ConfigFile::ReadArguments(parser.value(configFile), &error);
        if (!fromFile)
            return Fail(message, failed, error);
        // The file's options first: for an option given twice the parser keeps the last.
        if (!parser.parse(arguments.mid(0, 1) + *fromFile + arguments.mid(1)))
            return Fail(message, failed, parser.errorText());
    }
    // Help and version are checked only after the second parse, so the help text includes the
    // options the file sets.
    if (parser.isSet(help)) {
        *message = parser.helpText();
        return std::nullopt;
    }
    if (parser.isSet(version)) {
        *message = QStringLiteral("brickwall-server %1").arg(kOwnVersion.Text());
        return std::nullopt;
    }

    // With no positional word, options.command keeps the value ServerOptions gives it.
    ServerOptions options;
    const QStringList positional = parser.positionalArguments();
    // "delete" must be the only positional word; "delete extra" ends as an unknown command.
    if (positional == QStringList{QStringLiteral("delete")}) {
        options.command = ServerOptions::Command::DeletePupil;
        // Trimming makes a name of blanks only count as missing.
        options.name = parser.value(name).trimmed();
        options.surname = parser.value(surname).trimmed();
        options.school = parser.value(school).trimmed();
        if (options.name.isEmpty() || options.surname.isEmpty() || options.school.isEmpty())
            return Fail(message, failed, QStringLiteral("delete needs --name, --surname and --school"));
    } else if (positional.size() == 2 && positional[0] == u"backup") {
        // "backup" needs exactly one file after it. "backup" alone has one word, so it is reported
        // as "unknown command backup".
        options.command = ServerOptions::Command::Backup;
        options.backupFile = positional[1];
    } else if (positional == QStringList{QStringLiteral("school-link")}) {
        options.command = ServerOptions::Command::SchoolLink;
        SchoolLinkRequest& link = options.schoolLink;
        link.school = parser.value(school).trimmed();
        link.publicUrl = parser.isSet(publicUrl) ? parser.value(publicUrl).trimmed() : QStringLiteral("http://") + parser.value(listen);
        // Both flags at once are refused rather than letting one win quietly.
        if (parser.isSet(revoke) && parser.isSet(listLinks))
            return Fail(message, failed, QStringLiteral("school-link takes --revoke or --list, not both"));
        link.action = parser.isSet(revoke) ? SchoolLinkRequest::Action::Revoke
            : parser.isSet(listLinks)      ? SchoolLinkRequest::Action::List
                                           : SchoolLinkRequest::Action::Make;
        // Listing covers every school, so only making and ending links need --school.
        if (link.action != SchoolLinkRequest::Action::List && link.school.isEmpty())
            return Fail(message, failed, QStringLiteral("school-link needs --school"));
        if (!link.publicUrl.startsWith(u"https://") && !link.publicUrl.startsWith(u"http://"))
            return Fail(message, failed, QStringLiteral("--public-url takes an http:// or https:// address"));
    } else if (!positional.isEmpty()) {
        // For example, "serve now" gives "unknown command serve now".
        return Fail(message, failed, QStringLiteral("unknown command %1").arg(positional.join(u' ')));
    }

    // --database accepts only the two PostgreSQL prefixes that OpenStore recognises. A path is
    // refused here, so an SQLite file must come through --data-dir.
    if (parser.isSet(database)) {
        options.database = parser.value(database);
        if (!options.database.startsWith(u"postgresql://") && !options.database.startsWith(u"postgres://"))
            return Fail(message, failed, QStringLiteral("--database takes a postgresql:// address"));
        // backup copies an SQLite file, which a PostgreSQL address does not have.
        if (options.command == ServerOptions::Command::Backup)
            return Fail(message, failed, QStringLiteral("backup copies SQLite; back up PostgreSQL with pg_dump"));
    } else {
        // systemd names the unit's StateDirectory (or several, colon-separated) here.
        const QString stateDirectory = qEnvironmentVariable("STATE_DIRECTORY").section(u':', 0, 0);
        // The folder is --data-dir first, then the first entry of STATE_DIRECTORY (so
        // "/var/lib/a:/var/lib/b" gives "/var/lib/a"), then "brickwall-server" in the user's data
        // folder.
        const QString dir = parser.isSet(dataDir) ? parser.value(dataDir)
            : !stateDirectory.isEmpty()          ? stateDirectory
                                                 : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/brickwall-server");
        // Only serving makes the folder: delete and backup need the database that is there.
        if (options.command == ServerOptions::Command::Serve && !QDir().mkpath(dir))
            return Fail(message, failed, QStringLiteral("cannot make the data folder %1").arg(dir));
        // Every SQLite case uses the file results.sqlite in that folder.
        options.database = QDir(dir).filePath(QStringLiteral("results.sqlite"));
    }

    ServerConfig& config = options.config;
    config.listen = parser.value(listen);
    // Both versions are parsed before either is checked, and either one failing gives the same
    // message.
    const std::optional<ProgramVersion> newestVersion = ProgramVersion::Parse(parser.value(newest));
    const std::optional<ProgramVersion> oldestVersion = ProgramVersion::Parse(parser.value(oldest));
    if (!newestVersion || !oldestVersion)
        return Fail(message, failed, QStringLiteral("versions are written major.minor, as 1.6"));
    config.newestVersion = *newestVersion;
    config.oldestAccepted = *oldestVersion;
    bool ok = false;
    // toInt clears ok for text that is no whole number, such as "10.5" or "ten". Negative numbers
    // are refused, and 0 turns the limit off.
    config.rateLimit = parser.value(rateLimit).toInt(&ok);
    if (!ok || config.rateLimit < 0)
        return Fail(message, failed, QStringLiteral("--rate-limit takes a whole number, 0 for no limit"));
    options.keepDays = parser.value(keepDays).toInt(&ok);
    // The range runs from one day up to about a hundred years.
    if (!ok || options.keepDays < 1 || options.keepDays > 36500)
        return Fail(message, failed, QStringLiteral("--keep-days takes 1 to 36500"));
    QString proxiesError;
    // A list that does not parse stops startup with the parser's own message, rather than trusting
    // no proxy or the wrong one.
    const std::optional<TrustedProxies> proxies = TrustedProxies::Parse(parser.value(trustedProxies), &proxiesError);
    if (!proxies)
        return Fail(message, failed, proxiesError);
    config.trustedProxies = *proxies;
    // 0 is allowed, and the help text reads it as one thread per processor. 256 is the most
    // accepted.
    config.threads = parser.value(threads).toInt(&ok);
    if (!ok || config.threads < 0 || config.threads > 256)
        return Fail(message, failed, QStringLiteral("--threads takes 0 to 256"));
    // There is no upper bound here, and 0 removes the cap.
    config.connectionsPerAddress = parser.value(perAddress).toInt(&ok);
    if (!ok || config.connectionsPerAddress < 0)
        return Fail(message, failed, QStringLiteral("--connections-per-address takes a whole number, 0 for no cap"));
    // The request timeout must be 1 to 3600 seconds; 0 is not accepted here.
    config.requestSeconds = parser.value(requestTime).toInt(&ok);
    if (!ok || config.requestSeconds < 1 || config.requestSeconds > 3600)
        return Fail(message, failed, QStringLiteral("--request-timeout takes 1 to 3600 seconds"));
    // Unlike the request timeout, 0 is allowed here; the help text says it makes every list page
    // anew.
    config.listCacheSeconds = parser.value(listCache).toInt(&ok);
    if (!ok || config.listCacheSeconds < 0 || config.listCacheSeconds > 3600)
        return Fail(message, failed, QStringLiteral("--list-cache takes 0 to 3600 seconds"));
    config.style.fullNames = parser.isSet(fullNames);
    config.accessLog = !parser.isSet(quiet);
    // The certificate and key are given together or not at all. Exactly one of them is an error.
    if (parser.isSet(tlsCert) != parser.isSet(tlsKey))
        return Fail(message, failed, QStringLiteral("HTTPS needs both --tls-cert and --tls-key"));
    if (parser.isSet(tlsCert)) {
        // Both files are read before either is checked, and the message does not say which one
        // failed.
        const std::optional<QByteArray> cert = ReadFile(parser.value(tlsCert));
        const std::optional<QByteArray> key = ReadFile(parser.value(tlsKey));
        if (!cert || !key)
            return Fail(message, failed, QStringLiteral("cannot read the TLS certificate or key"));
        config.tlsCertificate = *cert;
        config.tlsKey = *key;
    }
    // Everything has passed its checks by this point; *failed is still false from the start.
    return options;
}
