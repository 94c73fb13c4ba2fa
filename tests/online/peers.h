// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Real peers for the sending tests, each a process of its own that ends with its object.

// A port nobody listens on at the moment.
int FreePort();

// Waits until something listens on the local port; false when the process that should open it
// has ended first.
bool WaitForListening(int port, const QProcess& process);

// The body of a GET, empty on any failure.
QByteArray HttpGet(const QString& url);

// brickwall-server of this build on a free port with a data folder of its own; its lists show
// every result as soon as it is stored (no page cache).
class ProjectServer {
public:
    explicit ProjectServer(const QStringList& extraArgs = {});
    ~ProjectServer();
    bool Started() const { return started_; }
    QString BaseUrl() const;
    // The list page.
    QString ListPage() const;

private:
    QTemporaryDir data_;
    QProcess process_;
    int port_ = 0;
    bool started_ = false;
};

// tests/online/peer_server.py in one of its modes, on 127.0.0.1.
class PeerServer {
public:
    explicit PeerServer(const QString& mode, const QStringList& extraArgs = {});
    ~PeerServer();
    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    QString BaseUrl(const QString& scheme = QStringLiteral("http")) const;
    // The request lines ("POST /RegisterResult.aspx?...") seen so far.
    QStringList Requests();

private:
    QProcess process_;
    int port_ = 0;
    QString pending_;
    QStringList requests_;
};

// tinyproxy on a free port, asking for the given Basic login.
class Tinyproxy {
public:
    Tinyproxy(const QString& login, const QString& password);
    ~Tinyproxy();
    bool Started() const { return started_; }
    // "127.0.0.1:port", as the settings hold it.
    QString Address() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    bool started_ = false;
};

// A self-signed certificate for 127.0.0.1, made with openssl.
struct TestCertificate {
    QTemporaryDir dir;
    QString certFile;
    QString keyFile;
    bool ok = false;
};
std::unique_ptr<TestCertificate> MakeTestCertificate();
