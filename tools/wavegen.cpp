// wavegen: renders a small text recipe of tones and noise bursts into a
// 16-bit mono RIFF WAVE file.
//
// Usage: wavegen SOURCE OUT.wav
//
// Recipe lines (a '#' that starts a word begins a comment):
//   rate 22050          samples per second (default 22050)
//   peak 0.85           level the loudest sample is scaled to (default 0.85)
//   fade 0.003          seconds of fade at both ends of the file (default 0.003)
//   segment key=value ...   a tone
//   noise   key=value ...   a burst of white noise
//
// Keys of segment and noise:
//   at=SEC       start time; default is where the previous sound ended
//   dur=SEC      length (required)
//   vol=X        level before the final scaling (default 1)
//   attack=SEC decay=SEC sustain=X release=SEC   envelope (0, 0, 1, 0)
//   cutoff=HZ cutoff1=HZ  low-pass, swept from cutoff to cutoff1 (off)
// Keys of segment only:
//   wave=sine|square|triangle|saw   (default sine)
//   f0=HZ f1=HZ  pitch at start and end (f1 defaults to f0)
//   sweep=exp|lin    how the pitch moves from f0 to f1 (default exp)
//   duty=X       square pulse width, 0.05..0.95 (default 0.5)
//   vibrato=HZ depth=SEMITONES   pitch wobble (off)
// Keys of noise only:
//   seed=N       start value of the noise generator (default 1)

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/generator_io.h"

