#include "storage/files.h"

#include "lang/translations.h"
#include "storage/atomicfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "storage/myencrypting.h"

namespace Files {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kMsPerDay = kSecondsPerDay * 1000;

// Day 0 of the OLE Automation date.
qint64 EpochJulianDay()
{
    static const qint64 day = QDate(1899, 12, 30).toJulianDay();
    return day;
}

qint64 FloorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// An OLE date before day 0 counts its day backwards but its time of day forwards
// (-1.25 is 29 December 1899, 6:00). On one straight line of seconds the two halves agree.
double LinearSeconds(double oleDate)
{
    const double day = std::trunc(oleDate);
    return (day + std::fabs(oleDate - day)) * kSecondsPerDay;
}

double OleFromLinear(double seconds)
{
    const double day = std::floor(seconds / kSecondsPerDay);
    const double fraction = (seconds - day * kSecondsPerDay) / kSecondsPerDay;
    return day >= 0 ? day + fraction : day - fraction;
}

std::optional<int16_t> ToInt16(QStringView text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(value);
}

bool IsCurrentFormat(const QString& path)
{
    return path.endsWith(QLatin1String("-1.dat"));
}

QString WithoutSeparator(QString text)
{
    text.remove(QLatin1Char('|'));
    return text;
}

// ---- Reading a line back ------------------------------------------------------------------
//
// The writer puts "***" for a line feed of the scrambled text but leaves the text's own
// asterisks as they are, so a run of three or more asterisks can be read in more than one way.
// Each reading fixes where the following bytes stand in the key cycle: a wrong one moves the
// rest of the line onto the wrong key letters and breaks the record's fields. Readings that
// keep the fields whole differ only inside the run, in the characters that stand there for an
// asterisk (°, ż, ş at the three key positions) or for a line feed (an unassigned byte, ź, š);
// the reading in Czech, Slovak, Polish and German letters wins. Between texts of those letters
// no two records share a line; "żš" and "źş" do (as do a few strings with ş and °), and read
// as the first.
// In the earlier format an asterisk stands for P, A or Z and a line feed for p, a or z, all
// ordinary letters; there a small letter right before a capital counts against a reading.

bool IsHomeLetter(QChar c)
{
    static const QString letters = QStringLiteral(
        "áäčďéěíĺľňóôŕřšťúůýž"   // Czech, Slovak
        "ąćęłńóśźż"              // Polish
        "äöüß");                 // German
    return letters.contains(c.toLower());
}

int Unusualness(QChar c)
{
    if ((c.unicode() >= 0x20 && c.unicode() < 0x7F) || IsHomeLetter(c))
        return 0;
    return c.isPrint() ? 1 : 4;
}

// How unlikely a text is as a record: broken structure first, then unusual characters, then
// a small letter followed by a capital. Lower is likelier.
using Verdict = std::tuple<int, int, int>;

Verdict Judge(QByteArrayView plain)
{
    const QString text = MyEncrypting::FromCodePage(plain);

    int faults = 0;
    if (!text.endsWith(QLatin1Char('|')))
        ++faults;
    const QList<QStringView> pieces = QStringView(text).split(QLatin1Char('|'));
    if (pieces.size() < 9 || pieces.size() > 11)
        ++faults;
    for (int i = 3; i <= 5 && i < pieces.size(); ++i)
        faults += ToInt16(pieces[i]) ? 0 : 1;
    if (pieces.size() > 6 && !ParseDateText(pieces[6]))
        ++faults;
    if (pieces.size() > 7 && !LanguageCodes().contains(pieces[7].toString()))
        ++faults;
    for (int i = 8; i <= 9 && i + 2 <= pieces.size(); ++i)
        faults += ToInt16(pieces[i]) ? 0 : 1;

    int unusual = 0;
    int caseBreaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        unusual += Unusualness(text[i]);
        if (i + 1 < text.size() && text[i].isLower() && text[i + 1].isUpper())
            ++caseBreaks;
    }
    return {faults, unusual, caseBreaks};
}

