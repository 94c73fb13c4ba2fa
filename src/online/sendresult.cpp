// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/sendresult.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QUrl>

#include <limits>
#include <memory>
#include <mutex>

#include "brickwallversion.h"
#include "lang/translations.h"
#include "online/curllibrary.h"
#include "results/player.h"
#include "results/resultcoding.h"
#include "storage/files.h"
#include "storage/settings.h"

#ifndef BRICKWALL_RESULTS_SERVER
// The results server used when the settings leave the server blank; a build can define the macro
// to name another one.
#define BRICKWALL_RESULTS_SERVER "https://results.example.org"
#endif

namespace ResultSending {

namespace {

constexpr int kProgramMajor = BRICKWALL_VERSION_MAJOR;
constexpr int kProgramMinor = BRICKWALL_VERSION_MINOR;
constexpr char kPath[] = "/RegisterResult.aspx";
constexpr char kMidnight[] = "0:00:00";
constexpr char kCaFileVariable[] = "BRICKWALL_RESULTS_CA_FILE";

void InitCurlOnce()
{
    // std::call_once runs the process-wide libcurl setup exactly once, even when several threads
    // send at the same time.
    static std::once_flag once;
    std::call_once(once, [] { Curl::GlobalInit(CURL_GLOBAL_DEFAULT); });
}

QString Encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

bool OlderThanProgram(const Player& player)
{
    // Versions compare the major number first, then the minor: with the program at 3.2, a record
    // from 2.9 or 3.1 counts as older and one from 4.0 does not.
    if (player.MajorVer() != kProgramMajor)
        return player.MajorVer() < kProgramMajor;
    return player.MinorVer() < kProgramMinor;
}

// What one exchange collects while it runs.
struct Exchange {
    QByteArray body;
    bool bodyTooLarge = false;
    QByteArray statusLine; // the last status line, the proxy's own answers included
    QByteArray contentType; // of the response that statusLine begins
    const std::atomic<bool>* cancel = nullptr;
};

// Returning fewer bytes than offered makes libcurl abort with a write error. Before that, the body
// is filled exactly up to MaxResponseBytes.
size_t TakeBody(char* data, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    const size_t bytes = size * count;
    if (exchange->body.size() + qsizetype(bytes) > MaxResponseBytes) {
        exchange->body.append(data, MaxResponseBytes - exchange->body.size());
        exchange->bodyTooLarge = true;
        return 0; // ends the transfer
    }
    exchange->body.append(data, qsizetype(bytes));
    return bytes;
}

size_t TakeHeader(char* data, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // Each status line clears contentType, so after a proxy's own response only the final
    // response's Content-Type remains. mid(13) skips the 13 characters of "content-type:".
    if (line.startsWith("HTTP/")) {
        exchange->statusLine = line;
        exchange->contentType.clear();
    } else if (line.toLower().startsWith("content-type:")) {
        exchange->contentType = line.mid(13).trimmed().toLower();
    }
    return size * count;
}

int WatchCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* exchange = static_cast<const Exchange*>(user);
    // A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which SendResult
    // reports as SendCancelled.
    return exchange->cancel && exchange->cancel->load() ? 1 : 0;
}

// "500 Internal Server Error" from "HTTP/1.1 500 Internal Server Error".
QString StatusText(long status, const QByteArray& statusLine)
{
    // For "HTTP/1.1 500 Internal Server Error" the reason starts after 8 + 3 + 2 = 13 characters.
    // A line whose second field differs from status, or "HTTP/2 200" with no reason, gives just
    // the number.
    const QList<QByteArray> parts = statusLine.split(' ');
    QString reason;
    if (parts.size() > 2 && parts.at(1).toLong() == status)
        reason = QString::fromLatin1(statusLine.mid(parts.at(0).size() + parts.at(1).size() + 2)).left(80);
    return reason.isEmpty() ? QString::number(status) : QString::number(status) + u' ' + reason;
}

// A curl error in words, without any secret of the settings in it.
QString CurlFailure(CURLcode code, const char* errorBuffer, const SendSettings& settings)
{
    // The error buffer starts zeroed, so an empty first byte means libcurl wrote no message and
    // the generic text for the code is used instead.
    QString text = QString::fromUtf8(errorBuffer[0] ? errorBuffer : Curl::EasyStrerror(code));
    // Any occurrence of the password or login in the message becomes "***"; empty ones are
    // skipped.
    for (const QString& secret : {settings.password, settings.login}) {
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("***"));
    }
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("The server did not answer in time (%1).").arg(text);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("No connection to the server (%1).").arg(text);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("The server's certificate is not trusted (%1).").arg(text);
    default:
        return QStringLiteral("Sending failed (%1).").arg(text);
    }
}

