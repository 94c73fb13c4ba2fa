// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/resultlinereading.h"

#include "results/codepage.h"
#include "results/resultdates.h"
#include "results/resultrecord.h"
#include "results/scrambling.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <limits>
#include <vector>

// The writer puts "***" for a line feed of the scrambled text but leaves the text's own
// asterisks as they are, so a run of three or more asterisks can be read in more than one way.
// Each reading of a run fixes where the following bytes stand in the key cycle: a wrong one
// moves the rest of the line onto the wrong key letters and breaks the record's fields.
// Readings that keep the fields whole differ only inside the runs, in the characters that stand
// there for an asterisk (°, ż, ş at the three key positions) or for a line feed (an unassigned
// byte, ź, š); the reading in Czech, Slovak, Polish and German letters wins. Between texts of
// those letters no two records share a line; "żš" and "źş" do (as do a few strings with ş and
// °), and read as the first. In the earlier format an asterisk stands for P, A or Z and a line
// feed for p, a or z, all ordinary letters; there a small letter right before a capital counts
// against a reading.
//
// A reading is judged by, in this order: how many of its fields are broken, how many unusual
// characters it holds, how many small letters stand right before a capital. Among equally good
// readings the one that takes a line feed at the first place where there is a choice wins.
//
// The best reading is found by dynamic programming over the line. What a run's reading means
// for the rest of the line is only the key position after it, how many "|" stand before it and
// whether the last character was a small letter; every run of a whole record lies in one of the
// three text fields, before the third "|".
namespace Files {

namespace {

struct Cost {
    int faults = 0;
    int unusual = 0;
    int caseBreaks = 0;

    Cost operator+(const Cost& o) const { return {faults + o.faults, unusual + o.unusual, caseBreaks + o.caseBreaks}; }
    bool operator==(const Cost&) const = default;
    bool operator<(const Cost& o) const
    {
        if (faults != o.faults)
            return faults < o.faults;
        if (unusual != o.unusual)
            return unusual < o.unusual;
        return caseBreaks < o.caseBreaks;
    }
};

constexpr Cost kNever {std::numeric_limits<int>::max() / 4, 0, 0};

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

// What the judge needs of each byte value, once.
struct ByteLook {
    std::array<int, 256> unusual {};
    std::array<bool, 256> lower {};
    std::array<bool, 256> upper {};

    ByteLook()
    {
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);
        const QString text = CodePage::FromCodePage(all);
        for (int b = 0; b < 256; ++b) {
            unusual[b] = Unusualness(text[b]);
            lower[b] = text[b].isLower();
            upper[b] = text[b].isUpper();
        }
    }
};

const ByteLook& Look()
{
    static const ByteLook look;
    return look;
}

// Broken fields of a record text: no closing "|", a wrong number of fields, a number, date or
// language code that does not read. The three text fields take anything.
int Faults(QStringView text)
{
    int faults = text.endsWith(QLatin1Char('|')) ? 0 : 1;
    const QList<QStringView> pieces = text.split(QLatin1Char('|'));
    if (pieces.size() < 9 || pieces.size() > 11)
        ++faults;
    for (int i = 3; i <= 5 && i < pieces.size(); ++i)
        faults += FieldNumber(pieces[i]) ? 0 : 1;
    if (pieces.size() > 6 && !ParseRecordDate(pieces[6]))
        ++faults;
    if (pieces.size() > 7 && !LanguageCodes().contains(pieces[7].toString()))
        ++faults;
    for (int i = 8; i <= 9 && i + 2 <= pieces.size(); ++i)
        faults += FieldNumber(pieces[i]) ? 0 : 1;
    return faults;
}

// A stretch of the line: bytes read as they stand, or a run of three or more asterisks.
struct Piece {
    qsizetype begin;
    qsizetype length;
};

// What is known at a place of the line: the key position of the next byte, how many "|" came
// before and whether the last character was a small letter. Bars are counted up to three: a
// run after the third breaks a field, so such a reading is never a whole record and need not
// be told apart from other broken ones.
constexpr int kMaxBars = 3;
constexpr int kStates = 3 * (kMaxBars + 1) * 2;

struct State {
    int phase = 0;
    int bars = 0;
    bool lastLower = false;