// The ways a run of n asterisks can have been written: each token is an asterisk or a line
// feed ("***"). Line feeds come first, so the first way is the plain left-to-right reading.
void RunReadings(qsizetype n, QByteArray& prefix, std::vector<QByteArray>& out)
{
    if (n == 0) {
        out.push_back(prefix);
        return;
    }
    if (n >= 3) {
        prefix.append('\n');
        RunReadings(n - 3, prefix, out);
        prefix.chop(1);
    }
    prefix.append('*');
    RunReadings(n - 1, prefix, out);
    prefix.chop(1);
}

// Readings of one line beyond this are not weighed; the line is read left to right.
constexpr size_t kMaxReadings = 4096;

// ---- The files ----------------------------------------------------------------------------

struct FileContent {
    Status status = Status::NoFile;
    QString path;
    std::vector<QByteArray> lines;
    QString errorString;
};

// The earlier-format file is read while it exists, else the current one.
FileContent ReadResultsFile(const QString& dataDir)
{
    const QDir dir(dataDir);
    FileContent content;
    const QString earlier = dir.filePath(QLatin1String(EarlierFileName));
    const QString current = dir.filePath(QLatin1String(ResultsFileName));
    if (QFileInfo::exists(earlier))
        content.path = earlier;
    else if (QFileInfo::exists(current))
        content.path = current;
    else
        return content;

    QFile file(content.path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        content.status = Status::ReadFailed;
        content.errorString = file.errorString();
        return content;
    }
    content.status = Status::Ok;

    // A written line never holds a line feed (it is "***"), so every line feed ends a line;
    // the carriage return before it belongs to the line end. A carriage return anywhere else
    // is a byte of the scrambled text.
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        else if (end > start && bytes[end - 1] == '\r')
            --end;
        if (end > start)
            content.lines.push_back(bytes.mid(start, end - start));
        start = next;
    }
    return content;
}

struct Lists {
    ResultList current;
    ResultList others;
};

Lists SplitRecords(const FileContent& content, const QString& language, QDate today)
{
    Lists lists;
    std::vector<int> counts(LanguageCodes().size(), 0);
    for (const QByteArray& line : content.lines) {
        auto player = ParseResultLine(line, content.path);
        if (!PassesMonthRule(player->GameDate(), today))
            continue;
        if (player->Language() == language) {
            lists.current.push_back(std::move(player));
            continue;
        }
        const qsizetype code = LanguageCodes().indexOf(player->Language());
        if (code >= 0 && counts[code] < MaxPerLanguage) {
            ++counts[code];
            lists.others.push_back(std::move(player));
        }
    }
    if (lists.current.size() > static_cast<size_t>(MaxPerLanguage))
        lists.current.resize(MaxPerLanguage);
    return lists;
}

QDate TodayOf(QDate today)
{
    return today.isValid() ? today : QDate::currentDate();
}

bool AskAgain(const SaveOptions& options)
{
    return options.askRetry && options.askRetry();
}

// The results lock, held until destroyed. Empty when it could not be had and the caller
// chose not to wait longer. A lock left behind by a process that died is taken over; a live
// holder is never timed out, since it may be waiting for its user's answer.
std::unique_ptr<QLockFile> LockResults(const QString& dataDir, const SaveOptions& options)
{
    for (;;) {
        if (QDir().mkpath(dataDir)) {
            auto lock = std::make_unique<QLockFile>(QDir(dataDir).filePath(QLatin1String(LockFileName)));
            lock->setStaleLockTime(0);
            // QLockFile's own waiting sleeps 100 ms and more between its looks; a save takes
            // a few milliseconds, so look more often.
            const QDeadlineTimer deadline(options.lockTimeoutMs);
            for (;;) {
                if (lock->tryLock(0))
                    return lock;
                if (lock->error() != QLockFile::LockFailedError || deadline.hasExpired())
                    break;
                QThread::msleep(2);
            }
        }
        if (!AskAgain(options))
            return nullptr;
    }
}

