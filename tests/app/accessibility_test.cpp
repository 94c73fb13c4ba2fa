// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader and a keyboard-only pupil meet in every window: names, labels, the
// focus, the displays' values, the windows' places and sizes.
#include <QAccessible>
#include <QLabel>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "app/mainform.h"
#include "app/playfield.h"
#include "brickwallversion.h"
#include "field/line.h"
#include "field/highcontrast.h"
#include "field/picturebutton.h"
#include "field/score.h"
#include "lang/aboutform.h"
#include "lang/accessibletexts.h"
#include "lang/languageform.h"
#include "lang/translations.h"
#include "online/connection.h"
#include "online/gamefinishform.h"
#include "online/topresults.h"
#include "storage/files.h"
#include "storage/newgameform.h"
#include "storage/settings.h"

namespace {

struct DataDir : QTemporaryDir {
    explicit DataDir(const char* locale = "en_GB") { Settings::EnsureSettingsFile(path(), QLatin1String(locale)); }
};

std::shared_ptr<Player> Pupil(int16_t score = 120)
{
    auto p = std::make_shared<Player>();
    p->SetName(QStringLiteral("Jana"));
    p->SetSurname(QStringLiteral("Nováková"));
    p->SetSchool(QStringLiteral("ZŠ Brno"));
    p->SetBornYear(2014);
    p->SetScore(score);
    p->SetDifficulty(5);
    p->SetGameDate(Files::OleDate(QDateTime::currentDateTime()));
    p->SetLanguage(QStringLiteral("EN"));
    p->SetMajorVer(BRICKWALL_VERSION_MAJOR);
    p->SetMinorVer(BRICKWALL_VERSION_MINOR);
    return p;
}

OnlineContext Quiet(const QString& dataDir, int lan)
{
    OnlineContext c;
    c.dataDir = dataDir;
    c.lan = lan;
    c.message = [](QWidget*, const QString&, const QString&) {};
    c.askOkCancel = [](QWidget*, const QString&, const QString&) { return false; };
    return c;
}

// Registers a player and runs the start lights into the first round.
void StartRound(MainForm& window)
{
    window.Engine().SetPlayerInfo(Pupil(0));
    for (int i = 0; i < 4; ++i)
        window.Engine().AdvanceStartLights();
}

// Every window of the game, built in language `lan` over `main`, shown.
enum WindowKind { Main, NewGame, EndOfGame, TopTwenty, ConnectionWindow, Language, About };

QWidget* OpenWindow(WindowKind kind, MainForm& main, const QString& dataDir, int lan)
{
    main.SetLan(static_cast<int16_t>(lan));
    QWidget* window = nullptr;
    switch (kind) {
    case Main:
        window = &main;
        break;
    case NewGame:
        window = new NewGameForm({lan, Pupil(), false, {}}, &main, {}, [](const QString&, const QString&) {});
        break;
    case EndOfGame:
        window = new GameFinishForm(Pupil(), Quiet(dataDir, lan), &main);
        break;
    case TopTwenty: {
        // Today's, a month old and two months old: the dates of the last two carry signal colours.
        Files::ResultList results{Pupil(300), Pupil(200), Pupil(100)};
        for (int i = 0; i < 3; ++i) {
            results[size_t(i)]->SetLanguage(Translations::LanguageCode(lan));
            results[size_t(i)]->SetGameDate(Files::OleDate(QDateTime::currentDateTime().addDays(-35 * i)));
        }
        if (Files::SaveResults(dataDir, results, {}) != Files::Status::Ok)
            return nullptr;
        auto* list = new TopResults(Quiet(dataDir, lan), &main);
        list->LoadList();
        window = list;
        break;
    }
    case ConnectionWindow:
        window = new Connection(Quiet(dataDir, lan), &main);
        break;
    case Language:
        window = new LanguageForm(lan, &main);
        break;
    case About:
        window = new AboutForm(lan, &main);
        break;
    }
    main.show();
    window->show();
    return window;
}

bool Interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
        return true;
    default:
        return false;
    }
}