    int Index() const { return (phase * (kMaxBars + 1) + bars) * 2 + (lastLower ? 1 : 0); }
    static State At(int index) { return {index / 2 / (kMaxBars + 1), index / 2 % (kMaxBars + 1), index % 2 == 1}; }
};

// The ways a run goes on: a line feed written as "***" first, then an asterisk of its own.
constexpr std::array<std::pair<char, qsizetype>, 2> kTokens {{{'\n', 3}, {'*', 1}}};

class LineReader {
public:
    LineReader(QByteArrayView line, bool currentFormat)
        : line_(line)
        , currentFormat_(currentFormat)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < line.size();) {
            qsizetype j = i;
            while (j < line.size() && line[j] == '*')
                ++j;
            if (j - i >= 3) {
                segments_.push_back({start, i - start});
                runs_.push_back({i, j - i});
                start = j;
            }
            i = j > i ? j : i + 1;
        }
        segments_.push_back({start, line.size() - start});
        if (runs_.empty())
            return;

        for (int phase = 0; phase < 3; ++phase) {
            asterisk_[phase] = PlainByte('*', phase);
            lineFeed_[phase] = PlainByte('\n', phase);
        }
        segmentPlain_.resize(segments_.size());
        segmentLook_.resize(segments_.size());
        for (size_t i = 0; i < segments_.size(); ++i) {
            for (int phase = 0; phase < 3; ++phase) {
                segmentPlain_[i][phase] = Unscramble(line_.sliced(segments_[i].begin, segments_[i].length), phase);
                segmentLook_[i][phase] = LookAt(segmentPlain_[i][phase]);
            }
        }
    }

    QByteArray Read()
    {
        if (runs_.empty())
            return currentFormat_ ? Scrambling::UnscrambleBytes(line_) : Scrambling::XorBytes(line_);
        ComputeCostsToGo();

        QByteArray plain;
        plain.reserve(line_.size());
        State state;
        for (size_t r = 0; r < runs_.size(); ++r) {
            state = Emit(r, state, plain);
            state = EmitRun(r, state, plain);
        }
        Emit(segments_.size() - 1, state, plain);
        return plain;
    }

