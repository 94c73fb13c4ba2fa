// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "peers.h"

#include <QFile>
#include <QThread>
#include <curl/curl.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Asks the kernel for a loopback port by binding with port zero and reading back the number it
// chose; the socket is closed before returning, so the caller gets a port that was free a moment
// ago. Returns 0 when bind or getsockname fails.
int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

namespace {

// libcurl write callback. Returning size * count tells curl every byte was taken; any other count
// would end the transfer with a write error.
size_t Collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// A connect to loopback succeeds only when something accepts on that port; the probe socket is
// closed right away.
bool Listening(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// Kills without a graceful request, then waits up to 5 seconds so the process has ended before its
// QProcess goes away.
void Stop(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

// Polls every 50 ms with no time limit of its own; it gives up only when the process leaves the
// Running state.
bool WaitForListening(int port, const QProcess& process)
{
    while (process.state() == QProcess::Running) {
        if (Listening(port))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Returns the whole body only on CURLE_OK; on failure any partly received bytes are dropped.
QByteArray HttpGet(const QString& url)
{
    QByteArray body;
    CURL* curl = curl_easy_init();
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    // An empty proxy string makes libcurl connect directly, even when proxy environment variables
    // are set.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    const bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    return ok ? body : QByteArray();
}

#ifdef BRICKWALL_SERVER_BIN
ProjectServer::ProjectServer(const QStringList& extraArgs)
{
    port_ = FreePort();
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(BRICKWALL_SERVER_BIN),
        QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port_), QStringLiteral("--data-dir"),
            data_.path(), QStringLiteral("--full-names"), QStringLiteral("--list-cache"), QStringLiteral("0")}
            + extraArgs);
    // Both steps must pass: the process must start (waiting without a timeout), then its port must
    // accept connections.
    started_ = process_.waitForStarted(-1) && WaitForListening(port_, process_);
}
#else
ProjectServer::ProjectServer(const QStringList&)
{
}
#endif

ProjectServer::~ProjectServer()
{
    // Asks for a clean shutdown first and falls back to Stop only after 5 seconds without exit.
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            Stop(process_);
    }
}

QString ProjectServer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

QString ProjectServer::ListPage() const
{
    return QString::fromUtf8(HttpGet(BaseUrl() + QStringLiteral("/")));
}

PeerServer::PeerServer(const QString& mode, const QStringList& extraArgs)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("python3"), QStringList{QStringLiteral(PEER_SERVER_SCRIPT), mode} + extraArgs);
    if (!process_.waitForStarted(-1))
        return;
    // The script prints its port once it listens.
    while (!process_.canReadLine() && process_.state() == QProcess::Running)
        process_.waitForReadyRead(200);
    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
    if (line.startsWith(QLatin1String("PORT ")))
        port_ = line.mid(5).toInt();
}

PeerServer::~PeerServer()
{
    Stop(process_);
}

QString PeerServer::BaseUrl(const QString& scheme) const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(port_);
}

QStringList PeerServer::Requests()
{
    // Output arrives in arbitrary chunks, so a trailing partial line waits in pending_ for the
    // next call. For example, "A\nB" adds "A" to requests_ and keeps "B". requests_ keeps every
    // line ever seen.
    process_.waitForReadyRead(50);
    pending_ += QString::fromUtf8(process_.readAll());
    qsizetype end;
    while ((end = pending_.indexOf(u'\n')) >= 0) {
        requests_ << pending_.left(end);
        pending_.remove(0, end + 1);
    }
    return requests_;
}

Tinyproxy::Tinyproxy(const QString& login, const QString& password)
{
    port_ = FreePort();
    const QString config = dir_.filePath(QStringLiteral("tinyproxy.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Only loopback clients are allowed, and each must send the given Basic login.
    file.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\nAllow 127.0.0.1\n"
                              "LogLevel Critical\nBasicAuth %2 %3\n")
                   .arg(port_)
                   .arg(login, password)
                   .toUtf8());
    file.close();
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -d keeps tinyproxy in the foreground so QProcess can watch and stop it.
    process_.start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), config});
    if (!process_.waitForStarted(-1))
        return;
    started_ = WaitForListening(port_, process_);
}

Tinyproxy::~Tinyproxy()
{
    Stop(process_);
}

QString Tinyproxy::Address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

std::unique_ptr<TestCertificate> MakeTestCertificate()
{
    auto certificate = std::make_unique<TestCertificate>();
    certificate->certFile = certificate->dir.filePath(QStringLiteral("cert.pem"));
    certificate->keyFile = certificate->dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
         QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
         QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
         QStringLiteral("-keyout"), certificate->keyFile, QStringLiteral("-out"), certificate->certFile});
    // The object is returned even on failure; callers must check ok, which is set only when
    // openssl exits with code 0 within 30 seconds.
    certificate->ok = openssl.waitForFinished(30000) && openssl.exitCode() == 0;
    return certificate;
}
