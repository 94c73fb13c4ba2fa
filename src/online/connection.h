// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QStringList>
#include <array>

#include "online/sendwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// How results are sent: directly, or through a proxy given as an IPv4 address and a port with
// an optional login, and the time-out in minutes. Continue stores the choice in the settings
// file; closing the window any other way keeps what was stored.
class Connection : public QDialog {
    Q_OBJECT
public:
    Connection(OnlineContext context, QWidget* mainWindow);

    void ChooseDirectConnection();
    void ChooseProxy();
    void SaveConnection();

    // A part of an IPv4 address: digits only, 0 to 255.
    static bool IsAddressPart(const QString& text);
    // A port: digits only, 1 to 65535.
    static bool IsPort(const QString& text);

    QRadioButton* StandardOption() const { return oStandard_; }
    QRadioButton* ProxyOption() const { return oProxy_; }
    QLineEdit* ProxyBox(int index) const { return txtProxy_.at(static_cast<size_t>(index)); }
    QLineEdit* LoginBox() const { return txtLogin_; }
    QLineEdit* PasswordBox() const { return txtPasswd_; }
    QComboBox* TimeoutList() const { return cTimeout_; }
    QLabel* Label(int index) const { return labels_.at(static_cast<size_t>(index)); }

private:
    void BuildControls();
    void NameControls();
    void ShowStoredSettings();
    void EnableProxyControls(bool enabled);
    void Store(const QString& proxy, const QString& login, const QString& password);

    OnlineContext context_;
    QStringList texts_;
    QRadioButton* oStandard_ = nullptr;
    QRadioButton* oProxy_ = nullptr;
    std::array<QLineEdit*, 5> txtProxy_{};
    QLabel* lblX_ = nullptr;
    QLineEdit* txtLogin_ = nullptr;
    QLineEdit* txtPasswd_ = nullptr;
    QComboBox* cTimeout_ = nullptr;
    std::array<QLabel*, 6> labels_{};
    QPushButton* btnContinue_ = nullptr;
};