// The shown interactive controls under `node` that a screen reader cannot name or a keyboard
// cannot reach, as "role 'name'" lines. A list's name on Linux is its current entry, so a list
// needs a label instead.
QStringList UnnamedOrUnreachable(QAccessibleInterface* node)
{
    QStringList faults;
    if (!node || node->state().invisible)
        return faults;
    const QAccessible::Role role = node->role();
    if (Interactive(role)) {
        const QString name = node->text(QAccessible::Name);
        const bool named = role == QAccessible::ComboBox ? !node->relations(QAccessible::Label).isEmpty()
                                                          : !name.isEmpty();
        if (!named)
            faults << QStringLiteral("unnamed %1 '%2'").arg(int(role)).arg(name);
        if (!node->state().focusable)
            faults << QStringLiteral("unfocusable %1 '%2'").arg(int(role)).arg(name);
    }
    // A closed list's entries belong to the list.
    if (role == QAccessible::ComboBox)
        return faults;
    for (int i = 0; i < node->childCount(); ++i)
        faults += UnnamedOrUnreachable(node->child(i));
    return faults;
}

int ShownInteractive(QAccessibleInterface* node)
{
    if (!node || node->state().invisible)
        return 0;
    int count = Interactive(node->role()) ? 1 : 0;
    if (node->role() != QAccessible::ComboBox) {
        for (int i = 0; i < node->childCount(); ++i)
            count += ShownInteractive(node->child(i));
    }
    return count;
}

// Switches the high-contrast mode for one test, and off again however the test ends.
struct HighContrastMode {
    explicit HighContrastMode(bool on) { HighContrast::SetOn(on); }
    ~HighContrastMode() { HighContrast::SetOn(false); }
};

// The contrast of a text as drawn: its ground is the most frequent colour of the control,
// inside a frame of `inset` pixels; its strokes the colour that stands out most from it.
double DrawnContrast(QWidget* control, int inset)
{
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside = image.rect().adjusted(inset, inset, -inset, -inset);
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(ground))
            ground = it.key();
    }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, HighContrast::ContrastRatio(QColor(ground), QColor(it.key())));
    return best;
}

// Every shown control of the window that draws a text, with the frame its text sits in.
QList<std::pair<QWidget*, int>> TextControls(QWidget* window)
{
    QList<std::pair<QWidget*, int>> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().trimmed().isEmpty())
            controls.append({w, 0});
        else if (auto* button = qobject_cast<QPushButton*>(w); button && !button->text().isEmpty())
            controls.append({w, 4});
        else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->text().isEmpty())
            controls.append({w, 4});
        else if (auto* list = qobject_cast<QComboBox*>(w); list && !list->currentText().isEmpty())
            controls.append({w, 4});
    }
    return controls;
}

int YellowPixels(QWidget* control)
{
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)) == HighContrast::FocusColour;
    return count;
}

void SendKey(QWidget* to, Qt::Key key)
{
    QTest::keyClick(to, key);
    QCoreApplication::processEvents();
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void everyShownControlIsNamedAndTakesTheFocus_data();
    void everyShownControlIsNamedAndTakesTheFocus();
    void pictureButtonsAreReachedByTabBetweenGamesAndPressedByKeys();
    void soundSwitchHasAShortcutInItsTooltipAndAMenuEntry();
    void displaysAndThePlayFieldTellTheirValues();
    void windowsStandOverTheirOpenerAndGiveTheFocusBack();
    void mainWindowKeepsItsSize();
    void everyTextReachesFourAndAHalfInHighContrast_data();
    void everyTextReachesFourAndAHalfInHighContrast();
    void designedColoursStayWithoutHighContrast();
    void focusFramesStandOutInHighContrast();
};

void AccessibilityTest::everyShownControlIsNamedAndTakesTheFocus_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lan");
    const char* names[] = {"main", "new game", "end of game", "top 20", "connection", "language", "about"};
    for (int kind = Main; kind <= About; ++kind) {
        for (int lan = 0; lan < 5; ++lan)
            QTest::addRow("%s, language %d", names[kind], lan) << kind << lan;
    }
}

