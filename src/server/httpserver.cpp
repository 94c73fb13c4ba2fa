// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/httpserver.h"

#include "server/requestarguments.h"
#include "server/schooltoken.h"

#include <QThread>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <unistd.h>
#include <thread>
#include <vector>

// Per-request state, kept as the library's request context: made by the first Dispatch call for a
// request and deleted in Completed.
struct HttpServer::Request {
    std::string method;
    std::string path;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    // The answer is made elsewhere (the committer, the page queue), which fills the three
    // fields below and then resumes the connection.
    bool pending = false;
    // Set by Reply or by the code that answers later, and read by the access log in Completed.
    int status = 0;
    QByteArray body;
    const char* type = nullptr;
};

namespace {

// Reply tells these types apart by pointer, not by text, so the HTML and CSV headers follow only
// when these constants themselves are passed.
constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kCsv = "text/csv; charset=utf-8";
// One deadline covers both waits in Shutdown together, not each wait separately.
constexpr auto kShutdownGrace = std::chrono::seconds(10);
// List pages waiting for the database beyond this are refused at once instead of piling up.
constexpr size_t kPageQueueCapacity = 64;
constexpr int kPageThreads = 2;
// On reaching this, ServePage clears the whole cache before adding an entry, so the 513th distinct
// key leaves a cache of one.
constexpr size_t kCachedPages = 512;
// Requests and answers only, never what a pupil or a client could make endless.
constexpr size_t kLoggedPathLength = 200;
// TLS 1.2 and newer only.
constexpr const char* kTlsPriorities = "NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2";

std::string ClientSender(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return SenderKey(info ? info->client_addr : nullptr);
}

// The connected address in full, as the trusted proxies are written.
std::string PeerAddress(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    // When the address is missing or getnameinfo fails, host stays empty and an empty string is
    // returned. The address length is chosen from the family: IPv6 or otherwise IPv4.
    char host[NI_MAXHOST] = "";
    if (info && info->client_addr) {
        const socklen_t length = info->client_addr->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
        getnameinfo(info->client_addr, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST);
    }
    return host;
}

ConnectionWatch::Entry* WatchEntry(MHD_Connection* connection)
{
    // The socket context is the Entry that ConnectionChanged stored when the connection started.
    // It is null when that info was unavailable.
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<ConnectionWatch::Entry*>(info->socket_context) : nullptr;
}

// Text for one log line: control characters and bytes outside printable ASCII as \xNN (so a
// path cannot start a line of its own or colour a terminal), cut after `limit` characters.
std::string LogText(const std::string& text, size_t limit = kLoggedPathLength)
{
    std::string out;
    // The limit counts input bytes, not output. Backslash is escaped too, so a literal "\x0a" in a
    // path cannot pass for an escape. Example: "/a\nb" becomes "/a\x0ab", and a 250-byte path
    // keeps its first 200 bytes plus "...".
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > limit)
        out += "...";
    return out;
}

