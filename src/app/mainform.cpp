#include "app/mainform.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/playfield.h"
#include "app/soundplayer.h"
#include "field/bitmaps.h"
#include "field/linewidget.h"

namespace {

constexpr int kClientWidth = 11880;
constexpr int kClientHeight = 7845;

// Days since 30 December 1899, the time of day as the fraction.
double OleDateNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return epoch.daysTo(now) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

QString ClockText(int32_t ms)
{
    const int tenths = ms / 100;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(tenths / 36000)
        .arg(tenths / 600 % 60, 2, 10, QChar(u'0'))
        .arg(tenths / 10 % 60, 2, 10, QChar(u'0'))
        .arg(tenths % 10);
}

QLabel* PictureLabel(QWidget* parent, QRect geometry)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* NumberLabel(QWidget* parent, QRect geometry, int pointSize)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #fff4c2; background: rgba(0,0,0,90); border-radius: 4px;"));
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setBold(true);
    font.setPixelSize(pointSize);
    label->setFont(font);
    return label;
}

QLabel* CaptionLabel(QWidget* parent, QRect geometry, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #b8c8dc; font-size: 11px; font-weight: bold;"));
    return label;
}

QRect TwipRect(int left, int top, int width, int height)
{
    return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

} // namespace

MainForm::MainForm(const QString& dataDir, uint64_t seed, QWidget* parent)
    : QMainWindow(parent)
    , dataDir_(dataDir)
    , engine_([this] { return clock_.elapsed(); }, seed)
{
    clock_.start();
    setWindowTitle(QStringLiteral("VERKO-DEVED"));
    field_ = new PlayField(this);
    field_->setFixedSize(Twips(kClientWidth), Twips(kClientHeight));
    setCentralWidget(field_);
    connect(field_, &PlayField::TextTyped, this, &MainForm::TypeText);

    BuildWall();
    BuildPanel();

    timerStart_ = new QTimer(this);
    timerStart_->setInterval(GameEngine::StartInterval);
    timerMain_ = new QTimer(this);
    timerMain_->setInterval(GameEngine::MainInterval);
    timerMain_->setTimerType(Qt::PreciseTimer);
    timerRound_ = new QTimer(this);
    timerRound_->setInterval(GameEngine::RoundInterval);
    timerRound_->setTimerType(Qt::PreciseTimer);
    connect(timerStart_, &QTimer::timeout, this, [this] { engine_.timerStart_Timer(); });
    connect(timerMain_, &QTimer::timeout, this, [this] { engine_.timerMain_Timer(); });
    connect(timerRound_, &QTimer::timeout, this, [this] { engine_.timerRound_Timer(); });

    sounds_ = new SoundPlayer(dataDir_, this);
    engine_.SetListener(this);
    engine_.ResetGameState();
    field_->setFocus();
}

MainForm::~MainForm()
{
    engine_.SetListener(nullptr);
}

void MainForm::BuildWall()
{
    for (int i = 0; i < GameEngine::LineCount; ++i) {
        auto* line = new LineWidget(engine_.Lines(i), field_);
        line->move(Twips(i % 2 == 0 ? 4192 : 3848), Twips(390 + 435 * i));
        lines_[static_cast<size_t>(i)] = line;
    }
    direction1_ = PictureLabel(field_, {0, 0, 23, 19});
    direction2_ = PictureLabel(field_, {0, 0, 23, 19});
}