void AccessibilityTest::everyShownControlIsNamedAndTakesTheFocus()
{
    QFETCH(int, kind);
    QFETCH(int, lan);
    DataDir data;
    MainForm main(data.path(), 1);
    QWidget* window = OpenWindow(WindowKind(kind), main, data.path(), lan);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    QVERIFY(ShownInteractive(root) > 0);
    const QStringList faults = UnnamedOrUnreachable(root);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void AccessibilityTest::pictureButtonsAreReachedByTabBetweenGamesAndPressedByKeys()
{
    DataDir data;
    MainForm window(data.path(), 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* field = window.findChild<PlayField*>();
    auto* start = window.findChild<PictureButton*>(QStringLiteral("pbStart"));
    auto* sound = window.findChild<PictureButton*>(QStringLiteral("pbSound"));
    QCOMPARE(QApplication::focusWidget(), field);

    // Between games Tab goes round the play field and the two buttons.
    SendKey(field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), start);
    SendKey(start, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), sound);

    // Space and Enter switch the sound; the focus stays on the switch.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        const bool before = window.Engine().SoundOn();
        SendKey(sound, key);
        QTRY_COMPARE(window.Engine().SoundOn(), !before);
        QCOMPARE(sound->isChecked(), !before);
        QCOMPARE(QApplication::focusWidget(), sound);
    }

    // Enter on START opens the registration, as a click does.
    SendKey(sound, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), start);
    SendKey(start, Qt::Key_Return);
    QTRY_VERIFY(window.findChild<NewGameForm*>());
    window.findChild<NewGameForm*>()->close();
    QTRY_VERIFY(!window.findChild<NewGameForm*>());

    // In a game Tab is a key of the game, and the play field keeps the focus.
    StartRound(window);
    QVERIFY(window.Engine().GameActive());
    field->setFocus();
    SendKey(field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field);
}

void AccessibilityTest::soundSwitchHasAShortcutInItsTooltipAndAMenuEntry()
{
    DataDir data;
    MainForm window(data.path(), 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* sound = window.findChild<PictureButton*>(QStringLiteral("pbSound"));
    StartRound(window);

    QAction* entry = nullptr;
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == AccessibleTexts::Text(AccessibleTexts::Entry::Sound, 4) && action->isCheckable())
            entry = action;
    }
    QVERIFY(entry);
    QVERIFY(!entry->shortcut().isEmpty());
    QVERIFY2(sound->toolTip().contains(entry->shortcut().toString(QKeySequence::NativeText)), qPrintable(sound->toolTip()));

    // The shortcut works in a game and leaves the keys with the game.
    QTest::keySequence(&window, entry->shortcut());
    QVERIFY(!window.Engine().SoundOn());
    QVERIFY(!entry->isChecked());
    QCOMPARE(QApplication::focusWidget(), window.findChild<PlayField*>());
    entry->trigger();
    QVERIFY(window.Engine().SoundOn());
    QVERIFY(sound->isChecked());

    // The names follow the language.
    window.SetLan(1);
    QCOMPARE(sound->accessibleName(), QStringLiteral("Ton"));
    QCOMPARE(entry->text(), QStringLiteral("Ton"));
}