// tinyproxy, among others, answers a wrong proxy login with 401 instead of 407.
bool ProxyLoginRefused(long status, bool throughProxy)
{
    return status == 407 || (status == 401 && throughProxy);
}

// What the detail says of a status other than 2xx; a plain-text body gives the server's reason.
QString RefusalDetail(long status, const Exchange& exchange, bool throughProxy)
{
    if (ProxyLoginRefused(status, throughProxy))
        return QStringLiteral("The proxy refused the login (HTTP %1).").arg(StatusText(status, exchange.statusLine));
    // Only a text/plain body is read as the server's reason; any other content type yields just
    // the status.
    const QString reason = exchange.contentType.startsWith("text/plain") ? ServerReason(exchange.body) : QString();
    if (reason.isEmpty())
        return QStringLiteral("The server answered HTTP %1.").arg(StatusText(status, exchange.statusLine));
    return QStringLiteral("The server answered HTTP %1: %2").arg(StatusText(status, exchange.statusLine), reason);
}

struct CurlHandle {
    // Lets unique_ptr call the library's cleanup on every return path of SendResult.
    void operator()(CURL* curl) const { Curl::EasyCleanup(curl); }
};

} // namespace

QString DefaultServer()
{
    return QStringLiteral(BRICKWALL_RESULTS_SERVER);
}

QString ServerReason(const QByteArray& body)
{
    // Keeps only the first line, drops control and format characters, trims, and caps the length:
    // a longer reason keeps MaxReasonLength - 1 characters plus an ellipsis, so it is exactly
    // MaxReasonLength long.
    const qsizetype end = body.indexOf('\n');
    const QString line = QString::fromUtf8(end < 0 ? body : body.first(end));
    QString reason;
    for (const QChar c : line) {
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            reason += c;
    }
    reason = reason.trimmed();
    if (reason.size() > MaxReasonLength)
        reason = reason.first(MaxReasonLength - 1) + QChar(0x2026);
    return reason;
}

// 403 and 404 count as refused for good; 408, 429, any 3xx and any 5xx do not, so those games are
// tried again in a later run.
bool RefusesForGood(long status)
{
    // A time-out of the request and a rate limit pass; everything else of 4xx stays.
    return status >= 400 && status <= 499 && status != 408 && status != 429;
}

SendSettings ReadSendSettings(const QString& dataDir, const QString& languageCode)
{
    return ReadSendSettings(Settings::Snapshot::Load(dataDir), languageCode);
}

SendSettings ReadSendSettings(const Settings::Snapshot& settings, const QString& languageCode)
{
    SendSettings s;
    // The values come back in key order: 0 server, 1 match flag, 2 match id, 3 proxy, 4 time-out,
    // 5 login, 6 password. The assignments below rely on this order.
    const QStringList values = settings.Read(
        {QStringLiteral("settings/connection/server"), QStringLiteral("settings/match/default"),
            QStringLiteral("settings/match/id"), QStringLiteral("settings/connection/proxy"),
            QStringLiteral("settings/connection/timeout"), QStringLiteral("settings/connection/login"),
            QStringLiteral("settings/connection/passwd")});
    const QString server = values[0].trimmed();
    s.server = server.isEmpty() ? DefaultServer() : server;
    s.languageCode = languageCode;
    s.match = Settings::IsMatchFlag(values[1]);
    s.matchId = values[2];
    s.proxy = NormalisedProxy(values[3]);
    s.timeout = values[4];
    s.login = values[5];
    s.password = values[6];
    // The certificate file comes only from the environment, never from the settings.
    s.caFile = qEnvironmentVariable(kCaFileVariable);
    return s;
}

