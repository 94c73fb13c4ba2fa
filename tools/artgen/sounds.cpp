// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound effects, synthesised from sines, a little noise and envelopes,
// and written as 16-bit mono PCM WAV files.

#include "artgen.h"

#include <QByteArray>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Every sample count, time step and the WAV header use this one rate, so the highest frequency a
// sample can carry is 11025 Hz, above every partial any sound here asks for.
constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

Samples silence(double seconds)
{
    // Rounds to the nearest whole sample: 0.030 s gives lround(661.5) = 662 zeros, the buffer a
    // sound then writes into.
    return Samples(static_cast<size_t>(std::lround(seconds * kRate)), 0.0);
}

// Seconds from the buffer's start, or from a tone's own start when addTone passes its loop index.
double timeOf(size_t i) { return static_cast<double>(i) / kRate; }

// Linear fade in over `attack` and out over the last `release` seconds.
double fades(double t, double length, double attack, double release)
{
    // The two gains multiply, so both apply where attack and release overlap; a zero attack or
    // release skips that ramp. Example with length 0.2 and release 0.05: at t = 0.175 the factor
    // is (0.2 - 0.175) / 0.05 = 0.5, and past the end it is held at 0, never negative.
    double g = 1.0;
    if (attack > 0 && t < attack)
        g *= t / attack;
    if (release > 0 && t > length - release)
        g *= std::max(0.0, (length - t) / release);
    return g;
}

// Repeatable white noise in [-1, 1].
struct Noise {
    // Every instance starts from the same state, so keyPress and line draw the same sequence on
    // every run.
    uint32_t state = 0x2545F491u;
    double next()
    {
        // Three xorshift steps; a nonzero state never becomes zero, so the sequence cannot stall.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // State 1 maps to about -1 and state 4294967295 to exactly 1.0.
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
};

// A tone from `start` for `length` seconds whose pitch glides from f0 to f1,
// with the given harmonics (amplitude of partial 1, 2, 3, ...) and envelope.
void addTone(Samples &s, double start, double length, double f0, double f1, double amp,
             const std::vector<double> &partials, const std::function<double(double)> &env)
{
    // Phase is summed sample by sample rather than computed as 2πft, so a gliding pitch stays
    // continuous and ends at f1 instead of overshooting it.
    double phase = 0.0;
    const size_t first = static_cast<size_t>(std::lround(start * kRate));
    const size_t count = static_cast<size_t>(std::lround(length * kRate));
    // Samples past the buffer's end are dropped, so a tone that runs long is cut off.
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
        const double t = timeOf(i);
        const double f = f0 + (f1 - f0) * (t / length);
        phase += kTwoPi * f / kRate;
        double v = 0.0;
        // Partial k sounds at k+1 times the fundamental on one shared phase, so the harmonics stay
        // locked; the peak can reach amp times the sum of the partial amplitudes.
        for (size_t k = 0; k < partials.size(); ++k)
            v += partials[k] * std::sin(phase * static_cast<double>(k + 1));
        // Adds into the buffer, so overlapping tones mix and nothing here limits the sum.
        s[first + i] += amp * env(t) * v;
    }
}

// ----------------------------------------------------------------- sounds

Samples keyPress()
{
    Samples s = silence(0.030);
    Noise noise;
    double lp = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        lp += 0.35 * (noise.next() - lp); // soften the noise
        const double tail = fades(t, 0.030, 0.0005, 0.008);
        // The filtered click decays with a 2.5 ms time constant, the 1750 Hz ping with 6 ms and
        // the 620 Hz body with 10 ms, all under a fade reaching zero at 30 ms.
        s[i] = tail * (0.30 * std::exp(-t / 0.0025) * lp
                       + 0.32 * std::exp(-t / 0.0060) * std::sin(kTwoPi * 1750 * t)
                       + 0.12 * std::exp(-t / 0.0100) * std::sin(kTwoPi * 620 * t));
    }
    return s;
}

