// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The server program while its database stalls or clients hold their connections: results and
// /healthz are still answered. "Answered" is told by outcome: the stall goes on until every
// answer has come (or the client gave up after its own 20 s), so an answer that waited for the
// stall would not be there.
#include "serverfixtures.h"
#include "serverprocess.h"

#include "server/resultstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A session of the test's own on the server's database.
class Session {
public:
    explicit Session(const QString& address) : conn_(PQconnectdb(address.toUtf8().constData())) {}
    ~Session() { PQfinish(conn_); }
    bool Ok() const { return PQstatus(conn_) == CONNECTION_OK; }
    std::vector<std::string> Exec(const char* sql)
    {
        PGresult* result = PQexec(conn_, sql);
        std::vector<std::string> values;
        for (int r = 0; r < PQntuples(result); ++r)
            values.push_back(PQgetvalue(result, r, 0));
        PQclear(result);
        return values;
    }

private:
    PGconn* conn_;
};

std::future<HttpReply> Later(const std::string& method, const std::string& url)
{
    return std::async(std::launch::async, [=] { return HttpRequest(method, url); });
}

std::string ResultUrl(const ServerProcess& server, int score)
{
    SentResult sent;
    sent.score = QString::number(score);
    return server.Base() + "/RegisterResult.aspx?" + sent.Query();
}

class ServerStall : public testing::Test {
protected:
    void SetUp() override
    {
        database_ = PostgresDatabase::Create();
        if (!database_)
            GTEST_SKIP() << "no PostgreSQL test cluster (run through ctest)";
        server_ = std::make_unique<ServerProcess>(QStringList{QStringLiteral("--database"), database_->Address()});
        ASSERT_FALSE(server_->Base().empty());
        ASSERT_EQ(HttpRequest("POST", ResultUrl(*server_, 1)).status, 200);
    }
    long long Stored() { return OpenPostgresStore(database_->Address())->Count(); }