QString NormalisedProxy(const QString& proxy)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3}):([0-9]{1,5})$"));
    const QRegularExpressionMatch match = form.match(proxy);
    if (!match.hasMatch())
        return proxy;
    QStringList numbers;
    for (int i = 1; i <= 5; ++i)
        numbers << QString::number(match.capturedView(i).toInt());
    return numbers.mid(0, 4).join(u'.') + u':' + numbers.at(4);
}

Expected<SendLimits> LimitsFor(const QString& timeout)
{
    SendLimits limits;
    if (timeout.isEmpty())
        return limits;
    bool whole = false;
    const qint64 minutes = timeout.toLongLong(&whole);
    const qint64 ms = minutes * 60000;
    // The bound comes from int32: 35791 minutes is 2,147,460,000 ms and fits, while 35792 is
    // 2,147,520,000 ms and does not. Text such as "2.5" or "0" fails too.
    if (!whole || minutes < 1 || ms > std::numeric_limits<int32_t>::max()) {
        return Unexpected(QStringLiteral("The time-out setting \"%1\" is not a whole number of minutes from 1 to 35791.")
                              .arg(timeout.left(20)));
    }
    // Only the connect limit follows the setting; the send and receive limits keep their
    // SendLimits values.
    limits.connectMs = static_cast<int>(ms);
    return limits;
}

QString DatePiece(const Player& player)
{
    return Files::DateText(player.GameDate()).section(u' ', 0, 0);
}

QString TimePiece(const Player& player)
{
    // DateText puts a space between the date and the time, so a text with no time part gives an
    // empty second section and falls back to midnight.
    const QString time = Files::DateText(player.GameDate()).section(u' ', 1, 1);
    return time.isEmpty() ? QString::fromLatin1(kMidnight) : time;
}

