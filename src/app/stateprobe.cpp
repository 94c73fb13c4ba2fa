// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/stateprobe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>

#include "app/mainform.h"

namespace {

// The state is rebuilt every 10 ms, but the file is written only when the JSON text differs from
// the last one written.
constexpr int kPollMs = 10;

QJsonObject FocusState()
{
    QJsonObject focus;
    const QWidget* widget = QApplication::focusWidget();
    // With no focused widget the focus entry is an empty object.
    if (!widget)
        return focus;
    focus[QStringLiteral("class")] = QString::fromLatin1(widget->metaObject()->className());
    focus[QStringLiteral("name")] = widget->objectName();
    focus[QStringLiteral("window")] = QString::fromLatin1(widget->window()->metaObject()->className());
    // Only line edits and combo boxes report a text; other widgets give only their class, name and
    // window.
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        focus[QStringLiteral("text")] = edit->text();
    else if (const auto* list = qobject_cast<const QComboBox*>(widget))
        focus[QStringLiteral("text")] = list->currentText();
    return focus;
}

QJsonArray ScreenCentre(const QWidget* widget)
{
    // Logical coordinates are scaled to device pixels: a centre at (100, 50) with a ratio of 1.5
    // becomes (150, 75).
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    const qreal ratio = widget->devicePixelRatioF();
    return {qRound(centre.x() * ratio), qRound(centre.y() * ratio)};
}

// The centre of every visible button of ours that a pupil may click, in screen pixels.
QJsonObject ButtonCentres()
{
    QJsonObject buttons;
    for (QWidget* widget : QApplication::allWidgets()) {
        const QString name = widget->objectName();
        // Only the widgets named "pbStart" and "btnNewGame" are reported, and only while visible,
        // so a hidden button's key is absent.
        if ((name == QLatin1String("pbStart") || name == QLatin1String("btnNewGame")) && widget->isVisible())
            buttons[name] = ScreenCentre(widget);
    }
    return buttons;
}

// The visible windows by class: their centres, and their client areas as x, y, width, height.
void AddWindows(QJsonObject& state)
{
    QJsonObject centres;
    QJsonObject rects;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        // Windows are keyed by class name, so of two visible windows of one class only the later
        // one listed is kept.
        const QString name = QString::fromLatin1(widget->metaObject()->className());
        centres[name] = ScreenCentre(widget);
        const qreal ratio = widget->devicePixelRatioF();
        // Each rectangle is the window's geometry, scaled to device pixels in the same way as the
        // centres.
        const QRect area = widget->geometry();
        rects[name] = QJsonArray{qRound(area.x() * ratio), qRound(area.y() * ratio), qRound(area.width() * ratio),
                                 qRound(area.height() * ratio)};
    }
    state[QStringLiteral("windows")] = centres;
    state[QStringLiteral("windowRects")] = rects;
}

QJsonObject PlayerState(const Player& player)
{
    return {
        {QStringLiteral("name"), player.Name()},
        {QStringLiteral("surname"), player.Surname()},
        {QStringLiteral("school"), player.School()},
        {QStringLiteral("bornYear"), player.BornYear()},
        {QStringLiteral("difficulty"), player.Difficulty()},
        {QStringLiteral("score"), player.Score()},
        {QStringLiteral("language"), player.Language()},
    };
}

} // namespace

StateProbe::StateProbe(const QString& path, QObject* parent)
    : QObject(parent)
    , path_(path)
    , timer_(new QTimer(this))
{
    timer_->setInterval(kPollMs);
    connect(timer_, &QTimer::timeout, this, &StateProbe::WriteIfChanged);
    timer_->start();
}

QByteArray StateProbe::Snapshot()
{
    QJsonObject state;
    if (const QWidget* active = QApplication::activeWindow())
        state[QStringLiteral("activeWindow")] = QString::fromLatin1(active->metaObject()->className());
    AddWindows(state);
    state[QStringLiteral("focus")] = FocusState();
    // window_ is a QPointer, so after the main window is destroyed the game section is left out.
    if (window_) {
        GameEngine& engine = window_->Engine();
        // A game counts as ended when one snapshot saw it active and the next does not. A game
        // that starts and ends between two snapshots is not counted. Snapshot calls made by tests
        // count too.
        if (wasActive_ && !engine.GameActive())
            ++gamesEnded_;
        wasActive_ = engine.GameActive();

        QJsonObject game;
        game[QStringLiteral("active")] = engine.GameActive();
        game[QStringLiteral("timerMain")] = engine.TimerMainOn();
        game[QStringLiteral("timerStart")] = engine.TimerStartOn();
        game[QStringLiteral("gameTime")] = engine.GameTime();
        game[QStringLiteral("line")] = engine.CurrentLine();
        game[QStringLiteral("direction")] = static_cast<int>(engine.CurrentDirection());
        game[QStringLiteral("position")] = engine.Position();
        QJsonArray cells;
        // A negative current line means there is none, and the cell list stays empty.
        if (engine.CurrentLine() >= 0) {
            const Line& line = engine.Lines(engine.CurrentLine());
            for (int i = 0; i < Line::FieldCount; ++i)
                cells.append(line.FieldChar(i));
        }
        game[QStringLiteral("cells")] = cells;
        game[QStringLiteral("score")] = engine.CurrentScore();
        game[QStringLiteral("won")] = engine.GameStatusIndicator();
        game[QStringLiteral("gamesEnded")] = gamesEnded_;
        // The player entry appears only when the engine returns player information.
        if (const auto player = engine.GetPlayerInfo())
            game[QStringLiteral("player")] = PlayerState(*player);
        state[QStringLiteral("game")] = game;
    }
    state[QStringLiteral("buttons")] = ButtonCentres();
    // Compact output keeps the state on one line and makes the byte comparison in WriteIfChanged
    // exact.
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

void StateProbe::WriteIfChanged()
{
    const QByteArray state = Snapshot();
    if (state == last_)
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a reader
    // sees either the old state or the new one.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(state);
    file.write("\n");
    // last_ changes only after a successful commit, so a failed write is tried again at the next
    // tick.
    if (file.commit())
        last_ = state;
}