// Whether the address can be listened on, told apart from the library's own failures (a TLS
// key that does not fit its certificate looks the same from outside).
bool CanBind(const sockaddr_storage& address, QString* error)
{
    // The probe socket is bound and closed at once, only to learn the system's reason (address in
    // use, no permission) before the daemon is started.
    const int probe = socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int yes = 1;
    const int no = 0;
    // SO_REUSEADDR and a cleared IPV6_V6ONLY match how the daemon listens: Start asks for dual
    // stack on IPv6, so the probe also takes the IPv4 side of the port.
    setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (address.ss_family == AF_INET6)
        setsockopt(probe, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);
    const socklen_t length = address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    const bool bound = bind(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    if (!bound)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    close(probe);
    return bound;
}

// As many connections as the open-files limit leaves room for, beside the database's files.
unsigned ConnectionLimit()
{
    rlimit files{};
    // A failing getrlimit or no limit gives 10000. Otherwise 64 descriptors are left aside and the
    // result is clamped to 16..10000: 1024 gives 960, 70 gives 16 and 1000000 gives 10000.
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return 10000;
    return static_cast<unsigned>(std::clamp<rlim_t>(files.rlim_cur > 64 ? files.rlim_cur - 64 : 16, 16, 10000));
}

// Every X-Forwarded-For header of the request, joined as one list.
std::string ForwardedFor(MHD_Connection* connection)
{
    std::string joined;
    MHD_get_connection_values(
        connection, MHD_HEADER_KIND,
        [](void* out, MHD_ValueKind, const char* key, const char* value) -> MHD_Result {
            // Header names compare without case. Values are joined with a comma in the order the
            // library reports them: "a" and "b, c" give "a,b, c". Returning MHD_YES keeps the
            // iteration going.
            if (value && strcasecmp(key, "X-Forwarded-For") == 0) {
                auto& list = *static_cast<std::string*>(out);
                list += list.empty() ? "" : ",";
                list += value;
            }
            return MHD_YES;
        },
        &joined);
    return joined;
}

// The key a result is counted under: the connected sender, or, behind a trusted reverse
// proxy, the client that the proxies name.
std::string RateKey(MHD_Connection* connection, const TrustedProxies& trusted)
{
    // With no trusted proxies, X-Forwarded-For is ignored and only the connected address counts.
    if (trusted.Empty())
        return ClientSender(connection);
    return SenderKey(trusted.ClientOf(PeerAddress(connection), ForwardedFor(connection)));
}

// "host:port" or "[v6 address]:port".
bool ResolveListen(const QString& listen, sockaddr_storage* address, QString* error)
{
    // The last colon splits, so the colons of an IPv6 address stay in the host: "[::]:8080" gives
    // host "::" and port 8080. Without any colon, colon is -1 and the error below is returned.
    const qsizetype colon = listen.lastIndexOf(u':');
    QString host = listen.left(colon);
    const QString port = listen.mid(colon + 1);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    bool portOk = false;
    const int portNumber = port.toInt(&portOk);
    if (colon < 0 || !portOk || portNumber < 0 || portNumber > 65535) {
        *error = QStringLiteral("--listen takes host:port, not %1").arg(listen);
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const QByteArray hostBytes = host.toUtf8();
    const QByteArray portBytes = port.toUtf8();
    // An empty host, as in ":8080", passes null, and with AI_PASSIVE that resolves to the wildcard
    // address. Only the first address found is used.
    const int rc = getaddrinfo(host.isEmpty() ? nullptr : hostBytes.constData(), portBytes.constData(), &hints, &found);
    if (rc != 0 || !found) {
        *error = QStringLiteral("cannot resolve %1: %2").arg(host, QString::fromUtf8(gai_strerror(rc)));
        return false;
    }
    // sockaddr_storage is large enough for any family, so copying ai_addrlen bytes fits.
    std::memcpy(address, found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);
    return true;
}

} // namespace

// Each batch outcome from the committer goes to health_, so /healthz reports not ok after a failed
// batch until a later batch is stored.
HttpServer::HttpServer(ResultStore& store, ServerConfig config, Now now, TeacherStore* teachers)
    : store_(store), teachers_(teachers), teacherPages_(teachers ? std::make_unique<TeacherPages>(*teachers) : nullptr),
      config_(std::move(config)), now_(std::move(now)), limiter_(config_.rateLimit), health_(store_),
      watch_(std::chrono::seconds(config_.requestSeconds)), pages_(kPageThreads, kPageQueueCapacity),
      committer_(std::make_unique<GroupCommitter>(store_, 1000, [this](bool stored) { health_.BatchStored(stored); }))
{
}

HttpServer::~HttpServer()
{
    Shutdown();
}

bool HttpServer::Start(QString* error)
{
    sockaddr_storage address{};
    if (!ResolveListen(config_.listen, &address, error))
        return false;
    // Suspend and resume are needed by ReceiveResult and ServePage, which answer from other
    // threads. The ITC flag gives the daemon its inter-thread channel for resuming and quiescing.
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ITC;
    if (address.ss_family == AF_INET6)
        flags |= MHD_USE_DUAL_STACK; // [::] takes IPv4 clients too
    const bool tls = !config_.tlsCertificate.isEmpty() && !config_.tlsKey.isEmpty();
    if (tls) {
        if (MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES) {
            *error = QStringLiteral("this libmicrohttpd has no TLS support");
            return false;
        }
        flags |= MHD_USE_TLS;
    }
    // A thread count of zero or less uses the machine's ideal count, but at least 2.
    const unsigned threads = config_.threads > 0 ? config_.threads : std::max(2, QThread::idealThreadCount());
    QString bindError;
    if (!CanBind(address, &bindError)) {
        *error = QStringLiteral("cannot listen on %1: %2").arg(config_.listen, bindError);
        return false;
    }
    // The 30 s timeout bounds only the silence between bytes; watch_ bounds the whole request. The
    // two notify callbacks hook request completion and the connection watch.
    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_SOCK_ADDR, 0, &address},
        {MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(threads), nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, static_cast<intptr_t>(ConnectionLimit()), nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, 30, nullptr},
        // A request is a line of at most a few kilobytes; the pool is cleared for each one.
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemoryLimit, nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&HttpServer::Completed), this},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&HttpServer::ConnectionChanged), this},
    };
    // A per-address connection limit is set only when it is positive.
    if (config_.connectionsPerAddress > 0)
        options.push_back({MHD_OPTION_PER_IP_CONNECTION_LIMIT, config_.connectionsPerAddress, nullptr});
    if (tls) {
        // These pointers point into config_, whose certificate and key must not change while the
        // daemon runs.
        options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(config_.tlsCertificate.constData())});
        options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(config_.tlsKey.constData())});
        options.push_back({MHD_OPTION_HTTPS_PRIORITIES, 0, const_cast<char*>(kTlsPriorities)});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});
    daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, &HttpServer::Dispatch, this,
        MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    // CanBind has already succeeded, so with TLS the failure is put down to the certificate and
    // key.
    if (!daemon_) {
        *error = tls ? QStringLiteral("cannot start HTTPS: the TLS certificate and key do not fit each other or are not PEM")
                     : QStringLiteral("cannot listen on %1").arg(config_.listen);
        return false;
    }
    return true;
}

