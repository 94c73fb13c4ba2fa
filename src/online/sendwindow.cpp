// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/sendwindow.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "lang/translations.h"
#include "online/onlinetexts.h"
#include "results/player.h"
#include "storage/settings.h"

using ResultSending::SendOutcome;
using ResultSending::SendSettings;

OnlineContext WithStandardPrompts(OnlineContext context)
{
    if (!context.message) {
        context.message = [](QWidget* parent, const QString& title, const QString& text) {
            QMessageBox::information(parent, title, text, QMessageBox::Ok);
        };
    }
    if (!context.askOkCancel) {
        context.askOkCancel = [](QWidget* parent, const QString& title, const QString& text) {
            return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
                == QMessageBox::Ok;
        };
    }
    return context;
}

SendingWindow::SendingWindow(int lan, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SendingWindow"));
    setWindowTitle(Translations::GameFinishTexts(lan).split(u'|').value(2));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblText_ = new QLabel(OnlineTexts::Sending(lan), this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 0); // runs for as long as the send does
    bar_->setTextVisible(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    btnCancel_ = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &SendingWindow::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblText_);
    layout->addWidget(bar_);
    layout->addWidget(buttons);
    // A fixed-size dialog: no resize grip, nothing to maximise.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    bar_->setMinimumWidth(276);
}

void SendingWindow::reject()
{
    // The window stays until the send has ended; it ends within a moment.
    btnCancel_->setEnabled(false);
    emit CancelRequested();
}

SendOutcome RunWithBusyWindow(QWidget* parent, int lan, int delayMs,
    std::function<SendOutcome(const std::atomic<bool>& cancel)> work)
{
    std::atomic<bool> cancel = false;
    SendOutcome outcome;
    std::unique_ptr<QThread> worker(QThread::create([&] { outcome = work(cancel); }));

    // `done` is set on this thread when the worker's finished signal arrives here.
    bool done = false;
    QEventLoop waiting;
    QObject::connect(worker.get(), &QThread::finished, &waiting, [&] {
        done = true;
        waiting.quit();
    });
    worker->start();

    // A quick send shows no window; until the window is up, clicks and keys wait (and then go
    // to it), so that nothing else can be started meanwhile.
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &waiting, &QEventLoop::quit);
    delay.start(delayMs);
    waiting.exec(QEventLoop::ExcludeUserInputEvents);

    if (!done) {
        SendingWindow window(lan, parent);
        QObject::connect(&window, &SendingWindow::CancelRequested, [&cancel] { cancel = true; });
        window.show();
        while (!done)
            waiting.exec();
    }
    worker->wait();
    return outcome;
}

namespace {

// A negative score goes nowhere; the sending functions show this and stop.
std::optional<SendOutcome> RefuseNegativeScore(QWidget* parent, const OnlineContext& context, const Player& player)
{
    if (player.Score() >= 0)
        return std::nullopt;
    context.message(parent, Translations::GameTitle(context.lan), QStringLiteral("< 0 !!!"));
    return SendOutcome{ResultSending::SendNegativeScore, {}};
}

SendOutcome SendWithSettings(QWidget* parent, const OnlineContext& context, const Player& player,
    QString& ResponseTail, const SendSettings& settings)
{
    const Player record = player; // the worker's own copy
    QString tail = ResponseTail;
    const SendOutcome outcome = RunWithBusyWindow(parent, context.lan, context.busyDelayMs,
        [&](const std::atomic<bool>& cancel) { return ResultSending::SendResult(record, tail, settings, &cancel); });
    ResponseTail = tail;
    return outcome;
}

} // namespace

SendOutcome SendFromWindow(QWidget* parent, const OnlineContext& context, const Player& player, QString& ResponseTail)
{
    if (auto refused = RefuseNegativeScore(parent, context, player))
        return *refused;
    return SendWithSettings(parent, context, player, ResponseTail,
        ResultSending::ReadSendSettings(context.dataDir, Translations::LanguageCode(context.lan)));
}

SendOutcome SendFromWindow(QWidget* parent, const OnlineContext& context, const Player& player, QString& ResponseTail,
    const Settings::Snapshot& stored)
{
    if (auto refused = RefuseNegativeScore(parent, context, player))
        return *refused;
    return SendWithSettings(parent, context, player, ResponseTail,
        ResultSending::ReadSendSettings(stored, Translations::LanguageCode(context.lan)));
}