QString ResultUrl(const Player& player, const SendSettings& settings)
{
    QString base = settings.server;
    // Trailing slashes are removed so that a server given with a final "/" does not produce a
    // double slash before the path.
    while (base.endsWith(u'/'))
        base.chop(1);
    const QString result = ResultCoding::EncodeResult(ResultCoding::ResultFields(player, Translations::VersionText()));
    // All the data travels in the query string, each value percent-encoded.
    return base + QLatin1String(kPath) + QStringLiteral("?Result=") + Encoded(result)
        + QStringLiteral("&GameID=1&Lang=") + Encoded(settings.languageCode)
        + QStringLiteral("&Match=") + (settings.match ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral("&MatchId=") + Encoded(settings.matchId)
        + QStringLiteral("&Date=") + Encoded(DatePiece(player))
        + QStringLiteral("&Time=") + Encoded(TimePiece(player));
}

SendOutcome SendResult(const Player& player, QString& ResponseTail, const SendSettings& settings,
    const std::atomic<bool>* cancel)
{
    // A negative score is reported without any network traffic.
    if (player.Score() < 0)
        return {SendNegativeScore, {}};
    if (OlderThanProgram(player)) {
        return {SendFailed, QStringLiteral("The result comes from an older version of the game, which the results list no longer takes."),
            true};
    }

    // A limits value in the settings overrides the time-out text, which is parsed only when no
    // limits value is given.
    const Expected<SendLimits> limits = settings.limits ? *settings.limits : LimitsFor(settings.timeout);
    if (!limits)
        return {SendFailed, limits.error()};

    InitCurlOnce();
    std::unique_ptr<CURL, CurlHandle> handle(Curl::EasyInit());
    if (!handle)
        return {SendFailed, QStringLiteral("The network library could not be started.")};
    CURL* curl = handle.get();

    Exchange exchange;
    exchange.cancel = cancel;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = ResultUrl(player, settings).toUtf8();
    const QByteArray proxy = settings.proxy.toUtf8();
    const QByteArray login = settings.login.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray caFile = settings.caFile.toUtf8();

    Curl::EasySetopt(curl, CURLOPT_URL, url.constData());
    Curl::EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl::EasySetopt(curl, CURLOPT_POST, 1L);
    // A redirect is a failure to report: following it would send the result where nobody named.
    Curl::EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // The POST has an empty body of size zero; the server reads everything from the URL.
    Curl::EasySetopt(curl, CURLOPT_POSTFIELDS, "");
    Curl::EasySetopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
    // NOSIGNAL stops libcurl from using signals for its time-outs, which matters when sends run
    // outside the main thread.
    Curl::EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl::EasySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    Curl::EasySetopt(curl, CURLOPT_WRITEFUNCTION, TakeBody);
    Curl::EasySetopt(curl, CURLOPT_WRITEDATA, &exchange);
    Curl::EasySetopt(curl, CURLOPT_HEADERFUNCTION, TakeHeader);
    Curl::EasySetopt(curl, CURLOPT_HEADERDATA, &exchange);
    // Progress must be switched on, or libcurl never calls WatchCancel and setting cancel would
    // have no effect.
    Curl::EasySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    Curl::EasySetopt(curl, CURLOPT_XFERINFOFUNCTION, WatchCancel);
    Curl::EasySetopt(curl, CURLOPT_XFERINFODATA, &exchange);
    Curl::EasySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl::EasySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        Curl::EasySetopt(curl, CURLOPT_CAINFO, caFile.constData());

    // The proxy the settings name; without one, the environment's (http_proxy, https_proxy,
    // all_proxy, no_proxy), which libcurl reads itself, as every other program of the desktop.
    if (!proxy.isEmpty())
        Curl::EasySetopt(curl, CURLOPT_PROXY, proxy.constData());
    // Proxy credentials are sent only when the settings name a proxy; with the environment's
    // proxy, the login and password go unused.
    if (!proxy.isEmpty() && (!login.isEmpty() || !password.isEmpty())) {
        Curl::EasySetopt(curl, CURLOPT_PROXYUSERNAME, login.constData());
        Curl::EasySetopt(curl, CURLOPT_PROXYPASSWORD, password.constData());
        Curl::EasySetopt(curl, CURLOPT_PROXYAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST | CURLAUTH_NTLM);
    }

    // The transfer fails if it moves less than 1 byte a second for the stall time, rounded up to
    // whole seconds with a minimum of 1: 1500 ms gives 2 s and 0 ms gives 1 s. The total cap is
    // the sum of all three limits.
    const int stallMs = std::max(limits->sendMs, limits->receiveMs);
    Curl::EasySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(limits->connectMs));
    Curl::EasySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl::EasySetopt(curl, CURLOPT_LOW_SPEED_TIME, long(std::max(1, (stallMs + 999) / 1000)));
    Curl::EasySetopt(curl, CURLOPT_TIMEOUT_MS,
        long(limits->connectMs) + long(limits->sendMs) + long(limits->receiveMs));

    const CURLcode code = Curl::EasyPerform(curl);
    // Checked before the curl code: an oversized body also ends with a curl write error, which
    // would otherwise be reported as a plain send failure.
    if (exchange.bodyTooLarge)
        return {SendFailed, QStringLiteral("The server's answer is larger than 64 KiB.")};
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return {SendCancelled, QStringLiteral("Sending was cancelled.")};
    if (code != CURLE_OK)
        return {SendFailed, CurlFailure(code, errorBuffer, settings)};

    long status = 0;
    Curl::EasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // With redirects switched off, a 3xx response also arrives here and is reported as a failure
    // that is not final.
    if (status < 200 || status > 299) {
        // A refused proxy login is the connection's fault, not the record's.
        const bool forGood = !ProxyLoginRefused(status, !proxy.isEmpty()) && RefusesForGood(status);
        return {SendFailed, RefusalDetail(status, exchange, !proxy.isEmpty()), forGood};
    }

    const QString response = QString::fromUtf8(exchange.body);
    // On success, whatever follows "version:" in the body goes to ResponseTail, which is emptied
    // when the marker is absent. Every failure above returns before this and leaves ResponseTail
    // as the caller passed it.
    const qsizetype at = response.indexOf(QLatin1String("version:"));
    ResponseTail = at < 0 ? QString() : response.mid(at + 8);
    return {SendOk, {}};
}

} // namespace ResultSending