int HttpServer::Port() const
{
    // Returns 0 before Start succeeds. With port 0 in --listen, this reads the port actually
    // bound.
    const MHD_DaemonInfo* info = daemon_ ? MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT) : nullptr;
    return info ? info->port : 0;
}

void HttpServer::Shutdown()
{
    // Nothing to do before Start or after an earlier Shutdown. This lets the destructor follow an
    // explicit Shutdown safely.
    if (!daemon_)
        return;
    // From here on, Reply adds "Connection: close".
    closing_ = true;
    // The listening socket is ours once quiesced; closing it turns away the connections still
    // waiting in its backlog at once, instead of leaving them to time out.
    const MHD_socket listening = MHD_quiesce_daemon(daemon_);
    if (listening != MHD_INVALID_SOCKET)
        close(listening);
    // Requests in flight finish; their results are stored before they are answered.
    const auto deadline = std::chrono::steady_clock::now() + kShutdownGrace;
    while (inFlight_ > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Each of these ends within the store's time-out, whatever the database does.
    committer_->Stop();
    pages_.Stop();
    health_.Stop();
    while (inFlight_ > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The daemon stops before watch_, so the close notifications it sends while stopping still
    // find the watch running.
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
    watch_.Stop();
}

MHD_Result HttpServer::Dispatch(void* self, MHD_Connection* connection, const char* url, const char* method,
    const char*, const char*, size_t* uploadSize, void** context)
{
    // The library calls this several times for one request. The first call only creates the
    // Request and counts it in flight. Calls carrying upload data discard that data. The last call
    // routes the request.
    auto* server = static_cast<HttpServer*>(self);
    auto* request = static_cast<Request*>(*context);
    if (!request) {
        request = new Request;
        request->method = method;
        request->path = url;
        *context = request;
        ++server->inFlight_;
        return MHD_YES;
    }
    // Setting the size to 0 tells the library the data was consumed.
    if (*uploadSize != 0) {
        *uploadSize = 0; // a body is never needed: everything travels in the query
        return MHD_YES;
    }
    // After a suspended connection is resumed, the library calls in again. pending makes this call
    // send the answer that the other thread stored.
    if (request->pending)
        return server->Reply(connection, *request, request->status, request->body, request->type);
    // The request is whole, so the watch stops timing it while the answer is made.
    if (ConnectionWatch::Entry* entry = WatchEntry(connection))
        ConnectionWatch::Received(entry);
    return server->Route(connection, *request);
}

void HttpServer::ConnectionChanged(void* self, MHD_Connection* connection, void** socketContext, MHD_ConnectionNotificationCode code)
{
    auto* server = static_cast<HttpServer*>(self);
    // Each new connection gets an Entry for its descriptor, and a closing one has its Entry
    // removed and deleted. When the descriptor is unknown, the connection goes unwatched.
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        *socketContext = info ? server->watch_.Opened(info->connect_fd) : nullptr;
    } else if (*socketContext) {
        server->watch_.Closed(static_cast<ConnectionWatch::Entry*>(*socketContext));
        *socketContext = nullptr;
    }
}

void HttpServer::Completed(void* self, MHD_Connection* connection, void** context, MHD_RequestTerminationCode)
{
    auto* server = static_cast<HttpServer*>(self);
    // Restarts the watch clock, so a kept-alive connection gets the full limit again for its next
    // request.
    if (ConnectionWatch::Entry* entry = WatchEntry(connection))
        ConnectionWatch::Answered(entry);
    auto* request = static_cast<Request*>(*context);
    if (!request)
        return;
    if (server->config_.accessLog) {
        // Microseconds divided by 1000 print as milliseconds with one decimal: 1234 µs gives
        // "1.2ms".
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - request->start).count();
        // Method, path and status only: the query carries children's names, a school's path its token.
        std::fprintf(stderr, "%s %s %d %.1fms\n", LogText(request->method, 16).c_str(), LogText(LoggedPath(request->path)).c_str(),
            request->status, micros / 1000.0);
    }
    delete request;
    *context = nullptr;
    // Shutdown waits for this count to reach zero.
    --server->inFlight_;
}