    std::unique_ptr<PostgresDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(ServerStall, ATableLockHoldsNeitherHealthNorOtherRequestsAndNoResultIsAnsweredStoredUnstored)
{
    Session maintenance(database_->Address());
    ASSERT_TRUE(maintenance.Ok());
    maintenance.Exec("BEGIN");
    maintenance.Exec("LOCK TABLE results IN ACCESS EXCLUSIVE MODE"); // as VACUUM FULL or a migration
    std::future<HttpReply> result = Later("POST", ResultUrl(*server_, 2));
    std::future<HttpReply> list = Later("GET", server_->Base() + "/?period=all&page=2");
    const HttpReply missing = HttpRequest("GET", server_->Base() + "/nothing");
    const HttpReply health = HttpRequest("GET", server_->Base() + "/healthz");
    const HttpReply stored = result.get();
    const HttpReply page = list.get();
    maintenance.Exec("COMMIT");

    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(health.status == 200 || health.status == 503) << health.error;
    // The result waited for the lock no longer than a database call may take, and was not stored.
    EXPECT_EQ(stored.status, 503) << stored.error;
    EXPECT_EQ(page.status, 503) << page.error;
    EXPECT_EQ(HttpRequest("GET", server_->Base() + "/healthz").body, "not ok\n");

    // Sent again once the lock is gone, it is stored, and the server is healthy again.
    EXPECT_EQ(HttpRequest("POST", ResultUrl(*server_, 2)).status, 200);
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(HttpRequest("GET", server_->Base() + "/healthz").body, "ok\n");
}

TEST_F(ServerStall, AFrozenDatabaseConnectionIsLeftForANewOneAndSigtermStillEndsTheServer)
{
    // Every session the server holds stops answering, as a backend that hangs.
    Session observer(database_->Address());
    ASSERT_TRUE(observer.Ok());
    const std::vector<std::string> backends = observer.Exec(
        "SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()");
    ASSERT_FALSE(backends.empty());
    struct Thaw {
        std::vector<std::string> pids;
        ~Thaw()
        {
            for (const std::string& pid : pids)
                kill(std::stoi(pid), SIGCONT);
        }
    } thaw{backends};
    for (const std::string& pid : backends)
        ASSERT_EQ(kill(std::stoi(pid), SIGSTOP), 0);

    std::future<HttpReply> result = Later("POST", ResultUrl(*server_, 3));
    // The monitor asks every second and calls an answer overdue after 0.9 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const HttpReply health = HttpRequest("GET", server_->Base() + "/healthz");
    const HttpReply missing = HttpRequest("GET", server_->Base() + "/nothing");
    EXPECT_EQ(health.status, 503) << health.error;
    EXPECT_EQ(health.body, "not ok\n");
    EXPECT_EQ(missing.status, 404);
    // The frozen session is given up after the time-out; a new one stores the result.
    EXPECT_EQ(result.get().status, 200);
    EXPECT_EQ(Stored(), 2);

    // Still frozen: SIGTERM ends the server within its grace period all the same.
    std::future<HttpReply> lastResult = Later("POST", ResultUrl(*server_, 4));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server_->Process().terminate();
    EXPECT_TRUE(server_->Process().waitForFinished(30000));
    const HttpReply last = lastResult.get();
    if (last.status == 200)
        EXPECT_EQ(Stored(), 3); // answered as stored only when it was
}

// A client that sends a request one byte at a time and never finishes it.
class SlowSender {
public:
    SlowSender(int port, const char* from)
    {
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~SlowSender() { close(socket_); }
    // Sends the next byte; false once the server has closed the connection.
    bool Drip()
    {
        static const std::string request = "GET / HTTP/1.1\r\nHost: x\r\nX-Slow: ";
        const char byte = sent_ < request.size() ? request[sent_] : 'a';
        ++sent_;
        if (send(socket_, &byte, 1, MSG_NOSIGNAL) != 1)
            return false;
        char answer;
        const ssize_t received = recv(socket_, &answer, 1, MSG_DONTWAIT);
        return received > 0 || (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    }
    bool Connected() const { return connected_; }

private:
    int socket_ = -1;
    bool connected_ = false;
    size_t sent_ = 0;
};

TEST(SlowSenders, TakeNoMoreThanTheirAddressesShareAndAreCutWhenTheyTakeTooLong)
{
    QTemporaryDir dir;
    // 64 open files: without raising the soft limit the slow senders alone would use them up.
    ServerProcess server({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--connections-per-address"), QStringLiteral("20"),
                             QStringLiteral("--request-timeout"), QStringLiteral("3")},
        {QStringLiteral("prlimit"), QStringLiteral("--nofile=64:4096")});
    ASSERT_FALSE(server.Base().empty());
    QFile limits(QStringLiteral("/proc/%1/limits").arg(server.Process().processId()));
    ASSERT_TRUE(limits.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(limits.readAll()).contains(QRegularExpression(QStringLiteral("Max open files +4096 +4096"))));

    // Slow senders from 127.0.0.2 to 127.0.0.5, more than their share each.
    std::vector<std::unique_ptr<SlowSender>> senders;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
        for (int i = 0; i < 30; ++i)
            senders.push_back(std::make_unique<SlowSender>(server.Port(), from));
    }
    std::atomic<bool> stop{false};
    std::atomic<int> open{static_cast<int>(senders.size())};
    std::thread drip([&] {
        std::vector<bool> alive(senders.size(), true);
        while (!stop && open > 0) {
            for (size_t i = 0; i < senders.size(); ++i) {
                if (alive[i] && !senders[i]->Drip()) {
                    alive[i] = false;
                    --open;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // Those beyond 20 per address are turned away at once; the rest wait for their cut.
    EXPECT_LE(open, 4 * 20);
    // Everyone else is served meanwhile, from another address and from one of theirs.
    SentResult sent;
    EXPECT_EQ(HttpRequest("POST", server.Base() + "/RegisterResult.aspx?" + sent.Query(), {}, "127.0.0.6").status, 200);
    EXPECT_EQ(HttpRequest("GET", server.Base() + "/healthz", {}, "127.0.0.7").body, "ok\n");
    // Every slow sender is cut after its 3 s, although it never fell silent.
    for (int i = 0; i < 200 && open > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
    drip.join();
    EXPECT_EQ(open, 0);
    EXPECT_EQ(HttpRequest("GET", server.Base() + "/healthz", {}, "127.0.0.2").status, 200);
}

} // namespace
