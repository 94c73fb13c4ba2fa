// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <string>

// A brickwall-server process on a free port, killed at the end unless it ended before.
// `launcher` runs it through another program (as prlimit) that then runs the server itself.
class ServerProcess {
public:
    explicit ServerProcess(QStringList arguments, QStringList launcher = {})
    {
        QStringList command = launcher;
        command << QStringLiteral(BRICKWALL_SERVER_BINARY) << QStringLiteral("--listen") << QStringLiteral("127.0.0.1:0")
                << QStringLiteral("--rate-limit") << QStringLiteral("0");
        command += arguments;
        process_.start(command.takeFirst(), command);
        static const QRegularExpression listening(QStringLiteral("listening on port (\\d+)"));
        QByteArray out;
        while (process_.waitForReadyRead(10000)) {
            out += process_.readAllStandardOutput();
            const QRegularExpressionMatch m = listening.match(QString::fromUtf8(out));
            if (m.hasMatch()) {
                port_ = m.captured(1).toInt();
                base_ = "http://127.0.0.1:" + m.captured(1).toStdString();
                return;
            }
        }
    }
    ~ServerProcess()
    {
        process_.kill();
        process_.waitForFinished();
    }
    const std::string& Base() const { return base_; }
    int Port() const { return port_; }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
    std::string base_;
    int port_ = 0;
};