// One attempt at the whole save.
bool TrySave(const QString& dataDir, const ResultList& current, const ResultList& others, QDate today)
{
    if (!QDir().mkpath(dataDir))
        return false;
    const QDir dir(dataDir);

    QByteArray bytes;
    for (const ResultList* list : {&current, &others}) {
        for (const auto& player : *list) {
            if (!player || !PassesMonthRule(player->GameDate(), today))
                continue;
            bytes += ResultLine(*player);
            bytes += "\r\n";
        }
    }
    if (!WriteAtomically(dir.filePath(QLatin1String(ResultsFileName)), bytes))
        return false;

    // Retire the earlier-format file: keep its copy, then remove it, so that from now on the
    // current file is the one read.
    const QString earlier = dir.filePath(QLatin1String(EarlierFileName));
    if (QFileInfo::exists(earlier)) {
        QFile old(earlier);
        if (!old.open(QIODevice::ReadOnly))
            return false;
        const QByteArray oldBytes = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return false;
        old.close();
        if (!WriteAtomically(dir.filePath(QLatin1String(BackupFileName)), oldBytes))
            return false;
        if (!QFile::remove(earlier))
            return false;
    }
    return true;
}

Status SaveLocked(const QString& dataDir, const ResultList& current, const ResultList& others,
    QDate today, const SaveOptions& options)
{
    for (;;) {
        if (TrySave(dataDir, current, others, today))
            return Status::Ok;
        if (!AskAgain(options))
            return Status::SaveFailed;
    }
}

LoadResult Load(const QString& dataDir, const QString& language, QDate today, bool currentLanguage)
{
    const FileContent content = ReadResultsFile(dataDir);
    LoadResult result;
    result.status = content.status;
    result.errorString = content.errorString;
    if (content.status != Status::Ok)
        return result;
    Lists lists = SplitRecords(content, language, TodayOf(today));
    result.list = std::move(currentLanguage ? lists.current : lists.others);
    return result;
}

} // namespace

const QStringList& LanguageCodes()
{
    static const QStringList codes = [] {
        QStringList all;
        for (int lan = 0; lan < Translations::LanguageCount; ++lan)
            all << Translations::LanguageCode(lan);
        return all;
    }();
    return codes;
}

// ---- Dates --------------------------------------------------------------------------------

double OleDate(const QDateTime& dateTime)
{
    const qint64 day = dateTime.date().toJulianDay() - EpochJulianDay();
    const double seconds = dateTime.time().msecsSinceStartOfDay() / 1000.0;
    return OleFromLinear(static_cast<double>(day) * kSecondsPerDay + seconds);
}

QDateTime FromOleDate(double oleDate)
{
    const qint64 ms = std::llround(LinearSeconds(oleDate) * 1000.0);
    const qint64 day = FloorDiv(ms, kMsPerDay);
    return QDateTime(QDate::fromJulianDay(EpochJulianDay() + day),
        QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms - day * kMsPerDay)));
}

