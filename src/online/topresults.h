// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <memory>

#include "online/sendwindow.h"
#include "storage/files.h"

class QLabel;
class QPushButton;
class QTimer;
class TopResultsRow;

// The local best twenty of the current language. Rows can be marked and sent to the results
// list, or a marked row's player registered for a new game.
class TopResults : public QDialog {
    Q_OBJECT
public:
    static constexpr int RowCount = 20;

    TopResults(OnlineContext context, QWidget* mainWindow);

    void LoadList();
    void ReloadList();
    void SendMarkedRows();
    void RequestNewGame();

    // The player of the first marked row, set up for the next game (level one higher, at most
    // the highest); none when no row is marked.
    std::shared_ptr<Player> PlayerOfFirstMarkedRow() const;

    TopResultsRow* Item(int row) const { return items_.at(static_cast<size_t>(row)); }
    const Files::ResultList& Results() const { return results_; }
    QPushButton* SendSelectedButton() const { return btnSendSelected_; }
    QPushButton* NewGameButton() const { return btnNewGame_; }
    QPushButton* CloseButton() const { return btnClose_; }
    QPushButton* RefreshButton() const { return btnRefreshResult_; }
    QLabel* Header(int column) const { return headers_.at(static_cast<size_t>(column)); }

signals:
    // New game pressed: the player to register, or none.
    void NewGameRequested(std::shared_ptr<Player> player);

private:
    void BuildControls();
    void ApplyTexts();
    ResultSending::SendOutcome SendMarkedRow(const Player& row, QString& tail, const Settings::Snapshot& settings);
    // "Name Surname, score, date": which row a question or message is about.
    static QString RowDescription(const Player& row);

    OnlineContext context_;
    QStringList texts_;
    Files::ResultList results_;
    std::array<TopResultsRow*, RowCount> items_{};
    std::array<QLabel*, 8> headers_{};
    QPushButton* btnRefreshResult_ = nullptr;
    QPushButton* btnNewGame_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QPushButton* btnSendSelected_ = nullptr;
    QTimer* fileTimer_ = nullptr;
};