MHD_Result HttpServer::Route(MHD_Connection* connection, Request& request)
{
    const std::string& path = request.path;
    // HEAD counts as a read. The method compares as text because request.method is a std::string.
    const bool read = request.method == MHD_HTTP_METHOD_GET || request.method == MHD_HTTP_METHOD_HEAD;
    // The submit path is checked first, so GET /RegisterResult.aspx gets 405. Unknown paths get
    // 404 before any method check, so POST /nope is 404.
    if (path == "/RegisterResult.aspx") {
        if (request.method != MHD_HTTP_METHOD_POST)
            return Reply(connection, request, MHD_HTTP_METHOD_NOT_ALLOWED, "use POST\n", kText);
        return ReceiveResult(connection, request);
    }
    // School paths exist only when a teacher store was given.
    const bool school = teacherPages_ && path.starts_with(kSchoolPathPrefix);
    const bool known = path == "/" || path == "/results.csv" || path == "/healthz" || path.starts_with("/match/") || school;
    if (!known)
        return Reply(connection, request, MHD_HTTP_NOT_FOUND, "not found\n", kText);
    if (!read)
        return Reply(connection, request, MHD_HTTP_METHOD_NOT_ALLOWED, "use GET\n", kText);
    if (path == "/healthz") {
        const bool healthy = health_.Healthy();
        return Reply(connection, request, healthy ? MHD_HTTP_OK : MHD_HTTP_SERVICE_UNAVAILABLE, healthy ? "ok\n" : "not ok\n", kText);
    }
    if (school)
        return ShowSchool(connection, request);
    // The match id is everything after "/match/", which is 7 characters long.
    if (path.starts_with("/match/"))
        return ShowMatch(connection, request, QString::fromUtf8(path.substr(7)));
    return ShowList(connection, request, path == "/results.csv");
}

