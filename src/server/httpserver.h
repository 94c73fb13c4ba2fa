// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/connectionwatch.h"
#include "server/groupcommit.h"
#include "server/healthmonitor.h"
#include "server/listpage.h"
#include "server/ratelimiter.h"
#include "server/resultstore.h"
#include "server/submission.h"
#include "server/trustedproxies.h"
#include "server/workqueue.h"
#include "server/teacherpages.h"

#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <microhttpd.h>
#include <unordered_map>

struct ServerConfig {
    QString listen = QStringLiteral("127.0.0.1:8080"); // host:port, [v6]:port; port 0 picks a free one
    ProgramVersion newestVersion;                       // what an old game is told to get
    ProgramVersion oldestAccepted;                      // older games are told to update
    int rateLimit = 600;                                // results per address and minute; 0: no limit
    TrustedProxies trustedProxies;                      // whose X-Forwarded-For the rate limit believes
    ListStyle style;
    QByteArray tlsCertificate; // PEM; both set: HTTPS
    QByteArray tlsKey;
    int threads = 0; // 0: one per processor, at least two
    bool accessLog = true;
    int connectionsPerAddress = 128; // open connections one address may hold; 0: no cap
    int requestSeconds = 15;         // to receive one whole request, from its first byte or the last answer
    int listCacheSeconds = 5;        // a list page is made again after this long at the latest
};

// The results server over HTTP: receives results, serves the lists. Results are stored through
// a group committer; a result is answered only once its transaction has committed. The threads
// that receive requests never wait for the database: results go to the committer, list pages to
// a small queue of their own, and /healthz reads what a monitor last found.
class HttpServer {
public:
    using Now = std::function<QDateTime()>;

    // With a teacher store, the schools' private pages are served too.
    HttpServer(ResultStore& store, ServerConfig config, Now now = &QDateTime::currentDateTime, TeacherStore* teachers = nullptr);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Starts listening; false with *error set when it cannot.
    bool Start(QString* error);
    // The port listened on (the one picked when the address asked for 0).
    int Port() const;
    // Takes no new connections, lets the requests in flight finish and store, then stops.
    void Shutdown();

    struct Request;

private:
    static MHD_Result Dispatch(void* self, MHD_Connection* connection, const char* url, const char* method,
        const char* version, const char* upload, size_t* uploadSize, void** context);
    static void Completed(void* self, MHD_Connection* connection, void** context, MHD_RequestTerminationCode why);
    static void ConnectionChanged(void* self, MHD_Connection* connection, void** socketContext, MHD_ConnectionNotificationCode code);

    MHD_Result Route(MHD_Connection* connection, Request& request);
    MHD_Result ReceiveResult(MHD_Connection* connection, Request& request);
    MHD_Result ShowList(MHD_Connection* connection, Request& request, bool csv);
    MHD_Result ShowMatch(MHD_Connection* connection, Request& request, const QString& matchId);
    // Answers from the cache, or makes the page on the page queue and answers when it is made;
    // an empty key is never cached.
    MHD_Result ServePage(MHD_Connection* connection, Request& request, const std::string& key, std::function<QByteArray()> make, const char* type);
    MHD_Result ShowSchool(MHD_Connection* connection, Request& request);
    MHD_Result Reply(MHD_Connection* connection, Request& request, int status, const QByteArray& body, const char* type);

    struct CachedPage {
        std::chrono::steady_clock::time_point expires;
        QByteArray body;
    };

    ResultStore& store_;
    TeacherStore* teachers_;
    std::unique_ptr<TeacherPages> teacherPages_;
    const ServerConfig config_;
    const Now now_;
    RateLimiter limiter_;
    HealthMonitor health_;
    ConnectionWatch watch_;
    WorkQueue pages_;
    std::mutex cacheMutex_;
    std::unordered_map<std::string, CachedPage> cache_;
    std::unique_ptr<GroupCommitter> committer_;
    MHD_Daemon* daemon_ = nullptr;
    std::atomic<int> inFlight_{0};
    std::atomic<bool> closing_{false};
};
