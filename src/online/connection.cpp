// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/connection.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "field/bitmaps.h"
#include "field/highcontrast.h"
#include "lang/accessibletexts.h"
#include "lang/translations.h"
#include "online/sendresult.h"
#include "storage/settings.h"

namespace {

const QColor kLabelGround(80, 177, 54);
const QColor kOptionGround(82, 148, 56);

// The option buttons show no text: in high contrast their marks keep the palette's black on
// white instead of taking the text colour.
QString OptionStyle()
{
    return HighContrast::On() ? HighContrast::GroundStyle(kOptionGround) : HighContrast::TextStyle(kOptionGround);
}

QRect TwipRect(int left, int top, int width, int height)
{
    return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

// Empty text and text over five characters are refused before toInt, so any text that gets there
// fits an int and signs or spaces never pass; "65536" passes both checks but fails a high bound of
// 65535, while "007" is taken as 7.
bool WholeNumberIn(const QString& text, int low, int high)
{
    if (text.isEmpty() || text.size() > 5)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const int value = text.toInt();
    return value >= low && value <= high;
}

// Looks the stored text up among the four list values; an unknown or empty value gives -1, which
// std::max raises to 0, the first entry.
int TimeoutPosition(const QString& stored)
{
    const QStringList values{QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15")};
    return std::max(0, int(values.indexOf(stored)));
}

} // namespace

Connection::Connection(OnlineContext context, QWidget* mainWindow)
    : QDialog(mainWindow)
    , context_(WithStandardPrompts(std::move(context)))
{
    setObjectName(QStringLiteral("Connection"));
    // The window deletes itself once closed, so no pointer to it may be used after close(), as
    // Store calls it.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    PlaceBesideMainWindow(this, mainWindow);

    // The texts go onto controls that BuildControls has already made, and they must be in place
    // before NameControls, which copies texts_ and the text of labels_[0].
    texts_ = Translations::ConnectionTexts(context_.lan).split(u'|');
    setWindowTitle(Translations::ConnectionCaption(context_.lan));
    labels_[3]->setText(texts_.value(1));
    labels_[2]->setText(texts_.value(2));
    labels_[1]->setText(texts_.value(3));
    btnContinue_->setText(texts_.value(6));
    NameControls();
    // The items follow the order 1, 5, 10, 15 that TimeoutPosition looks up, each with the unit
    // text from entry 5.
    cTimeout_->addItem(QStringLiteral("1 ") + texts_.value(5));
    for (int k = 1; k <= 3; ++k)
        cTimeout_->addItem(QString::number(5 * k) + u' ' + texts_.value(5));
    // Last, as it checks the options and enables the boxes; setChecked does not emit clicked, so
    // it calls the Choose methods itself.
    ShowStoredSettings();
}

void Connection::BuildControls()
{
    setFixedSize(Twips(5385), Twips(3615));
    auto* panel = new QLabel(this);
    // rect() is read after setFixedSize, so the picture covers the whole window.
    panel->setGeometry(rect());
    panel->setPixmap(Bitmap(QStringLiteral("LanguagePanel")));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    setFont(font);
    const auto label = [this](int left, int top, int width, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setGeometry(TwipRect(left, top, width, 240));
        l->setStyleSheet(HighContrast::TextStyle(kLabelGround));
        return l;
    };
    // Index by role: 3 the bold heading, 2 the direct option's text, 0 the proxy option's text, 4
    // and 5 the login labels, 1 the time-out label.
    labels_[3] = label(360, 390, 4665, QString());
    labels_[2] = label(840, 720, 4185, QString());
    labels_[0] = label(840, 1080, 1200, QStringLiteral("Proxy"));
    // The login's labels leave the port box room for five digits.
    labels_[4] = label(3105, 1350, 825, QStringLiteral("Jméno"));
    labels_[5] = label(3105, 1620, 825, QStringLiteral("Heslo"));
    labels_[1] = label(360, 1890, 4665, QString());
    QFont bold = font;
    bold.setBold(true);
    labels_[3]->setFont(bold);

    oStandard_ = new QRadioButton(this);
    oStandard_->setGeometry(TwipRect(360, 720, 375, 240));
    oProxy_ = new QRadioButton(this);
    oProxy_->setGeometry(TwipRect(360, 1080, 375, 240));
    for (QRadioButton* option : {oStandard_, oProxy_})
        option->setStyleSheet(OptionStyle());
    connect(oStandard_, &QRadioButton::clicked, this, &Connection::ChooseDirectConnection);
    connect(oProxy_, &QRadioButton::clicked, this, &Connection::ChooseProxy);

    const std::array<int, 4> lefts{840, 1215, 1590, 1965};
    for (size_t i = 0; i < 4; ++i) {
        txtProxy_[i] = new QLineEdit(this);
        txtProxy_[i]->setGeometry(TwipRect(lefts[i], 1350, 350, 270));
        // The address boxes take at most three characters and the port box five, matching the
        // limits IsAddressPart and IsPort check on Continue.
        txtProxy_[i]->setMaxLength(3);
    }
    lblX_ = new QLabel(QStringLiteral(":"), this);
    lblX_->setGeometry(TwipRect(2325, 1350, 75, 270));
    lblX_->setStyleSheet(HighContrast::TextStyle(kOptionGround));
    txtProxy_[4] = new QLineEdit(this);
    txtProxy_[4]->setGeometry(TwipRect(2400, 1350, 660, 270));
    txtProxy_[4]->setMaxLength(5);
    // Three digits fill an address box: no padding, a smaller font, centred.
    QFont digits = font;
    digits.setPixelSize(10);
    for (QLineEdit* box : txtProxy_) {
        box->setFont(digits);
        box->setAlignment(Qt::AlignCenter);
        box->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; }"));
    }

    txtLogin_ = new QLineEdit(this);
    txtLogin_->setGeometry(TwipRect(3960, 1350, 1095, 240));
    txtPasswd_ = new QLineEdit(this);
    txtPasswd_->setGeometry(TwipRect(3960, 1620, 1095, 240));
    txtPasswd_->setEchoMode(QLineEdit::Password);

    cTimeout_ = new QComboBox(this);
    cTimeout_->setGeometry(TwipRect(360, 2160, 1200, 330));

    btnContinue_ = new QPushButton(this);
    btnContinue_->setGeometry(TwipRect(3120, 3090, 2055, 345));
    btnContinue_->setDefault(true);
    connect(btnContinue_, &QPushButton::clicked, this, &Connection::SaveConnection);
}

// What a screen reader says for each control: the label beside it where it has one in the
// window's language.
void Connection::NameControls()
{
    using AccessibleTexts::Entry;
    // With a buddy, the label's shortcut key moves the focus to its option.
    labels_[2]->setBuddy(oStandard_);
    oStandard_->setAccessibleName(texts_.value(2));
    labels_[0]->setBuddy(oProxy_);
    oProxy_->setAccessibleName(labels_[0]->text());
    // The four address boxes share one spoken text, told apart by the numbers 1 to 4.
    for (int i = 0; i < 4; ++i) {
        txtProxy_[static_cast<size_t>(i)]->setAccessibleName(
            AccessibleTexts::Text(Entry::ProxyAddress, context_.lan) + u' ' + QString::number(i + 1));
    }
    txtProxy_[4]->setAccessibleName(AccessibleTexts::Text(Entry::ProxyPort, context_.lan));
    txtLogin_->setAccessibleName(AccessibleTexts::Text(Entry::Login, context_.lan));
    txtPasswd_->setAccessibleName(AccessibleTexts::Text(Entry::Password, context_.lan));
    labels_[1]->setBuddy(cTimeout_);
    cTimeout_->setAccessibleName(texts_.value(3));
}

void Connection::ShowStoredSettings()
{
    const Settings::Snapshot stored = Settings::Snapshot::Load(context_.dataDir);
    const auto setting = [&stored](const char* key) {
        return stored.Read(QStringLiteral("settings/connection/") + QLatin1String(key));
    };
    cTimeout_->setCurrentIndex(TimeoutPosition(setting("timeout")));
    // An empty normalised proxy means a direct connection; the login and password are then left
    // empty, as they are only shown with a proxy.
    const QString proxy = ResultSending::NormalisedProxy(setting("proxy"));
    if (proxy.isEmpty()) {
        oStandard_->setChecked(true);
        ChooseDirectConnection();
        return;
    }
    const QStringList address = proxy.section(u':', 0, 0).split(u'.');
    for (int i = 0; i < 4; ++i)
        txtProxy_[static_cast<size_t>(i)]->setText(address.value(i));
    txtProxy_[4]->setText(proxy.section(u':', 1));
    oProxy_->setChecked(true);
    ChooseProxy();
    txtLogin_->setText(setting("login"));
    txtPasswd_->setText(setting("passwd"));
}

void Connection::EnableProxyControls(bool enabled)
{
    for (QLineEdit* box : txtProxy_)
        box->setEnabled(enabled);
    for (QWidget* w : {static_cast<QWidget*>(txtLogin_), static_cast<QWidget*>(txtPasswd_),
             static_cast<QWidget*>(labels_[0]), static_cast<QWidget*>(labels_[4]),
             static_cast<QWidget*>(labels_[5])})
        w->setEnabled(enabled);
    // The direct option's text is enabled in the opposite state to the proxy controls.
    labels_[2]->setEnabled(!enabled);
}

void Connection::ChooseDirectConnection()
{
    EnableProxyControls(false);
}

void Connection::ChooseProxy()
{
    EnableProxyControls(true);
}

bool Connection::IsAddressPart(const QString& text)
{
    // The three-character limit is tighter than WholeNumberIn's five, so "00255" is refused
    // although its value is in range.
    return text.size() <= 3 && WholeNumberIn(text, 0, 255);
}

bool Connection::IsPort(const QString& text)
{
    return WholeNumberIn(text, 1, 65535);
}

void Connection::SaveConnection()
{
    // A direct connection stores empty proxy, login and password, so a proxy stored earlier is
    // dropped.
    if (oStandard_->isChecked()) {
        Store(QString(), QString(), QString());
        return;
    }
    bool valid = IsPort(txtProxy_[4]->text());
    // All five boxes must pass; otherwise the message with entry 4 is shown, nothing is stored and
    // the window stays open.
    for (size_t i = 0; i < 4; ++i)
        valid = valid && IsAddressPart(txtProxy_[i]->text());
    if (!valid) {
        context_.message(this, texts_.value(7), texts_.value(4));
        return;
    }
    const QString proxy = QStringLiteral("%1.%2.%3.%4:%5")
                              .arg(txtProxy_[0]->text(), txtProxy_[1]->text(), txtProxy_[2]->text(),
                                  txtProxy_[3]->text(), txtProxy_[4]->text());
    // The address goes through the same NormalisedProxy that ShowStoredSettings applies on
    // reading.
    Store(ResultSending::NormalisedProxy(proxy), txtLogin_->text(), txtPasswd_->text());
}

void Connection::Store(const QString& proxy, const QString& login, const QString& password)
{
    const Expected<void> stored = Settings::WriteConnectionSettings(context_.dataDir, proxy, login, password,
        static_cast<int16_t>(cTimeout_->currentIndex()));
    if (!stored) {
        // With a proxy the address message, as for a wrong address; without one, the reason.
        context_.message(this, texts_.value(7), proxy.isEmpty() ? stored.error() : texts_.value(4));
        return;
    }
    // Reached only when the write succeeded; closing also deletes the window.
    close();
}