namespace {

using tool::Error;
using tool::parse_real;
using tool::split_words;

// Turns a line-based recipe of timed tones and noise bursts into the bytes of a 16-bit mono WAVE
// file. Parsing fills a recipe of sounds and checks it before any audio is computed. Rendering
// then adds each sound into one growing buffer of doubles, which is filtered, faded and scaled as
// a whole before it is rounded to integers. The render code does not recheck its input: its
// divisions and buffer sizes rely on the limits the parser enforces.
enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class Sweep { Exp, Lin };

struct Sound {
    // Kept so that errors found after the whole recipe is read can still name the right input
    // line.
    int line = 0;
    Wave wave = Wave::Sine;
    double at = 0, dur = 0, vol = 1;
    double attack = 0, decay = 0, sustain = 1, release = 0;
    // In Hz. Zero cutoff means no filter; parse_sound makes cutoff1 nonzero whenever cutoff is
    // set.
    double cutoff = 0, cutoff1 = 0;
    double f0 = 0, f1 = 0;
    Sweep sweep = Sweep::Exp;
    // Vibrato acts only when both the rate and the depth are above zero.
    double duty = 0.5, vibrato = 0, depth = 0;
    std::uint32_t seed = 1;
};

struct Recipe {
    int rate = 22050;
    double peak = 0.85;
    double fade = 0.003;
    std::vector<Sound> sounds;
};

// Both bounds are allowed values. The key is used only for the message.
void require_range(double v, double lo, double hi, int line, const std::string& key) {
    if (v < lo || v > hi) {
        std::ostringstream msg;
        msg << key << "=" << v << " is out of range (" << lo << " .. " << hi << ")";
        throw Error{line, msg.str()};
    }
}

// Defaults are filled in first, then overridden by the keys, and the combined result is checked at
// the end because several limits depend on other keys. default_at is used only if the line has no
// at=.
Sound parse_sound(const std::vector<std::string>& words, int line, double default_at) {
    const bool is_noise = words[0] == "noise";
    Sound s;
    s.line = line;
    s.wave = is_noise ? Wave::Noise : Wave::Sine;
    s.at = default_at;

    std::map<std::string, std::string> keys;
    for (std::size_t i = 1; i < words.size(); ++i) {
        auto eq = words[i].find('=');
        // Rejects a missing '=', an empty key and an empty value, so "=3" and "dur=" both fail
        // here.
        if (eq == std::string::npos || eq == 0 || eq + 1 == words[i].size())
            throw Error{line, "expected key=value, got '" + words[i] + "'"};
        std::string key = words[i].substr(0, eq);
        // emplace leaves an existing entry alone and reports false, which is how a repeated key is
        // caught.
        if (!keys.emplace(key, words[i].substr(eq + 1)).second)
            throw Error{line, "key '" + key + "' given twice"};
    }

    // These flags tell a missing key from one written as zero: without f1 the pitch stays at f0,
    // while f1=0 is an error.
    bool have_dur = false, have_f0 = false, have_f1 = false;
    // The map yields keys in sorted order, so their order on the line has no effect.
    for (const auto& [key, value] : keys) {
        auto num = [&] { return parse_real(value, line, key); };
        if (key == "at")
            s.at = num();
        else if (key == "dur") {
            s.dur = num();
            have_dur = true;
        } else if (key == "vol")
            s.vol = num();
        else if (key == "attack")
            s.attack = num();
        else if (key == "decay")
            s.decay = num();
        else if (key == "sustain")
            s.sustain = num();
        else if (key == "release")
            s.release = num();
        else if (key == "cutoff")
            s.cutoff = num();
        else if (key == "cutoff1")
            s.cutoff1 = num();
        else if (is_noise && key == "seed") {
            double v = num();
            // Checked as a double before the cast, since converting an out-of-range double to an
            // integer is undefined.
            if (v < 0 || v > 4294967295.0 || v != std::floor(v))
                throw Error{line, "seed must be a whole number from 0 to 4294967295"};
            s.seed = static_cast<std::uint32_t>(v);
        } else if (!is_noise && key == "wave") {
            if (value == "sine")
                s.wave = Wave::Sine;
            else if (value == "square")
                s.wave = Wave::Square;
            else if (value == "triangle")
                s.wave = Wave::Triangle;
            else if (value == "saw")
                s.wave = Wave::Saw;
            else
                throw Error{line,
                            "unknown wave '" + value + "' (use sine, square, triangle or saw)"};
        } else if (!is_noise && key == "f0") {
            s.f0 = num();
            have_f0 = true;
        } else if (!is_noise && key == "f1") {
            s.f1 = num();
            have_f1 = true;
        } else if (!is_noise && key == "sweep") {
            if (value == "exp")
                s.sweep = Sweep::Exp;
            else if (value == "lin")
                s.sweep = Sweep::Lin;
            else
                throw Error{line, "unknown sweep '" + value + "' (use exp or lin)"};
        } else if (!is_noise && key == "duty")
            s.duty = num();
        else if (!is_noise && key == "vibrato")
            s.vibrato = num();
        else if (!is_noise && key == "depth")
            s.depth = num();
        else
            throw Error{line, "unknown key '" + key + "' for " + words[0]};
    }

    if (!have_dur) throw Error{line, words[0] + " needs dur="};
    if (!is_noise && !have_f0) throw Error{line, "segment needs f0="};
    if (!have_f1) s.f1 = s.f0;

    require_range(s.at, 0, 60, line, "at");
    require_range(s.dur, 0.001, 60, line, "dur");
    require_range(s.vol, 0, 10, line, "vol");
    // Each part is limited on its own first, so a negative value cannot offset a long one in the
    // sum below.
    require_range(s.attack, 0, s.dur, line, "attack");
    require_range(s.decay, 0, s.dur, line, "decay");
    require_range(s.sustain, 0, 1, line, "sustain");
    require_range(s.release, 0, s.dur, line, "release");
    // The small allowance absorbs rounding: 0.1 + 0.2 comes out slightly above 0.3 in doubles, yet
    // should fit dur=0.3.
    if (s.attack + s.decay + s.release > s.dur + 1e-9)
        throw Error{line, "attack + decay + release is longer than dur"};
    if (s.cutoff < 0 || s.cutoff1 < 0) throw Error{line, "cutoff must not be negative"};
    if (s.cutoff1 > 0 && s.cutoff == 0) throw Error{line, "cutoff1 needs cutoff"};
    // A lone cutoff becomes a constant sweep. Leaving cutoff1 at zero would make the filter's
    // sweep ratio zero and close it at once.
    if (s.cutoff > 0 && s.cutoff1 == 0) s.cutoff1 = s.cutoff;
    if (!is_noise) {
        // The exponential sweep divides by f0 and raises f1/f0 to a power, so both must be
        // positive.
        if (s.f0 <= 0 || s.f1 <= 0) throw Error{line, "f0 and f1 must be above 0"};
        require_range(s.duty, 0.05, 0.95, line, "duty");
        require_range(s.vibrato, 0, 100, line, "vibrato");
        require_range(s.depth, 0, 12, line, "depth");
    }
    return s;
}

Recipe parse_recipe(std::istream& in) {
    Recipe r;
    bool seen_rate = false, seen_peak = false, seen_fade = false;
    double cursor = 0;  // where the next sound starts by default
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so reported numbers match the input.
        ++line;
        auto words = split_words(raw);
        if (words.empty()) continue;
        const std::string& cmd = words[0];
        // Shared by the three one-value settings. The caller's flag is set here, so a second use
        // of the same setting fails.
        auto single = [&](bool& seen) {
            if (words.size() != 2) throw Error{line, cmd + " takes exactly one value"};
            if (seen) throw Error{line, cmd + " given twice"};
            seen = true;
            return parse_real(words[1], line, cmd);
        };
        if (cmd == "rate") {
            double v = single(seen_rate);
            if (v != std::floor(v) || v < 8000 || v > 96000)
                throw Error{line, "rate must be a whole number from 8000 to 96000"};
            r.rate = static_cast<int>(v);
        } else if (cmd == "peak") {
            r.peak = single(seen_peak);
            require_range(r.peak, 0.01, 0.99, line, "peak");
        } else if (cmd == "fade") {
            r.fade = single(seen_fade);
            require_range(r.fade, 0, 1, line, "fade");
        } else if (cmd == "segment" || cmd == "noise") {
            Sound s = parse_sound(words, line, cursor);
            // Follows the line just read, not the latest end so far. After at=1 dur=0.5 the next
            // default start is 1.5, even if an earlier sound runs longer.
            cursor = s.at + s.dur;
            r.sounds.push_back(s);
        } else {
            throw Error{line,
                        "unknown command '" + cmd + "' (use rate, peak, fade, segment or noise)"};
        }
    }
    if (r.sounds.empty()) throw Error{0, "recipe has no segment or noise lines"};
    // Frequencies can only be judged once the rate is known.
    const double nyquist = r.rate / 2.0;
    // Done after the loop because a rate line may come after the sounds it affects.
    for (const auto& s : r.sounds) {
        if (s.wave != Wave::Noise && (s.f0 >= nyquist || s.f1 >= nyquist))
            throw Error{s.line, "f0/f1 must stay below half the rate (" +
                                    std::to_string(r.rate / 2) + " Hz)"};
        if (s.cutoff >= nyquist || s.cutoff1 >= nyquist)
            throw Error{s.line, "cutoff must stay below half the rate"};
    }
    return r;
}