void AccessibilityTest::displaysAndThePlayFieldTellTheirValues()
{
    DataDir data;
    MainForm window(data.path(), 1);
    auto* field = window.findChild<PlayField*>();
    auto* score = window.findChild<Score*>(QStringLiteral("GameScore"));
    QCOMPARE(field->accessibleDescription(), AccessibleTexts::Text(AccessibleTexts::Entry::NoLine, 4));

    StartRound(window);
    const int current = window.Engine().CurrentLine();
    QVERIFY(current >= 0);
    QStringList left;
    for (int i = 0; i < Line::FieldCount; ++i) {
        const QString word = window.Engine().Lines(current).FieldChar(i);
        if (!word.isEmpty())
            left << AccessibleTexts::BrickText(word, 4);
    }
    QVERIFY(!left.isEmpty());
    QCOMPARE(field->accessibleDescription(), QStringLiteral("Left to type ") + left.join(u' '));

    // A wrong key changes the score; the name says the new value.
    window.Engine().TypeCharacter(QChar(1));
    QVERIFY(score->Value() != 0);
    QCOMPARE(score->accessibleName(), QStringLiteral("Score ") + QString::number(score->Value()));
    QCOMPARE(QAccessible::queryAccessibleInterface(score)->role(), QAccessible::StaticText);
    QCOMPARE(QAccessible::queryAccessibleInterface(score)->text(QAccessible::Name), score->accessibleName());

    const struct {
        const char* name;
        const char* prefix;
    } clocks[] = {{"RoundWatches", "Round time 0:00:0"}, {"MainWatches", "Game time 0:00:0"}};
    for (const auto& clock : clocks) {
        QWidget* display = window.findChild<QWidget*>(QLatin1String(clock.name));
        QCOMPARE(QAccessible::queryAccessibleInterface(display)->role(), QAccessible::StaticText);
        const QString name = display->accessibleName();
        QVERIFY2(name.startsWith(QLatin1String(clock.prefix)) && name.size() == int(strlen(clock.prefix)) + 3,
                 qPrintable(name));
    }

}

void AccessibilityTest::windowsStandOverTheirOpenerAndGiveTheFocusBack()
{
    DataDir data;
    MainForm window(data.path(), 1);
    window.SetOnlinePrompts(Quiet(data.path(), 4));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The windows the main window opens stand over it.
    window.OpenConnectionWindow();
    window.OpenAboutWindow();
    window.OpenLanguageWindow();
    window.OpenTopResultsWindow();
    for (QWidget* child : {window.ConnectionWindow(), window.TopResultsWindow()}) {
        QVERIFY(child && child->windowHandle());
        QCOMPARE(child->windowHandle()->transientParent(), window.windowHandle());
    }
    for (QDialog* child : window.findChildren<QDialog*>())
        QCOMPARE(child->windowHandle()->transientParent(), window.windowHandle());
    for (QDialog* child : window.findChildren<QDialog*>())
        child->close();
    QTRY_VERIFY(window.findChildren<QDialog*>().isEmpty());
    QTRY_COMPARE(QApplication::activeWindow(), &window);

    // The top-20 list opened from the end-of-game window stands over that one, and closing it
    // gives the focus back there.
    StartRound(window);
    window.Engine().TypeCharacter(QChar(1));
    window.Engine().TypeCharacter(QChar(1));
    QPointer<GameFinishForm> finish = qobject_cast<GameFinishForm*>(window.GameFinishWindow());
    QVERIFY(finish);
    // Without a window manager the test gives the focus to each new window itself.
    finish->windowHandle()->requestActivate();
    QTRY_COMPARE(QApplication::activeWindow(), finish.data());
    finish->TopChartButton()->setFocus();
    finish->TopChartButton()->click();
    QPointer<QWidget> list = window.TopResultsWindow();
    QVERIFY(list);
    QCOMPARE(list->windowHandle()->transientParent(), finish->windowHandle());
    list->windowHandle()->requestActivate();
    QTRY_COMPARE(QApplication::activeWindow(), list.data());
    list->close();
    QTRY_VERIFY(!list);
    QTRY_COMPARE(QApplication::activeWindow(), finish.data());
    QCOMPARE(QApplication::focusWidget(), finish->TopChartButton());

    // Only windows have native handles: a native play field would take the focus on its own.
    QCOMPARE(window.findChild<PlayField*>()->internalWinId(), WId(0));

    // Once the end-of-game window has gone, the main window has the keys.
    finish->close();
    QTRY_VERIFY(!finish);
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), window.findChild<PlayField*>());
}

void AccessibilityTest::mainWindowKeepsItsSize()
{
    DataDir data;
    MainForm window(data.path(), 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A tiling compositor floats a window whose smallest and largest sizes are equal.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.size(), window.minimumSize());
    QVERIFY(window.height() > window.centralWidget()->height());
    window.SetLan(1);
    QCOMPARE(window.minimumSize(), window.maximumSize());
}

