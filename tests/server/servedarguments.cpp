// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "servedarguments.h"

#include "server/requestarguments.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Shared by both callbacks and the loop in ArgumentsAsServed, which runs until either field is
// set.
struct Exchange {
    std::optional<QueryValues> arguments;
    bool closed = false;
};

// The daemon calls this as the access handler for the request. It records what the server's
// RequestArguments reads from the connection, so the test sees what the server itself would see.
MHD_Result Collect(void* cls, MHD_Connection* connection, const char*, const char*, const char*, const char*, size_t*, void**)
{
    static_cast<Exchange*>(cls)->arguments = RequestArguments(connection);
    return MHD_NO; // nothing to answer: the library closes the connection
}

// Marks the exchange done when the library closes the connection, for example after refusing the
// request, so the loop need not wait out kIdleRounds.
void Notice(void* cls, MHD_Connection*, void**, MHD_ConnectionNotificationCode code)
{
    if (code == MHD_CONNECTION_NOTIFY_CLOSED)
        static_cast<Exchange*>(cls)->closed = true;
}

// Rounds of the daemon without a byte sent before giving up on an answer; it needs one or two.
constexpr int kIdleRounds = 100;

} // namespace

std::optional<QueryValues> ArgumentsAsServed(std::string_view query)
{
    Exchange exchange;
    // No thread and no listening socket: the connection is handed over and run here.
    MHD_Daemon* daemon = MHD_start_daemon(MHD_USE_NO_LISTEN_SOCKET, 0, nullptr, nullptr, &Collect, &exchange,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemoryLimit,
        MHD_OPTION_NOTIFY_CONNECTION, &Notice, &exchange, MHD_OPTION_END);
    int sockets[2];
    // When either the daemon or the socket pair fails, whatever was started is stopped, and the
    // result is none.
    if (!daemon || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        if (daemon)
            MHD_stop_daemon(daemon);
        return std::nullopt;
    }
    const int client = sockets[0];
    // The client end must not block, because the daemon only runs in this same thread between
    // sends. A blocking send into a full buffer would never return.
    fcntl(client, F_SETFL, fcntl(client, F_GETFL) | O_NONBLOCK);
    // The daemon is given a loopback IPv4 peer, as it would get from a listening socket.
    sockaddr_in peer {};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (MHD_add_connection(daemon, sockets[1], reinterpret_cast<sockaddr*>(&peer), sizeof peer) != MHD_YES) {
        close(client);
        MHD_stop_daemon(daemon);
        return std::nullopt;
    }

    const std::string request = "POST /RegisterResult.aspx?" + std::string(query)
        + " HTTP/1.1\r\nHost: results.test\r\nContent-Length: 0\r\n\r\n";
    size_t sent = 0;
    int idleRounds = 0;
    // Each round sends what the socket takes, then runs the daemon once. The count of idle rounds
    // restarts with every byte sent.
    while (!exchange.arguments && !exchange.closed && idleRounds < kIdleRounds) {
        // Once the whole request is sent, n is 0, so every further round counts as idle.
        const ssize_t n = sent < request.size() ? send(client, request.data() + sent, request.size() - sent, MSG_NOSIGNAL) : 0;
        if (n > 0) {
            sent += static_cast<size_t>(n);
            idleRounds = 0;
        } else {
            ++idleRounds;
        }
        MHD_run(daemon);
    }
    // Arguments stay none when the handler never ran.
    close(client);
    MHD_stop_daemon(daemon);
    return exchange.arguments;
}