QString DateText(double oleDate)
{
    const qint64 seconds = std::llround(LinearSeconds(oleDate));
    const qint64 day = FloorDiv(seconds, kSecondsPerDay);
    const qint64 time = seconds - day * kSecondsPerDay;
    const QDate date = QDate::fromJulianDay(EpochJulianDay() + day);
    QString text = QStringLiteral("%1.%2.%3").arg(date.day()).arg(date.month()).arg(date.year());
    if (time != 0) {
        text += QStringLiteral(" %1:%2:%3")
                    .arg(time / 3600)
                    .arg(time / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(time % 60, 2, 10, QLatin1Char('0'));
    }
    return text;
}

std::optional<double> ParseDateText(QStringView text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(\d{1,2})\.\s*(\d{1,2})\.\s*(\d{1,4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.capturedView(3).toInt(), m.capturedView(2).toInt(), m.capturedView(1).toInt());
    const int hours = m.capturedView(4).toInt();
    const int minutes = m.capturedView(5).toInt();
    const int seconds = m.capturedView(6).toInt();
    if (!date.isValid() || hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    const qint64 day = date.toJulianDay() - EpochJulianDay();
    return OleFromLinear(static_cast<double>(day) * kSecondsPerDay + hours * 3600 + minutes * 60 + seconds);
}

bool PassesMonthRule(double gameDate, QDate today)
{
    const QDate played = FromOleDate(gameDate).date();
    const int months = 12 * (today.year() - played.year()) + (today.month() - played.month());
    return months <= MonthsKept;
}

bool SamePerson(const Player& a, const Player& b)
{
    return a.Name() == b.Name() && a.Surname() == b.Surname() && a.School() == b.School()
        && a.BornYear() == b.BornYear() && a.Language() == b.Language();
}

// ---- Lines --------------------------------------------------------------------------------

QString RecordText(const Player& player)
{
    const QChar bar = QLatin1Char('|');
    return WithoutSeparator(player.Name()) + bar + WithoutSeparator(player.Surname()) + bar
        + WithoutSeparator(player.School()) + bar + QString::number(player.BornYear()) + bar
        + QString::number(player.Score()) + bar + QString::number(player.Difficulty()) + bar
        + DateText(player.GameDate()) + bar + WithoutSeparator(player.Language()) + bar
        + QString::number(player.MajorVer()) + bar + QString::number(player.MinorVer()) + bar;
}

QByteArray ResultLine(const Player& player)
{
    QByteArray line = MyEncrypting::EncryptBytes(MyEncrypting::ToCodePage(RecordText(player)));
    line.replace('\n', QByteArrayView("***"));
    return line;
}

namespace {

// The unscrambled record bytes of one line of a results file (see "Reading a line back").
QByteArray UnscrambleLine(QByteArrayView line, bool currentFormat)
{
    const auto unscramble = currentFormat ? &MyEncrypting::DecryptBytes : &MyEncrypting::XorBytes;

    // Runs of three or more asterisks are the only places where a line feed can hide.
    struct Run {
        qsizetype begin;
        qsizetype length;
        std::vector<QByteArray> readings;
    };
    std::vector<Run> runs;
    size_t combinations = 1;
    for (qsizetype i = 0; i < line.size();) {
        if (line[i] != '*') {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < line.size() && line[j] == '*')
            ++j;
        if (j - i >= 3 && combinations <= kMaxReadings) {
            Run run {i, j - i, {}};
            if (run.length <= 24) {
                QByteArray prefix;
                RunReadings(run.length, prefix, run.readings);
            }
            combinations = run.readings.empty() ? kMaxReadings + 1 : combinations * run.readings.size();
            runs.push_back(std::move(run));
        }
        i = j;
    }
    if (runs.empty())
        return unscramble(line);
    if (combinations > kMaxReadings) {
        QByteArray plain = line.toByteArray();
        plain.replace(QByteArrayView("***"), QByteArrayView("\n"));
        return unscramble(plain);
    }

    // Weigh every reading; on a tie the earlier one (the plain left-to-right reading first)
    // stays.
    std::vector<size_t> choice(runs.size(), 0);
    QByteArray best;
    Verdict bestVerdict {};
    bool haveBest = false;
    for (;;) {
        QByteArray scrambled;
        scrambled.reserve(line.size());
        qsizetype at = 0;
        for (size_t r = 0; r < runs.size(); ++r) {
            scrambled.append(line.sliced(at, runs[r].begin - at));
            scrambled.append(runs[r].readings[choice[r]]);
            at = runs[r].begin + runs[r].length;
        }
        scrambled.append(line.sliced(at));
        QByteArray plain = unscramble(scrambled);
        const Verdict verdict = Judge(plain);
        if (!haveBest || verdict < bestVerdict) {
            best = std::move(plain);
            bestVerdict = verdict;
            haveBest = true;
            if (verdict == Verdict {0, 0, 0})
                break;
        }
        size_t r = runs.size();
        while (r > 0 && ++choice[r - 1] == runs[r - 1].readings.size())
            choice[--r] = 0;
        if (r == 0)
            break;
    }
    return best;
}

} // namespace

std::shared_ptr<Player> ParseResultLine(QByteArrayView line, const QString& path)
{
    auto player = std::make_shared<Player>();
    const QString text = MyEncrypting::FromCodePage(UnscrambleLine(line, IsCurrentFormat(path)));
    const QList<QStringView> pieces = QStringView(text).split(QLatin1Char('|'));
    const auto piece = [&](int i) { return i < pieces.size() ? pieces[i] : QStringView(); };

    if (pieces.size() > 0)
        player->SetName(piece(0).toString());
    if (pieces.size() > 1)
        player->SetSurname(piece(1).toString());
    if (pieces.size() > 2)
        player->SetSchool(piece(2).toString());
    if (auto v = ToInt16(piece(3)))
        player->SetBornYear(*v);
    if (auto v = ToInt16(piece(4)))
        player->SetScore(*v);
    if (auto v = ToInt16(piece(5)))
        player->SetDifficulty(*v);
    if (auto v = ParseDateText(piece(6)))
        player->SetGameDate(*v);
    if (pieces.size() > 7)
        player->SetLanguage(piece(7).toString());
    // The version fields count only when the line has a piece after them.
    if (pieces.size() >= 10) {
        if (auto v = ToInt16(piece(8)))
            player->SetMajorVer(*v);
    }
    if (pieces.size() >= 11) {
        if (auto v = ToInt16(piece(9)))
            player->SetMinorVer(*v);
    }
    return player;
}

// ---- The list rules and the whole operations ------------------------------------------------

bool MergeResult(ResultList& current, const std::shared_ptr<Player>& player)
{
    // A person keeps one record: an earlier result that is not better goes.
    std::erase_if(current, [&](const std::shared_ptr<Player>& old) {
        return SamePerson(*old, *player) && old->Score() <= player->Score();
    });

    // A better result of the same person keeps the new one out; otherwise the new record
    // goes before the first lower score (after all equal ones).
    std::optional<size_t> place;
    for (size_t i = 0; i < current.size(); ++i) {
        if (SamePerson(*current[i], *player))
            return false;
        if (!place && current[i]->Score() < player->Score())
            place = i;
    }

    if (current.size() >= static_cast<size_t>(MaxPerLanguage)) {
        if (!place)
            return false;
        current.insert(current.begin() + static_cast<std::ptrdiff_t>(*place), player);
        current.resize(MaxPerLanguage);
        return true;
    }
    current.insert(place ? current.begin() + static_cast<std::ptrdiff_t>(*place) : current.end(), player);
    return true;
}

Status AddResult(const QString& dataDir, const std::shared_ptr<Player>& player, const SaveOptions& options)
{
    if (!player)
        return Status::SaveFailed;
    const QDate today = TodayOf(options.today);
    const auto lock = LockResults(dataDir, options);
    if (!lock)
        return Status::SaveFailed;

    const FileContent content = ReadResultsFile(dataDir);
    if (content.status == Status::ReadFailed)
        return Status::ReadFailed;
    Lists lists;
    if (content.status == Status::Ok)
        lists = SplitRecords(content, player->Language(), today);

    MergeResult(lists.current, player);
    return SaveLocked(dataDir, lists.current, lists.others, today, options);
}

LoadResult LoadCurrentLanguageResults(const QString& dataDir, const QString& language, QDate today)
{
    return Load(dataDir, language, today, true);
}

LoadResult LoadOtherLanguageResults(const QString& dataDir, const QString& language, QDate today)
{
    return Load(dataDir, language, today, false);
}

Status SaveResults(const QString& dataDir, const ResultList& current, const ResultList& others,
    const SaveOptions& options)
{
    const auto lock = LockResults(dataDir, options);
    if (!lock)
        return Status::SaveFailed;
    return SaveLocked(dataDir, current, others, TodayOf(options.today), options);
}

} // namespace Files