// Softens the corners of the square and saw so high notes do not alias harshly.
double poly_blep(double t, double dt) {
    // t is the phase from 0 to 1 and dt the phase step per sample. Only samples within one step of
    // the wrap are corrected: the value goes from -1 at the edge to 0 one step later. With dt at
    // most 0.5 the two zones cannot overlap.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double envelope(const Sound& s, double t) {
    double e = 1.0;
    if (t < s.attack)
        e = t / s.attack;
    else if (t < s.attack + s.decay)
        e = 1.0 - (1.0 - s.sustain) * (t - s.attack) / s.decay;
    else
        e = s.sustain;
    double left = s.dur - t;
    // Release multiplies the current level instead of replacing it, so it joins the sustain
    // without a jump. With sustain 0.5 and release 0.2, 0.1 seconds before the end gives 0.25.
    if (s.release > 0 && left < s.release) e *= std::max(0.0, left / s.release);
    return e;
}

void render_sound(const Sound& s, int rate, std::vector<double>& mix) {
    const auto start = static_cast<std::size_t>(std::llround(s.at * rate));
    const auto count = static_cast<std::size_t>(std::llround(s.dur * rate));
    // Grow only: a sound that ends earlier must not cut off one already mixed. New samples start
    // at zero, so gaps between sounds are silent.
    if (mix.size() < start + count) mix.resize(start + count, 0.0);

    const double two_pi = 2.0 * std::numbers::pi;
    double phase = 0;
    // Generator, phase and filter state start afresh for each sound, so two noise lines with equal
    // seeds produce the same raw noise.
    std::uint32_t lcg = s.seed;
    double lp1 = 0, lp2 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double x = t / s.dur;
        double v = 0;
        if (s.wave == Wave::Noise) {
            lcg = lcg * 1664525u + 1013904223u;
            // The top 24 bits map to -1 up to just below 1. The unsigned multiply above wraps by
            // design.
            v = static_cast<double>(lcg >> 8) / 8388608.0 - 1.0;
        } else {
            // Halfway from 220 to 880 Hz, exp gives 440, an equal musical interval each way, while
            // lin gives 550.
            double f =
                s.sweep == Sweep::Exp ? s.f0 * std::pow(s.f1 / s.f0, x) : s.f0 + (s.f1 - s.f0) * x;
            if (s.vibrato > 0 && s.depth > 0)
                f *= std::pow(2.0, s.depth / 12.0 * std::sin(two_pi * s.vibrato * t));
            // Vibrato can raise a pitch up to an octave past the checked limit. The cap keeps the
            // step within what poly_blep and the single phase wrap can handle.
            const double dt = std::min(f / rate, 0.5);
            switch (s.wave) {
                case Wave::Sine:
                    v = std::sin(two_pi * phase);
                    break;
                case Wave::Square: {
                    v = phase < s.duty ? 1.0 : -1.0;
                    v += poly_blep(phase, dt);
                    // Shifts the phase so the falling edge at duty lands on zero, and subtracts
                    // because that step goes down.
                    v -= poly_blep(std::fmod(phase + 1.0 - s.duty, 1.0), dt);
                    // Centre uneven pulses so they carry no DC.
                    v -= 2.0 * s.duty - 1.0;
                    break;
                }
                case Wave::Triangle:
                    v = 1.0 - 4.0 * std::abs(phase - 0.5);
                    break;
                case Wave::Saw:
                    v = 2.0 * phase - 1.0 - poly_blep(phase, dt);
                    break;
                case Wave::Noise:
                    break;
            }
            // Adding up steps keeps the wave continuous while the pitch moves; computing phase as
            // f * t would jump during sweeps and vibrato.
            phase += dt;
            if (phase >= 1.0) phase -= 1.0;
        }
        if (s.cutoff > 0) {
            const double fc = s.cutoff * std::pow(s.cutoff1 / s.cutoff, x);
            // Smoothing factor of a one-pole low-pass, recomputed per sample to follow the sweep.
            // Two such stages in a row give a steeper cut than one.
            const double a = 1.0 - std::exp(-two_pi * fc / rate);
            lp1 += a * (v - lp1);
            lp2 += a * (lp1 - lp2);
            v = lp2;
        }
        // Adds, so overlapping sounds sum. The total may exceed 1 because render scales it
        // afterwards.
        mix[start + i] += v * s.vol * envelope(s, t);
    }
}