private:
    // The bytes unscrambled as if the first of them stood at key position `phase`.
    QByteArray Unscramble(QByteArrayView bytes, int phase) const
    {
        QByteArray padded(phase, '\0');
        padded.append(bytes);
        const QByteArray plain = currentFormat_ ? Scrambling::UnscrambleBytes(padded) : Scrambling::XorBytes(padded);
        return plain.sliced(phase);
    }

    uint8_t PlainByte(char scrambled, int phase) const
    {
        return static_cast<uint8_t>(Unscramble(QByteArrayView(&scrambled, 1), phase).at(0));
    }

    // What a segment's characters add up to, whatever came before it.
    struct SegmentLook {
        Cost cost;
        bool empty = true;
        int phaseShift = 0;
        int bars = 0;
        bool firstUpper = false;
        bool lastLower = false;
    };

    static SegmentLook LookAt(const QByteArray& plain)
    {
        SegmentLook look;
        look.empty = plain.isEmpty();
        look.phaseShift = static_cast<int>(plain.size() % 3);
        for (qsizetype i = 0; i < plain.size(); ++i) {
            const auto b = static_cast<uint8_t>(plain[i]);
            if (i == 0)
                look.firstUpper = Look().upper[b];
            else
                look.cost = look.cost + Cost {0, 0, Look().lower[static_cast<uint8_t>(plain[i - 1])] && Look().upper[b] ? 1 : 0};
            look.cost.unusual += Look().unusual[b];
            look.bars += b == '|' ? 1 : 0;
            look.lastLower = Look().lower[b];
        }
        return look;
    }

    uint8_t TokenPlain(char token, int phase) const
    {
        return token == '*' ? asterisk_[phase] : lineFeed_[phase];
    }

    // Cost and following state of one character read in `state`.
    Cost CharCost(uint8_t b, const State& state) const
    {
        return {0, Look().unusual[b], state.lastLower && Look().upper[b] ? 1 : 0};
    }

    State After(uint8_t b, State state) const
    {
        state.phase = (state.phase + 1) % 3;
        if (b == '|')
            state.bars = std::min(state.bars + 1, kMaxBars);
        state.lastLower = Look().lower[b];
        return state;
    }

    // Segment i read from `state`: its cost (without faults) and the state after it.
    std::pair<Cost, State> Walk(size_t i, State state) const
    {
        const SegmentLook& look = segmentLook_[i][state.phase];
        if (look.empty)
            return {Cost {}, state};
        const Cost cost = look.cost + Cost {0, 0, state.lastLower && look.firstUpper ? 1 : 0};
        state.phase = (state.phase + look.phaseShift) % 3;
        state.bars = std::min(state.bars + look.bars, kMaxBars);
        state.lastLower = look.lastLower;
        return {cost, state};
    }

    // From each state at the start of the last segment: that segment's cost and the faults of
    // the record. The text fields before it do not count, so they stand in as empty ones and
    // one character of the run before it.
    std::array<Cost, kStates> TailCosts() const
    {
        std::array<Cost, kStates> costs {};
        const size_t tail = segments_.size() - 1;
        for (int s = 0; s < kStates; ++s) {
            const State state = State::At(s);
            int faults = 0;
            if (state.lastLower) {
                faults = costs[s - 1].faults; // the same text as the state before
            } else {
                const QString text = QString(state.bars, QLatin1Char('|')) + QLatin1Char('x')
                    + CodePage::FromCodePage(segmentPlain_[tail][state.phase]);
                faults = Faults(text);
            }
            costs[s] = Cost {faults, 0, 0};
        }
        for (int s = 0; s < kStates; ++s)
            costs[s] = costs[s] + Walk(tail, State::At(s)).first;
        return costs;
    }

    void ComputeCostsToGo()
    {
        const size_t runCount = runs_.size();
        runToGo_.assign(runCount, {});
        std::array<Cost, kStates> next = TailCosts();
        for (size_t r = runCount; r-- > 0;) {
            const qsizetype n = runs_[r].length;
            std::vector<std::array<Cost, kStates>>& toGo = runToGo_[r];
            toGo.assign(static_cast<size_t>(n) + 1, {});
            toGo[static_cast<size_t>(n)] = next;
            for (qsizetype i = n - 1; i >= 0; --i) {
                for (int s = 0; s < kStates; ++s) {
                    const State state = State::At(s);
                    Cost best = kNever;
                    for (const auto& [token, width] : kTokens) {
                        if (i + width > n)
                            continue;
                        const uint8_t b = TokenPlain(token, state.phase);
                        const Cost cost = CharCost(b, state) + toGo[static_cast<size_t>(i + width)][After(b, state).Index()];
                        if (cost < best)
                            best = cost;
                    }
                    toGo[static_cast<size_t>(i)][s] = best;
                }
            }
            // The segment before the run; a run after the third "|" breaks a field.
            std::array<Cost, kStates> atSegment {};
            for (int s = 0; s < kStates; ++s) {
                const auto [cost, after] = Walk(r, State::At(s));
                const Cost misplaced {after.bars >= 3 ? 1 : 0, 0, 0};
                atSegment[s] = cost + misplaced + toGo[0][after.Index()];
            }
            next = atSegment;
        }
    }


    State Emit(size_t i, State state, QByteArray& plain) const
    {
        const QByteArray& bytes = segmentPlain_[i][state.phase];
        for (const char c : bytes)
            state = After(static_cast<uint8_t>(c), state);
        plain += bytes;
        return state;
    }

    State EmitRun(size_t r, State state, QByteArray& plain) const
    {
        const std::vector<std::array<Cost, kStates>>& toGo = runToGo_[r];
        const qsizetype n = runs_[r].length;
        for (qsizetype i = 0; i < n;) {
            for (const auto& [token, width] : kTokens) {
                if (i + width > n)
                    continue;
                const uint8_t b = TokenPlain(token, state.phase);
                const State after = After(b, state);
                if (CharCost(b, state) + toGo[static_cast<size_t>(i + width)][after.Index()] == toGo[static_cast<size_t>(i)][state.Index()]) {
                    plain.append(static_cast<char>(b));
                    state = after;
                    i += width;
                    break;
                }
            }
        }
        return state;
    }

    QByteArrayView line_;
    bool currentFormat_;
    std::vector<Piece> segments_;
    std::vector<Piece> runs_;
    std::array<uint8_t, 3> asterisk_ {};
    std::array<uint8_t, 3> lineFeed_ {};
    std::vector<std::array<QByteArray, 3>> segmentPlain_;
    std::vector<std::array<SegmentLook, 3>> segmentLook_;
    std::vector<std::vector<std::array<Cost, kStates>>> runToGo_;
};

} // namespace

QByteArray UnscrambleResultLine(QByteArrayView line, bool currentFormat)
{
    return LineReader(line, currentFormat).Read();
}

} // namespace Files