MHD_Result HttpServer::ReceiveResult(MHD_Connection* connection, Request& request)
{
    // The rate check comes before the arguments are parsed, so a refused sender costs no parsing.
    if (!limiter_.Allow(RateKey(connection, config_.trustedProxies)))
        return Reply(connection, request, MHD_HTTP_TOO_MANY_REQUESTS, "too many results from this address; try again in a minute\n", kText);
    const SubmissionCheck check = CheckSubmission(RequestArguments(connection), config_.oldestAccepted, now_());
    switch (check.outcome) {
    case SubmissionCheck::Outcome::Rejected:
        return Reply(connection, request, MHD_HTTP_BAD_REQUEST, check.reason.toUtf8() + '\n', kText);
    case SubmissionCheck::Outcome::TooOld:
        // A client older than oldestAccepted is answered 200 with the newest version text, and its
        // result is not stored.
        return Reply(connection, request, MHD_HTTP_OK, "version:" + config_.newestVersion.Text().toUtf8(), kText);
    case SubmissionCheck::Outcome::Accepted:
        break;
    }
    // Answered once the committer has stored it: the connection sleeps until then.
    request.pending = true;
    request.type = kText;
    MHD_suspend_connection(connection);
    committer_->Submit(check.submission, [connection, &request](bool stored) {
        request.status = stored ? MHD_HTTP_OK : MHD_HTTP_SERVICE_UNAVAILABLE;
        request.body = stored ? QByteArray() : QByteArray("the result cannot be stored now; try again later\n");
        MHD_resume_connection(connection);
    });
    return MHD_YES;
}

MHD_Result HttpServer::ServePage(MHD_Connection* connection, Request& request, const std::string& key,
    std::function<QByteArray()> make, const char* type)
{
    const auto now = std::chrono::steady_clock::now();
    // An empty key skips the cache for both reading and writing. An expired entry stays until it
    // is overwritten or the cache is cleared. With listCacheSeconds 0, an entry expires as it is
    // made and never serves.
    if (!key.empty()) {
        std::lock_guard lock(cacheMutex_);
        const auto cached = cache_.find(key);
        if (cached != cache_.end() && cached->second.expires > now)
            return Reply(connection, request, MHD_HTTP_OK, cached->second.body, type);
    }
    request.pending = true;
    // The suspend comes first, so the job's resume always follows it.
    MHD_suspend_connection(connection);
    const bool queued = pages_.Post([this, connection, &request, key, make = std::move(make), type](bool run) {
        // The answer defaults to 503 "database unavailable", which stays when the queue will not
        // run the job (run is false) or make throws a StoreError.
        request.status = MHD_HTTP_SERVICE_UNAVAILABLE;
        request.body = "database unavailable\n";
        request.type = kText;
        if (run) {
            try {
                request.body = make();
                request.status = MHD_HTTP_OK;
                request.type = type;
                if (!key.empty()) {
                    std::lock_guard lock(cacheMutex_);
                    if (cache_.size() >= kCachedPages)
                        cache_.clear();
                    cache_[key] = {std::chrono::steady_clock::now() + std::chrono::seconds(config_.listCacheSeconds), request.body};
                }
            } catch (const StoreError& e) {
                std::fprintf(stderr, "reading the list failed: %s\n", e.what());
            }
        }
        MHD_resume_connection(connection);
    });
    // A full page queue refuses the job, and the connection is resumed here at once with a 503.
    if (!queued) {
        request.status = MHD_HTTP_SERVICE_UNAVAILABLE;
        request.body = "too many list pages waiting; try again in a moment\n";
        request.type = kText;
        MHD_resume_connection(connection);
    }
    return MHD_YES;
}

