// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverfixtures.h"

#include "results/resultcoding.h"

#include <QFile>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>
#include <libpq-fe.h>

// The eight result fields go through ResultCoding into Result, and gameDate is split at its space
// into Date and Time. Every value is percent-encoded: the default "4.12.2026 20:15:33" gives
// Date=4.12.2026 and Time=20%3A15%3A33.
std::string SentResult::Query() const
{
    const QString result = ResultCoding::EncodeResult({name, surname, school, bornYear, score, difficulty, gameDate, version});
    // value() gives an empty string for a missing part, so a date without a space sends an empty
    // Time rather than failing.
    const QStringList dateAndTime = gameDate.split(u' ');
    auto encode = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    return QStringLiteral("Result=%1&GameID=1&Lang=%2&Match=%3&MatchId=%4&Date=%5&Time=%6")
        .arg(encode(result), encode(lang), encode(match), encode(matchId), encode(dateAndTime.value(0)), encode(dateAndTime.value(1)))
        .toStdString();
}

// A fixed now, so that anything judged by date comes out the same on every run.
QDateTime TestNow()
{
    return QDateTime(QDate(2026, 12, 10), QTime(12, 0));
}

namespace {

// Opens a connection for one statement and closes it again. It is true only when the connection
// came up and the statement reported PGRES_COMMAND_OK, as CREATE and DROP do.
bool Execute(const QString& address, const QString& sql)
{
    PGconn* conn = PQconnectdb(address.toUtf8().constData());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        PGresult* result = PQexec(conn, sql.toUtf8().constData());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    PQfinish(conn);
    return ok;
}

} // namespace

// BRICKWALL_TEST_PG_STATE names a file holding the cluster's socket folder. With no variable or no
// readable file the result is null, which callers take as a reason to skip. Each call creates a
// database named test_ followed by a fresh UUID in hex, so tests never share one.
std::unique_ptr<PostgresDatabase> PostgresDatabase::Create()
{
    QFile state(qEnvironmentVariable("BRICKWALL_TEST_PG_STATE"));
    if (state.fileName().isEmpty() || !state.open(QIODevice::ReadOnly))
        return nullptr;
    const QString folder = QString::fromUtf8(state.readAll()).trimmed();
    const QString admin = QStringLiteral("postgresql:///postgres?host=%1&user=postgres").arg(folder);
    const QString name = QStringLiteral("test_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    if (!Execute(admin, QStringLiteral("CREATE DATABASE %1").arg(name)))
        return nullptr;
    return std::unique_ptr<PostgresDatabase>(new PostgresDatabase(
        admin, name, QStringLiteral("postgresql:///%1?host=%2&user=postgres").arg(name, folder)));
}

PostgresDatabase::PostgresDatabase(QString admin, QString name, QString address)
    : admin_(std::move(admin)), name_(std::move(name)), address_(std::move(address))
{
}

// WITH (FORCE) ends sessions still open on the database, such as the server's own, so that the
// drop is not refused. A failure is ignored.
PostgresDatabase::~PostgresDatabase()
{
    Execute(admin_, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
}

namespace {

// A libcurl write callback that appends each chunk. Returning the full size tells curl that every
// byte was taken.
size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

} // namespace

// Makes one request on a new handle, with a time-out of 20 s. Status and content type are filled
// only when the transfer succeeded; otherwise status stays 0 and error holds curl's message.
HttpReply HttpRequest(const std::string& method, const std::string& url, const std::string& caFile, const std::string& from)
{
    HttpReply reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // An empty body of size 0, so that curl sends Content-Length: 0 and does not look for a
        // body to read.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    }
    if (method == "HEAD")
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    if (!caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    if (!from.empty())
        curl_easy_setopt(curl, CURLOPT_INTERFACE, from.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
        char* type = nullptr;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
        // The type is null when the answer carried no Content-Type.
        reply.contentType = type ? type : "";
    } else {
        reply.error = curl_easy_strerror(rc);
    }
    curl_easy_cleanup(curl);
    return reply;
}