Samples error()
{
    constexpr double len = 0.200;
    Samples s = silence(len);
    // A low, slightly sagging sawtooth with a quieter detuned twin for body.
    std::vector<double> saw;
    // Amplitude 1/k approximates a sawtooth; twelve partials on 118 Hz reach only about 1.4 kHz,
    // and their sum of about 3.1 keeps the louder voice below 0.19 × 3.1 ≈ 0.59.
    for (int k = 1; k <= 12; ++k)
        saw.push_back(1.0 / k);
    auto env = [](double t) { return fades(t, len, 0.006, 0.050); };
    addTone(s, 0, len, 118, 104, 0.19, saw, env);
    // 1.5 Hz above the first voice, so the two beat slowly while both glide down by 14 Hz.
    addTone(s, 0, len, 119.5, 105.5, 0.08, saw, env);
    return s;
}

Samples line()
{
    constexpr double len = 0.250;
    Samples s = silence(len);
    // Whoosh: low-passed noise swelling up, with its filter opening.
    Noise noise;
    double lp = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The filter coefficient widens from 0.04 to 0.29 over the first 90 ms, letting more highs
        // through as the whoosh builds.
        const double open = 0.04 + 0.25 * std::min(1.0, t / 0.09);
        lp += open * (noise.next() - lp);
        // Both branches equal 1 at 90 ms, so the quadratic rise hands over to the 30 ms decay
        // without a step.
        const double swell = t < 0.09 ? std::pow(t / 0.09, 2.0) : std::exp(-(t - 0.09) / 0.030);
        s[i] += 0.60 * swell * lp;
    }
    // Thud: a low sine dropping in pitch as the line lands.
    constexpr double at = 0.085;
    double phase = 0.0;
    // Starts at sample 0.085 × 22050 = 1874.25, truncated to 1874, just before the whoosh peaks.
    for (size_t i = static_cast<size_t>(at * kRate); i < s.size(); ++i) {
        const double t = timeOf(i) - at;
        // Pitch falls from 178 Hz at the landing towards 48 Hz.
        const double f = 48 + 130 * std::exp(-t / 0.030);
        phase += kTwoPi * f / kRate;
        // A fade length of len - at makes the release end exactly at the buffer's end.
        const double env = fades(t, len - at, 0.002, 0.030) * std::exp(-t / 0.060);
        s[i] += 0.50 * env * std::sin(phase);
    }
    return s;
}

Samples endOfGame()
{
    constexpr double len = 1.0;
    Samples s = silence(len);
    const std::vector<double> bell = {1.0, 0.28, 0.12, 0.05};
    // G4 C5 E5 G5 up to a ringing C major chord.
    const double run[] = {392.00, 523.25, 659.26, 783.99};
    for (int i = 0; i < 4; ++i) {
        // Notes enter at 0, 0.11, 0.22 and 0.33 s and each rings to the end of the buffer, where
        // its release fade finishes.
        const double start = 0.11 * i, length = len - start;
        addTone(s, start, length, run[i], run[i], 0.17, bell, [length](double t) {
            return fades(t, length, 0.004, 0.08) * std::exp(-t / 0.22);
        });
    }
    const double chord[] = {523.25, 659.26, 783.99, 1046.50};
    for (double f : chord) {
        // The chord enters one step after the last note of the run and decays more slowly, with a
        // 0.35 s time constant.
        constexpr double start = 0.44, length = len - start;
        addTone(s, start, length, f, f, 0.13, bell, [length](double t) {
            return fades(t, length, 0.005, 0.15) * std::exp(-t / 0.35);
        });
    }
    return s;
}

Samples beep(double length, double freq, double release)
{
    Samples s = silence(length);
    // The fundamental plus a faint third harmonic and no second.
    addTone(s, 0, length, freq, freq, 0.42, {1.0, 0.0, 0.12}, [=](double t) {
        return fades(t, length, 0.004, release);
    });
    return s;
}