// The order matters: the high-pass runs before the fades, since its tail would otherwise lift the
// faded end, and the peak is measured last so it reflects what is written.
std::vector<std::int16_t> render(const Recipe& r) {
    std::vector<double> mix;
    for (const auto& s : r.sounds) render_sound(s, r.rate, mix);

    // Gentle high-pass keeps the waveform centred on zero.
    const double hp = std::exp(-2.0 * std::numbers::pi * 15.0 / r.rate);
    double prev_in = 0, prev_out = 0;
    for (double& v : mix) {
        const double out = v - prev_in + hp * prev_out;
        prev_in = v;
        prev_out = out;
        v = out;
    }

    // Raised-cosine fades so the file never starts or stops on a step.
    const auto fade_n =
        std::min(mix.size() / 2, static_cast<std::size_t>(std::llround(r.fade * r.rate)));
    for (std::size_t i = 0; i < fade_n; ++i) {
        const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * (i + 0.5) / fade_n);
        mix[i] *= g;
        mix[mix.size() - 1 - i] *= g;
    }

    double top = 0;
    for (double v : mix) top = std::max(top, std::abs(v));
    // Also guards the division below, for instance when every vol is 0.
    if (top < 1e-9) throw Error{0, "recipe renders only silence"};
    // Volumes therefore only matter relative to each other: a lone sound is equally loud at
    // vol=0.1 and vol=1.
    const double scale = r.peak / top;

    std::vector<std::int16_t> pcm(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // With peak 0.85 the loudest sample becomes 27852.
        long q = std::lround(mix[i] * scale * 32767.0);
        pcm[i] = static_cast<std::int16_t>(std::clamp(q, -32767L, 32767L));
    }
    return pcm;
}

void put_u32(std::string& out, std::uint32_t v) {
    // Lowest byte first whatever the host's byte order, as RIFF requires: 22050 is written as 22
    // 56 00 00 in hex.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void put_u16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

std::string wav_bytes(const std::vector<std::int16_t>& pcm, int rate) {
    // Fits in 32 bits: at and dur are each at most 60 seconds, so 120 seconds at 96000 Hz is about
    // 23 million bytes.
    const auto data_size = static_cast<std::uint32_t>(pcm.size() * 2);
    std::string out;
    out.reserve(44 + data_size);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header, hence 36 rather than 44.
    put_u32(out, 36 + data_size);
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second, at two bytes per mono sample. The next two fields are bytes per frame and
    // bits per sample, and all must change together with the sample format.
    put_u32(out, static_cast<std::uint32_t>(rate) * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    out += "data";
    put_u32(out, data_size);
    // The cast keeps the two's complement bits, so -1 is stored as ff ff.
    for (std::int16_t s : pcm) put_u16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    return tool::run("wavegen", "OUT.wav", argc, argv, [](std::istream& in) {
        // The same recipe supplies the rate for rendering and for the header; if they differed,
        // the file would play at the wrong speed and pitch.
        const Recipe recipe = parse_recipe(in);
        return wav_bytes(render(recipe), recipe.rate);
    });
}