MHD_Result HttpServer::ShowList(MHD_Connection* connection, Request& request, bool csv)
{
    const char* accept = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_ACCEPT_LANGUAGE);
    const ListRequest list = ListRequest::FromQuery(RequestArguments(connection), accept ? accept : "");
    const QDate today = now_().date();
    // The "csv " and "list " prefixes keep the two forms of the same query in separate cache
    // entries.
    const std::string key = (csv ? "csv " : "list ") + list.Key().toStdString();
    // today is taken when the request arrives, so a page made later by the queue still filters by
    // the day it was asked.
    return ServePage(connection, request, key, [this, list, today, csv] {
        const ListSlice slice = ReadSlice(store_, list.Filter(today));
        return csv ? ListCsv(list, slice, config_.style) : ListPage(list, slice, config_.style, today);
    }, csv ? kCsv : kHtml);
}

MHD_Result HttpServer::ShowMatch(MHD_Connection* connection, Request& request, const QString& matchId)
{
    const char* accept = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_ACCEPT_LANGUAGE);
    ListRequest list = ListRequest::FromQuery(RequestArguments(connection), accept ? accept : "");
    // The query's period, languages and school are overridden: a match page covers all time and
    // all languages for any school.
    list.matchId = matchId;
    list.allLanguages = true;
    list.period = ListRequest::Period::AllTime;
    list.school.clear();
    const QDateTime now = now_();
    const QDate today = now.date();
    // A competition's page is shown live on a projector: never from the cache, so that it holds
    // every result stored before it was asked for.
    return ServePage(connection, request, std::string(), [this, list, today, now] {
        // -1 stands for the count when there is no teacher store.
        const long long results = teachers_ ? teachers_->MatchResultCount(list.matchId) : -1;
        return MatchPage(list, ReadSlice(store_, list.Filter(today)), config_.style, today, results, now.time());
    }, kHtml);
}

MHD_Result HttpServer::ShowSchool(MHD_Connection* connection, Request& request)
{
    const char* accept = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_ACCEPT_LANGUAGE);
    const QueryValues query = RequestArguments(connection);
    const int lan = ListRequest::FromQuery(query, accept ? accept : "").lan;
    // School pages are answered on the library's own thread, not through the page queue or cache.
    // A StoreError becomes 503.
    try {
        const TeacherReply reply = teacherPages_->Answer(request.path, query, lan, now_().date());
        switch (reply.kind) {
        case TeacherReply::Kind::Html:
            return Reply(connection, request, MHD_HTTP_OK, reply.body, kHtml);
        case TeacherReply::Kind::Csv:
            return Reply(connection, request, MHD_HTTP_OK, reply.body, kCsv);
        case TeacherReply::Kind::NotFound:
            break;
        }
        return Reply(connection, request, MHD_HTTP_NOT_FOUND, "not found\n", kText);
    } catch (const StoreError& e) {
        std::fprintf(stderr, "reading a school's page failed: %s\n", e.what());
        return Reply(connection, request, MHD_HTTP_SERVICE_UNAVAILABLE, "database unavailable\n", kText);
    }
}

MHD_Result HttpServer::Reply(MHD_Connection* connection, Request& request, int status, const QByteArray& body, const char* type)
{
    request.status = status;
    // MUST_COPY lets the body be a temporary. The response is destroyed right after queueing,
    // because the library holds its own reference.
    MHD_Response* response = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.constData()), MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    if (type == kHtml) {
        MHD_add_response_header(response, "Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
        MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-cache");
    }
    if (type == kCsv)
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_DISPOSITION, "attachment; filename=\"results.csv\"");
    // The Allow header follows the path: POST for the submit path, GET and HEAD for the rest.
    if (status == MHD_HTTP_METHOD_NOT_ALLOWED)
        MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, request.path == "/RegisterResult.aspx" ? "POST" : "GET, HEAD");
    if (status == MHD_HTTP_TOO_MANY_REQUESTS)
        MHD_add_response_header(response, MHD_HTTP_HEADER_RETRY_AFTER, "60");
    if (closing_)
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return queued;
}
