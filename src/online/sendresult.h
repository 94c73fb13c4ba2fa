// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <atomic>
#include <optional>

#include "base/expected.h"

namespace Settings {
class Snapshot;
}

class Player;

// Sending one stored game result to the central results list: one HTTP POST without a body to
// <server>/RegisterResult.aspx, every value in the query string, percent-encoded. The caller
// waits for the outcome; the windows run it on a worker thread (see sendwindow.h).
//
// Where results go: the build option BRICKWALL_RESULTS_SERVER ("https://host[:port]"), replaced
// by the optional settings element settings/connection/server, which the program never writes.
// Certificates are always verified: against the system's authorities, or against the bundle
// named by the environment variable BRICKWALL_RESULTS_CA_FILE when it is set (a school's own
// server with its own authority, and the tests).
namespace ResultSending {

enum SendCode : int {
    SendOk = 0,
    // Refused for its version (nothing sent), or any step of the exchange failed.
    SendFailed = 1,
    // A negative score is never sent; the caller tells the user ("< 0 !!!").
    SendNegativeScore = 2,
    // The user stopped the exchange.
    SendCancelled = 3,
};

struct SendOutcome {
    SendCode code = SendFailed;
    // Why a send failed, in a short sentence; never holds the proxy login or password.
    QString ErrorDetail;
    // A failure that sending the same record again cannot mend: the server refused it with a
    // 4xx status (not a time-out, rate limit or proxy login), or the record is older than this
    // program.
    bool RefusedForGood = false;
};

// The limits of one exchange, in milliseconds. Send and receive are stall limits: the transfer
// fails when no byte moves for that long. The whole exchange is capped at their sum.
struct SendLimits {
    int connectMs = 60000; // resolving the name and connecting, together
    int sendMs = 30000;
    int receiveMs = 30000;
};

// Everything a send needs besides the record, read from the settings by ReadSendSettings.
struct SendSettings {
    QString server;       // scheme and host, without a path
    QString languageCode; // "CZ", "DE", "PL", "SK" or "EN"
    bool match = false;
    QString matchId;
    QString proxy;        // "a.b.c.d:port"; empty: the environment's proxy variables, if any
    QString login;        // proxy login
    QString password;     // proxy password
    QString timeout;      // minutes, as stored; empty: the default limits
    QString caFile;       // extra certificate authorities; empty: the system's
    // Replaces the limits the time-out setting gives (tests make them short).
    std::optional<SendLimits> limits;
};

// The results server of this build.
QString DefaultServer();

// The settings of the data folder's Game.ini (any missing value reads as empty), the server
// and the certificate bundle as described above, and the current language's code.
SendSettings ReadSendSettings(const QString& dataDir, const QString& languageCode);
SendSettings ReadSendSettings(const Settings::Snapshot& settings, const QString& languageCode);

// A proxy "a.b.c.d:port" with every number written without leading zeros
// ("127.000.000.010:08080" gives "127.0.0.10:8080"): the transfer library would read a part
// with a leading zero as octal. Any other text comes back as it is.
QString NormalisedProxy(const QString& proxy);

// The limits for a time-out setting: empty gives the defaults; a whole number T of minutes from
// 1 on gives a connect limit of T minutes. Anything else fails with a description.
Expected<SendLimits> LimitsFor(const QString& timeout);

// The Date and Time values: the two blank-separated pieces of the record's date text, with
// "0:00:00" as the time of a game that ended exactly at midnight.
QString DatePiece(const Player& player);
QString TimePiece(const Player& player);

// The request's URL for the record.
QString ResultUrl(const Player& player, const SendSettings& settings);

// Sends the record and reports the outcome. ResponseTail is set only when a response was read
// (empty, or the text after the first "version:" in it) and keeps the caller's value on every
// other path. A non-2xx status (a redirect included: it is never followed), a body over 64 KiB
// and a time-out are failures; the detail of a refusal carries the server's plain-text reason.
// `cancel`, when given, is watched during the exchange: setting it ends the exchange at once.
SendOutcome SendResult(const Player& player, QString& ResponseTail, const SendSettings& settings,
    const std::atomic<bool>* cancel = nullptr);

// The largest response body taken in.
inline constexpr qsizetype MaxResponseBytes = 64 * 1024;

// The longest server reason shown to the user.
inline constexpr qsizetype MaxReasonLength = 200;

// The one-line reason in a plain-text error body: its first line, trimmed, without control or
// format characters (which could hide or reorder the text), at most MaxReasonLength characters.
QString ServerReason(const QByteArray& body);

// Whether a server's HTTP status refuses the record for good.
bool RefusesForGood(long status);

} // namespace ResultSending