void MainForm::BuildPanel()
{
    auto* title = new QLabel(QStringLiteral("VERKO"), field_);
    title->setGeometry(TwipRect(0, 0, 3345, 1350));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #ffd54a; font-size: 34px; font-weight: 900; letter-spacing: 3px;"));

    CaptionLabel(field_, TwipRect(750, 1470, 1950, 180), tr("Round"));
    roundWatches_ = NumberLabel(field_, TwipRect(1185, 1665, 1065, 285), 13);
    CaptionLabel(field_, TwipRect(750, 2250, 1950, 180), tr("Score"));
    score_ = NumberLabel(field_, TwipRect(1020, 2475, 1335, 390), 20);
    CaptionLabel(field_, TwipRect(750, 3150, 1950, 180), tr("Game time"));
    mainWatches_ = NumberLabel(field_, TwipRect(1185, 3345, 1065, 285), 13);

    start_ = new QPushButton(QStringLiteral("Start!"), field_);
    start_->setGeometry(TwipRect(1185, 3885, 1050, 300));
    start_->setToolTip(QStringLiteral("Start!"));
    start_->setFocusPolicy(Qt::NoFocus);
    connect(start_, &QPushButton::clicked, this, &MainForm::pbStart_Click);

    lights_ = PictureLabel(field_, TwipRect(1530, 4395, 450, 1500));
    lights_->setPixmap(Bitmap(30));

    result_ = new QLabel(field_);
    result_->setGeometry(TwipRect(150, 6000, 3050, 900));
    result_->setAlignment(Qt::AlignCenter);
    result_->setWordWrap(true);
    result_->setStyleSheet(QStringLiteral("color: #ffffff; font-size: 15px; font-weight: bold;"));
}

void MainForm::pbStart_Click()
{
    engine_.pbStart_Click();
    field_->setFocus();
}

void MainForm::TypeText(const QString& text)
{
    for (const QChar ch : text) {
        if (ch.isPrint() || ch == QChar(13))
            engine_.Form_KeyPress(ch);
    }
}

void MainForm::PlaceArrow(QLabel* arrow, const Arrow& state)
{
    if (state.Picture == 0) {
        arrow->hide();
        return;
    }
    arrow->setPixmap(Bitmap(state.Picture));
    arrow->move(Twips(state.Left), Twips(state.Top));
    arrow->show();
    arrow->raise();
}

void MainForm::OpenNewGameWindow()
{
    // Stand-in until the registration window exists: a practice player at difficulty 5.
    auto player = std::make_shared<Player>();
    player->SetName(QStringLiteral("Practice"));
    player->SetDifficulty(5);
    player->SetMajorVer(BRICKWALL_VERSION_MAJOR);
    player->SetMinorVer(BRICKWALL_VERSION_MINOR);
    player->SetGameDate(OleDateNow());
    result_->clear();
    engine_.SetPlayerInfo(player);
}

void MainForm::OpenEndOfGameWindow(const std::shared_ptr<Player>& player)
{
    // Stand-in until the end-of-game window exists.
    result_->setText((engine_.GameStatusIndicator() ? tr("Won! Score %1") : tr("Game over. Score %1"))
                         .arg(player->Score()));
    engine_.EndOfGameWindowClosed();
}

// ---- GameListener ----

void MainForm::TimersChanged()
{
    const auto follow = [](QTimer* timer, bool on) {
        if (on && !timer->isActive())
            timer->start();
        else if (!on && timer->isActive())
            timer->stop();
    };
    follow(timerStart_, engine_.TimerStartOn());
    follow(timerMain_, engine_.TimerMainOn());
    follow(timerRound_, engine_.TimerRoundOn());
}

void MainForm::ScoreShown(int16_t score)
{
    score_->setText(QString::number(score));
}

void MainForm::GameTimeShown(int32_t ms)
{
    mainWatches_->setText(ClockText(ms));
}

void MainForm::RoundTimeShown(int32_t ms)
{
    roundWatches_->setText(ClockText(ms));
}

void MainForm::LightsShown(int picture)
{
    lights_->setPixmap(Bitmap(picture));
}

void MainForm::ArrowsMoved()
{
    PlaceArrow(direction1_, engine_.Direction1());
    PlaceArrow(direction2_, engine_.Direction2());
}

void MainForm::WallChanged()
{
    for (LineWidget* line : lines_)
        line->update();
}

void MainForm::SoundRequested(const QString& fileName)
{
    sounds_->Play(fileName);
}

void MainForm::NewGameWindowRequested()
{
    OpenNewGameWindow();
}

void MainForm::GameEnded(const std::shared_ptr<Player>& player)
{
    OpenEndOfGameWindow(player);
}