Samples twoTone(double fa, double fb)
{
    constexpr double len = 0.200, split = 0.095;
    Samples s = silence(len);
    // One oscillator that jumps pitch half way, so the join does not click.
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // Only the phase step changes at the split; the phase carries on, so the waveform has no
        // jump.
        const double f = t < split ? fa : fb;
        phase += kTwoPi * f / kRate;
        // A Gaussian gain dip centred on the split: 0.65 at t = 0.095, back to about 0.87 six
        // milliseconds either side.
        const double dip = 1.0 - 0.35 * std::exp(-std::pow((t - split) / 0.006, 2.0));
        s[i] = 0.40 * fades(t, len, 0.004, 0.040) * dip
               * (std::sin(phase) + 0.10 * std::sin(3 * phase));
    }
    return s;
}

// ------------------------------------------------------------------ WAV

void put16(QByteArray &b, uint16_t v)
{
    // WAV is little-endian: low byte first.
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>(v >> 8));
}

void put32(QByteArray &b, uint32_t v)
{
    // Low half first, so 0x12345678 is written as 78 56 34 12.
    put16(b, static_cast<uint16_t>(v & 0xffff));
    put16(b, static_cast<uint16_t>(v >> 16));
}

QByteArray wav(const Samples &s)
{
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    QByteArray b;
    b.reserve(44 + static_cast<int>(dataBytes));
    b.append("RIFF");
    // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
    // data.
    put32(b, 36 + dataBytes);
    b.append("WAVE");
    b.append("fmt ");
    put32(b, 16);          // chunk size
    put16(b, 1);           // PCM
    put16(b, 1);           // mono
    put32(b, kRate);       // sample rate
    // Rate times block align: 22050 × 2 = 44100.
    put32(b, kRate * 2);   // bytes per second
    put16(b, 2);           // block align
    put16(b, 16);          // bits per sample
    b.append("data");
    put32(b, dataBytes);
    for (double v : s) {
        // Clamping first makes clipped input saturate instead of wrapping; example: -0.5 gives
        // lround(-16383.5) = -16384.
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        // Going through int16_t keeps the two's-complement bits, so -16384 is written as 0xC000.
        put16(b, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return b;
}

bool save(const QDir &out, const QString &name, const Samples &s, QStringList &written)
{
    const QString rel = QStringLiteral("sounds/") + name;
    double peak = 0.0;
    for (double v : s)
        peak = std::max(peak, std::abs(v));
    // Only a report: the samples are still written, saturated by the clamp in wav().
    if (peak > 1.0)
        std::printf("  %s clips (peak %.2f)\n", qPrintable(rel), peak);

    QSaveFile f(out.filePath(rel));
    // QSaveFile replaces the target only on commit, so a failed step leaves any existing file
    // untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(wav(s)) < 0 || !f.commit()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(rel));
        return false;
    }
    // Only committed files are recorded.
    written << rel;
    return true;
}

} // namespace

bool writeSounds(const QDir &out, QStringList &written)
{
    // The && chain stops at the first failure, leaving earlier sounds on disk and in written.
    // Lights2 is one octave above Lights1; SoundOff plays SoundOn's two pitches in reverse.
    return save(out, QStringLiteral("KeyPress.wav"), keyPress(), written)
        && save(out, QStringLiteral("Error.wav"), error(), written)
        && save(out, QStringLiteral("Line.wav"), line(), written)
        && save(out, QStringLiteral("Eog.wav"), endOfGame(), written)
        && save(out, QStringLiteral("Lights1.wav"), beep(0.150, 587.33, 0.030), written)
        && save(out, QStringLiteral("Lights2.wav"), beep(0.300, 1174.66, 0.090), written)
        && save(out, QStringLiteral("SoundOn.wav"), twoTone(523.25, 783.99), written)
        && save(out, QStringLiteral("SoundOff.wav"), twoTone(783.99, 523.25), written);
}