void AccessibilityTest::everyTextReachesFourAndAHalfInHighContrast_data()
{
    QTest::addColumn<int>("kind");
    const char* names[] = {"main", "new game", "end of game", "top 20", "connection", "language", "about"};
    for (int kind = NewGame; kind <= About; ++kind)
        QTest::addRow("%s", names[kind]) << kind;
}

void AccessibilityTest::everyTextReachesFourAndAHalfInHighContrast()
{
    QFETCH(int, kind);
    // The designed colours first, for the record: the figures that high contrast answers.
    for (const bool on : {false, true}) {
        HighContrastMode mode(on);
        DataDir data;
        MainForm main(data.path(), 1);
        QWidget* window = OpenWindow(WindowKind(kind), main, data.path(), 4);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const auto controls = TextControls(window);
        QVERIFY(!controls.isEmpty());
        double lowest = 21.0;
        QStringList low;
        for (const auto& [control, inset] : controls) {
            const double ratio = DrawnContrast(control, inset);
            lowest = std::min(lowest, ratio);
            if (ratio < 4.5)
                low << QStringLiteral("%1 '%2' %3:1").arg(QLatin1String(control->metaObject()->className()),
                                                          control->property("text").toString().left(20))
                           .arg(ratio, 0, 'f', 1);
        }
        qInfo("%s: lowest text contrast %.1f:1 over %d texts", on ? "high contrast" : "designed", lowest,
              int(controls.size()));
        if (on)
            QVERIFY2(low.isEmpty(), qPrintable(low.join(QStringLiteral("; "))));
    }
}

void AccessibilityTest::designedColoursStayWithoutHighContrast()
{
    DataDir data;
    MainForm main(data.path(), 1);
    // The ground of a label of each window, in a corner that no letter reaches.
    const struct {
        WindowKind kind;
        QColor designed;
    } cases[] = {{NewGame, {80, 177, 54}}, {ConnectionWindow, {80, 177, 54}}, {Language, {80, 177, 54}},
                 {TopTwenty, {82, 149, 57}}, {About, {82, 149, 56}}, {EndOfGame, {55, 124, 34}}};
    for (const auto& c : cases) {
        for (const bool on : {false, true}) {
            HighContrastMode mode(on);
            QWidget* window = OpenWindow(c.kind, main, data.path(), 4);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QLabel* label = nullptr;
            for (QLabel* l : window->findChildren<QLabel*>()) {
                if (!label && l->isVisible() && !l->text().trimmed().isEmpty())
                    label = l;
            }
            QVERIFY(label);
            const QColor ground = label->grab().toImage().pixelColor(1, 1);
            QCOMPARE(ground, on ? QColor(Qt::black) : c.designed);
            delete window;
        }
    }
}

void AccessibilityTest::focusFramesStandOutInHighContrast()
{
    HighContrastMode mode(true);
    DataDir data;
    MainForm main(data.path(), 1);
    auto* window = qobject_cast<Connection*>(OpenWindow(ConnectionWindow, main, data.path(), 4));
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->ProxyOption()->click();
    const QList<QWidget*> controls{window->StandardOption(), window->ProxyBox(0), window->PasswordBox(),
                                   window->TimeoutList(), window->findChild<QPushButton*>()};
    for (QWidget* control : controls) {
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
        // A frame round the control, or round an option button's mark, thicker than a line.
        QVERIFY2(YellowPixels(control) >= 60, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(control->metaObject()->className())).arg(YellowPixels(control))));
        window->findChild<QPushButton*>() == control ? window->ProxyBox(1)->setFocus() : window->findChild<QPushButton*>()->setFocus();
        QTRY_VERIFY(!control->hasFocus());
        QCOMPARE(YellowPixels(control), 0);
    }

    // The picture buttons of the main window.
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto* start = main.findChild<PictureButton*>(QStringLiteral("pbStart"));
    QCOMPARE(YellowPixels(start), 0);
    start->setFocus();
    QTRY_VERIFY(start->hasFocus());
    QVERIFY(YellowPixels(start) >= 2 * (start->width() + start->height()));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
