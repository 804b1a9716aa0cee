// midigen: turns a readable note list into a Standard MIDI File (format 1):
// one tempo track followed by one track per instrument.
//
// Usage: midigen SOURCE OUT.mid
//
// Song lines (before the first track; a '#' that starts a word begins a comment):
//   title WORDS...      name stored in the tempo track
//   tempo 152           quarter notes per minute
//   time 4/4            time signature
//   ppq 480             ticks per quarter note
// Anywhere:
//   define NAME ... end     a named passage, played with "play"
// In a track:
//   track NAME channel=1..16 [program=1..128] [volume=0..127] [pan=0..127]
//         [reverb=0..127] [chorus=0..127]
//                       program is the General MIDI number as listed (1 = piano);
//                       channel 10 is percussion, and may be shared by
//                       several tracks
//   vel 80              velocity of the following notes
//   gate 0.9            share of each note's length that it sounds
//   repeat N ... end    play the enclosed lines N times
//   play NAME [+N|-N]   play a defined passage, shifted by N semitones
//   note words:
//     C5 F#4 Bb3        pitches (C4 = middle C, MIDI 60)
//     kick snare ...    percussion names (see drum_names), or n36 for any number
//     C4+E4+G4          a chord
//     r                 a rest
//     1/8 3/8 1/4. 1    length in whole notes, after a note, chord or rest;
//                       a note without one keeps the previous length
//     suffix ^ on a note or chord accents it, suffix ~ holds it for its full length
//     |                 bar check: fails unless the track is on a bar line
//
// Every track is closed at the same tick, the end of the last bar, so a player
// that restarts the file loops it without a gap.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/generator_io.h"

namespace {

using tool::Error;
using tool::parse_real;
using tool::split_words;

// One source line that has at least one word. read_lines drops blank lines, which is why the rest
// of the code reads words[0] without checking. number counts from 1 and includes the dropped
// lines, so errors point at the real line.
struct Line {
    int number;
    std::vector<std::string> words;
};

// Accepts text only if all of it is one number within lo..hi. std::from_chars takes a minus sign
// but no plus sign, so a leading '+' is stepped over by hand to let "+5" work as a transposition.
long parse_int(const std::string& text, int line, const std::string& what, long lo, long hi) {
    long value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (!text.empty() && text[0] == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The three tests reject bad or overflowing digits, trailing characters such as "12x", and
    // text with nothing left to read, such as "" or "+".
    if (ec != std::errc() || ptr != last || first == last)
        throw Error{line, what + ": '" + text + "' is not a whole number"};
    if (value < lo || value > hi)
        throw Error{line,
                    what + " must be from " + std::to_string(lo) + " to " + std::to_string(hi)};
    return value;
}

const std::map<std::string, int>& drum_names() {
    static const std::map<std::string, int> names = {
        {"kick", 36},      {"rim", 37},       {"snare", 38},     {"clap", 39},     {"snare2", 40},
        {"tom1", 41},      {"hat", 42},       {"tom2", 43},      {"pedalhat", 44}, {"tom3", 45},
        {"ohat", 46},      {"tom4", 47},      {"tom5", 48},      {"crash", 49},    {"tom6", 50},
        {"ride", 51},      {"china", 52},     {"bell", 53},      {"tamb", 54},     {"splash", 55},
        {"cowbell", 56},   {"crash2", 57},    {"vibraslap", 58}, {"ride2", 59},    {"bongohi", 60},
        {"bongolo", 61},   {"congamute", 62}, {"congahi", 63},   {"congalo", 64},  {"timbhi", 65},
        {"timblo", 66},    {"agogohi", 67},   {"agogolo", 68},   {"cabasa", 69},   {"shaker", 70},
        {"whistle", 71},   {"whistle2", 72},  {"guiro", 73},     {"guiro2", 74},   {"claves", 75},
        {"woodhi", 76},    {"woodlo", 77},    {"cuica", 78},     {"cuica2", 79},   {"triangle", 80},
        {"triangle2", 81},
    };
    return names;
}

struct Pitch {
    int note;
    bool fixed;  // percussion names and raw numbers are not transposed
};

// Tries a percussion name first, then n plus digits, then a letter with accidentals and an octave.
// Names and n numbers come back fixed; spelled pitches can be transposed by notes().
Pitch parse_pitch(const std::string& word, int line) {
    auto dn = drum_names().find(word);
    if (dn != drum_names().end()) return {dn->second, true};
    if (word.size() > 1 && word[0] == 'n' && std::isdigit(static_cast<unsigned char>(word[1])))
        return {static_cast<int>(parse_int(word.substr(1), line, "note number", 0, 127)), true};

    // Semitones above C rather than above A, because octave numbers change at C.
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (word.empty() || word[0] < 'A' || word[0] > 'G')
        throw Error{line, "'" + word + "' is not a note, chord, rest or length"};
    int pc = steps[word[0] - 'A'];
    std::size_t i = 1;
    // Accidentals can be stacked, and pc may leave 0..11 without wrapping. Cb4 gives -1 + 60 = 59,
    // the B just below middle C, and F##4 gives 7 + 60 = 67.
    while (i < word.size() && (word[i] == '#' || word[i] == 'b')) {
        pc += word[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i == word.size()) throw Error{line, "note '" + word + "' needs an octave, like C4"};
    long octave = parse_int(word.substr(i), line, "octave of '" + word + "'", -1, 9);
    // Octave -1 starts at 0, hence the + 1: Bb3 is 12 * 4 + 10 = 58. The octave limits alone are
    // not enough, since G#9 would be 128 and Cb-1 would be -1, so the result is checked too.
    int note = static_cast<int>(12 * (octave + 1)) + pc;
    if (note < 0 || note > 127) throw Error{line, "note '" + word + "' is outside the MIDI range"};
    return {note, false};
}

// A MIDI message at an absolute tick. bytes holds the message without its delta time, which
// put_chunk works out once the events are sorted; events may therefore be appended out of time
// order.
struct Event {
    std::uint32_t tick;
    int order;  // at one tick: setup, then note-offs, then note-ons
    std::vector<std::uint8_t> bytes;
};

// Both the collected output of a track and the cursor that notes() moves along it. pos is the tick
// where the next note starts; length, velocity and gate stay in force across lines, repeats and
// played passages until changed.
struct Track {
    std::string name;
    int channel = 0;  // 0-based
    int line = 0;
    std::vector<Event> events;
    // state while reading notes
    std::uint32_t pos = 0;
    std::uint32_t length = 0;  // last length used
    int velocity = 80;
    double gate = 0.9;
};

struct Song {
    std::string title;
    int tempo = 120;
    int beats = 4, beat_unit = 4;
    int ppq = 480;
    std::vector<Track> tracks;
    // Multiplies before dividing so that short beat units keep their precision. At ppq 480, 4/4
    // gives 1920 ticks and 6/8 gives 6 * 4 * 480 / 8 = 1440.
    std::uint32_t bar_ticks() const {
        return static_cast<std::uint32_t>(beats * 4 * ppq / beat_unit);
    }
};

// Interprets the note list by walking ranges of line indices, with no syntax tree: a repeat or
// play simply runs the same range again and appends more events to the last track. lines_ must not
// change after construction, because defines_ and the running loops hold indices and references
// into it.
class Reader {
public:
    explicit Reader(std::vector<Line> lines) : lines_(std::move(lines)) {}

    Song read() {
        run(0, lines_.size(), 0, 0);
        if (song_.tracks.empty()) throw Error{0, "note list has no tracks"};
        return song_;
    }

private:
    std::vector<Line> lines_;
    // Half-open ranges of indices into lines_, leaving out both the define line and its end.
    std::map<std::string, std::pair<std::size_t, std::size_t>> defines_;  // body line range
    Song song_;
    // Kept apart from the values so that a setting given twice is caught even when it repeats the
    // default.
    bool seen_tempo_ = false, seen_time_ = false, seen_ppq_ = false, seen_title_ = false;

    // Index of the "end" that closes the block opened at lines_[open].
    std::size_t block_end(std::size_t open, std::size_t limit) const {
        // The scan begins on the opening line itself, so depth becomes 1 before any end is met.
        // For repeat, repeat, end, end it goes 1, 2, 1, 0 and the last end is returned. limit
        // keeps the search inside the enclosing block.
        int depth = 0;
        for (std::size_t i = open; i < limit; ++i) {
            const std::string& w = lines_[i].words[0];
            if (w == "define" || w == "repeat")
                ++depth;
            else if (w == "end" && --depth == 0)
                return i;
        }
        throw Error{lines_[open].number, lines_[open].words[0] + " has no matching end"};
    }

    // The track that the following lines write to, which is the newest one. The reference lasts
    // only until start_track adds another track, as the vector may then move its elements, so
    // fetch it afresh for each line.
    Track& current(const Line& l) {
        if (song_.tracks.empty())
            throw Error{l.number, "'" + l.words[0] + "' comes before the first track line"};
        return song_.tracks.back();
    }

    // Executes lines from..to, excluding to. transpose is the sum of the shifts of all enclosing
    // plays, and depth counts enclosing repeats and plays together.
    void run(std::size_t from, std::size_t to, int transpose, int depth) {
        // A passage is already registered when its body runs, so it can find and play itself. This
        // limit ends such recursion with an error before the stack runs out.
        if (depth > 32)
            throw Error{lines_[from].number,
                        "passages nest too deeply (does a define play itself?)"};
        for (std::size_t i = from; i < to; ++i) {
            const Line& l = lines_[i];
            const std::string& cmd = l.words[0];
            // Only records where the body lies and jumps past it, so mistakes inside a passage
            // come to light when it is played. A define within a repeated or played body is
            // registered each time that body runs, and the second time counts as a duplicate.
            if (cmd == "define") {
                if (l.words.size() != 2) throw Error{l.number, "define takes one name"};
                std::size_t close = block_end(i, to);
                if (!defines_.emplace(l.words[1], std::make_pair(i + 1, close)).second)
                    throw Error{l.number, "passage '" + l.words[1] + "' is defined twice"};
                i = close;
            } else if (cmd == "repeat") {
                if (l.words.size() != 2) throw Error{l.number, "repeat takes one count"};
                long times = parse_int(l.words[1], l.number, "repeat count", 1, 999);
                // Called only for its check that a track exists; the result is not needed. The
                // play branch does the same.
                current(l);
                std::size_t close = block_end(i, to);
                // Nothing is reset between passes: each starts at the tick where the last one
                // stopped, with whatever vel, gate and note length the previous pass left behind.
                for (long k = 0; k < times; ++k) run(i + 1, close, transpose, depth + 1);
                i = close;
            } else if (cmd == "end") {
                throw Error{l.number, "end without define or repeat"};
            } else if (cmd == "play") {
                if (l.words.size() < 2 || l.words.size() > 3)
                    throw Error{l.number, "use: play NAME [+N|-N]"};
                current(l);
                auto d = defines_.find(l.words[1]);
                if (d == defines_.end())
                    throw Error{l.number, "no passage named '" + l.words[1] + "' defined above"};
                int shift = 0;
                if (l.words.size() == 3)
                    shift = static_cast<int>(parse_int(l.words[2], l.number, "transpose", -48, 48));
                // Shifts add up through nested plays. A passage played with +12 that itself plays
                // another with -5 sounds the inner one 7 semitones up.
                run(d->second.first, d->second.second, transpose + shift, depth + 1);
            } else if (cmd == "title" || cmd == "tempo" || cmd == "time" || cmd == "ppq") {
                song_setting(l);
            } else if (cmd == "track") {
                start_track(l);
            } else if (cmd == "vel") {
                if (l.words.size() != 2) throw Error{l.number, "vel takes one value"};
                // The range starts at 1 because a MIDI note-on with velocity 0 means note-off.
                current(l).velocity =
                    static_cast<int>(parse_int(l.words[1], l.number, "vel", 1, 127));
            } else if (cmd == "gate") {
                if (l.words.size() != 2) throw Error{l.number, "gate takes one value"};
                double g = parse_real(l.words[1], l.number, "gate");
                if (g <= 0 || g > 1) throw Error{l.number, "gate must be above 0 and at most 1"};
                current(l).gate = g;
            } else {
                // Any unknown first word ends up here, so a misspelt command is reported as
                // something that is not a note.
                notes(l, transpose);
            }
        }
    }

    void song_setting(const Line& l) {
        const std::string& cmd = l.words[0];
        // Tracks turn lengths into ticks as they are read. A later change of ppq or time would
        // leave the ticks already stored on a different scale.
        if (!song_.tracks.empty()) throw Error{l.number, cmd + " must come before the first track"};
        auto once = [&](bool& seen) {
            if (seen) throw Error{l.number, cmd + " given twice"};
            seen = true;
        };
        if (cmd == "title") {
            once(seen_title_);
            if (l.words.size() < 2) throw Error{l.number, "title needs some words"};
            for (std::size_t i = 1; i < l.words.size(); ++i)
                song_.title += (i > 1 ? " " : "") + l.words[i];
            return;
        }
        if (l.words.size() != 2) throw Error{l.number, cmd + " takes exactly one value"};
        const std::string& v = l.words[1];
        if (cmd == "tempo") {
            once(seen_tempo_);
            // The lower limit also keeps the tempo event valid: 20 per minute is 3,000,000
            // microseconds per quarter, which fits its three bytes.
            song_.tempo = static_cast<int>(parse_int(v, l.number, "tempo", 20, 400));
        } else if (cmd == "ppq") {
            once(seen_ppq_);
            // The header stores this in 16 bits, where a set top bit would select SMPTE time
            // instead of ticks per quarter. The upper limit stays well below that bit.
            song_.ppq = static_cast<int>(parse_int(v, l.number, "ppq", 24, 3840));
        } else {
            once(seen_time_);
            auto slash = v.find('/');
            if (slash == std::string::npos) throw Error{l.number, "time looks like 4/4"};
            song_.beats =
                static_cast<int>(parse_int(v.substr(0, slash), l.number, "beats per bar", 1, 32));
            song_.beat_unit =
                static_cast<int>(parse_int(v.substr(slash + 1), l.number, "beat unit", 1, 32));
            int u = song_.beat_unit;
            // The file stores the beat unit as a power of two. u & (u - 1) clears the lowest set
            // bit, so 8 leaves 0 and passes while 6 leaves 4 and fails.
            if ((u & (u - 1)) != 0) throw Error{l.number, "beat unit must be 1, 2, 4, 8, 16 or 32"};
        }
    }

    // Checks the keys, then queues the track's setup messages at tick 0. The track joins the song
    // only at the end, which also makes it the one that current() returns.
    void start_track(const Line& l) {
        if (l.words.size() < 3) throw Error{l.number, "use: track NAME channel=N [program=N] ..."};
        Track t;
        t.name = l.words[1];
        t.line = l.number;
        // A first note without a length is a quarter note.
        t.length = static_cast<std::uint32_t>(song_.ppq);
        // Holds only the keys that were given, so an absent one can be told from one set to 0.
        std::map<std::string, int> keys;
        for (std::size_t i = 2; i < l.words.size(); ++i) {
            const std::string& w = l.words[i];
            auto eq = w.find('=');
            if (eq == std::string::npos || eq == 0)
                throw Error{l.number, "expected key=value, got '" + w + "'"};
            std::string key = w.substr(0, eq);
            long lo = 0, hi = 127;
            if (key == "channel") {
                lo = 1;
                hi = 16;
            } else if (key == "program") {
                lo = 1;
                hi = 128;
            } else if (key != "volume" && key != "pan" && key != "reverb" && key != "chorus")
                throw Error{l.number, "unknown track key '" + key + "'"};
            if (!keys.emplace(key,
                              static_cast<int>(parse_int(w.substr(eq + 1), l.number, key, lo, hi)))
                     .second)
                throw Error{l.number, "key '" + key + "' given twice"};
        }
        if (!keys.count("channel")) throw Error{l.number, "track needs channel="};
        t.channel = keys["channel"] - 1;
        // Percussion may be split over several tracks (say, kit and hats) to
        // give each its own velocity; melodic tracks each need a channel.
        bool shared = false;
        for (const auto& other : song_.tracks) {
            if (other.channel != t.channel) continue;
            // Index 9 is channel 10 as written in the source.
            if (t.channel != 9)
                throw Error{l.number, "channel " + std::to_string(t.channel + 1) +
                                          " is already used by track " + other.name};
            shared = true;
        }

        // Setup events share tick 0 and order 0. The stable sort in put_chunk keeps them in the
        // order of these calls: name, program, controllers.
        auto put = [&](std::vector<std::uint8_t> bytes) {
            t.events.push_back({0, 0, std::move(bytes)});
        };
        // Up to 127, the length fits in the single byte written below; beyond that it would need a
        // variable-length number, as the song title uses.
        if (t.name.size() > 127) throw Error{l.number, "track name is too long"};
        std::vector<std::uint8_t> name = {0xff, 0x03, static_cast<std::uint8_t>(t.name.size())};
        name.insert(name.end(), t.name.begin(), t.name.end());
        put(name);
        // The channel forms the low four bits of each status byte, ready to be combined with the
        // message type.
        const auto status = static_cast<std::uint8_t>(t.channel);
        if (keys.count("program"))
            put({static_cast<std::uint8_t>(0xc0 | status),
                 static_cast<std::uint8_t>(keys["program"] - 1)});
        // Sends a controller value if the key was given, else the fallback; a negative fallback
        // sends nothing. An explicit key is therefore honoured even on a shared channel.
        auto cc = [&](std::uint8_t number, const char* key, int fallback) {
            int v = keys.count(key) ? keys[key] : fallback;
            if (v >= 0)
                put({static_cast<std::uint8_t>(0xb0 | status), number,
                     static_cast<std::uint8_t>(v)});
        };
        // Only the first track on a channel sets its defaults, so a later one
        // does not undo what the first asked for.
        cc(7, "volume", shared ? -1 : 100);
        cc(10, "pan", shared ? -1 : 64);
        cc(91, "reverb", -1);
        cc(93, "chorus", -1);
        song_.tracks.push_back(std::move(t));
    }

    // Turns a length word into ticks, refusing any that would need rounding, since rounded lengths
    // would drift away from the bar lines. The result is at least 1.
    std::uint32_t parse_length(const std::string& w, int line) const {
        std::string text = w;
        bool dotted = false;
        if (!text.empty() && text.back() == '.') {
            dotted = true;
            text.pop_back();
        }
        long num = 1, den = 1;
        auto slash = text.find('/');
        if (slash == std::string::npos) {
            num = parse_int(text, line, "length", 1, 64);
        } else {
            num = parse_int(text.substr(0, slash), line, "length", 1, 64);
            den = parse_int(text.substr(slash + 1), line, "length", 1, 256);
        }
        // Both sides carry a factor of 2 so that a dot, worth 3/2, stays in whole numbers. At ppq
        // 480, 1/4. gives 5760 / 8 = 720 ticks and 1/12 gives 3840 / 24 = 160, while 1/7 leaves a
        // remainder and is refused.
        long whole = 4L * song_.ppq * num * (dotted ? 3 : 2);
        long div = den * 2;
        if (whole % div != 0)
            throw Error{line, "length " + w + " is not a whole number of ticks at ppq " +
                                  std::to_string(song_.ppq)};
        return static_cast<std::uint32_t>(whole / div);
    }

    // Expresses ticks as a reduced fraction of a whole note, in the notation the source uses: 480
    // of 1920 becomes 1/4.
    static std::string fraction(std::uint32_t ticks, std::uint32_t whole) {
        std::uint32_t g = std::gcd(ticks, whole);
        return std::to_string(ticks / g) + "/" + std::to_string(whole / g);
    }

    void notes(const Line& l, int transpose) {
        Track& t = current(l);
        const auto whole = static_cast<std::uint32_t>(4 * song_.ppq);
        for (std::size_t i = 0; i < l.words.size(); ++i) {
            std::string w = l.words[i];
            if (w == "|") {
                std::uint32_t off = t.pos % song_.bar_ticks();
                if (off != 0)
                    throw Error{l.number, "bar check failed: track " + t.name + " is " +
                                              fraction(off, whole) + " past a bar line"};
                continue;
            }
            // A length that belongs to a note is consumed together with it further down, so one
            // met here is stray, for instance a second length in a row.
            if (std::isdigit(static_cast<unsigned char>(w[0])))
                throw Error{l.number, "length " + w + " does not follow a note, chord or rest"};

            bool accent = false, hold = false;
            // Suffixes may come in either order and apply to the whole chord. The size test leaves
            // a lone ^ or ~ in place, to be rejected as a pitch.
            while (w.size() > 1 && (w.back() == '^' || w.back() == '~')) {
                (w.back() == '^' ? accent : hold) = true;
                w.pop_back();
            }
            // The length must be on the same line as its note. It is stored in the track, so one
            // given to a rest also carries over to later notes.
            if (i + 1 < l.words.size() &&
                std::isdigit(static_cast<unsigned char>(l.words[i + 1][0])))
                t.length = parse_length(l.words[++i], l.number);

            if (w != "r") {
                std::vector<int> chord;
                std::size_t start = 0;
                while (true) {
                    std::size_t plus = w.find('+', start);
                    std::string part = w.substr(
                        start, plus == std::string::npos ? std::string::npos : plus - start);
                    // Catches a leading, trailing or doubled plus sign.
                    if (part.empty()) throw Error{l.number, "empty note in chord '" + w + "'"};
                    Pitch p = parse_pitch(part, l.number);
                    int note = p.note;
                    // On the percussion channel a note number selects an instrument, so even
                    // spelled pitches such as C4 stay put there.
                    if (!p.fixed && t.channel != 9) note += transpose;
                    if (note < 0 || note > 127)
                        throw Error{l.number, "'" + part + "' transposed leaves the MIDI range"};
                    chord.push_back(note);
                    if (plus == std::string::npos) break;
                    start = plus + 1;
                }
                // An accent stops at the top of the MIDI range: 120 becomes 127, not 136.
                const int vel = std::min(127, t.velocity + (accent ? 16 : 0));
                // A quarter note of 480 ticks at gate 0.9 sounds for 432; when held it sounds for
                // all 480, and its note-off falls on the tick where the next note starts.
                auto sounding =
                    static_cast<std::uint32_t>(std::lround(t.length * (hold ? 1.0 : t.gate)));
                // Rounding can give 0 for a very short note. Its note-off would then share the
                // note-on's tick and sort ahead of it, leaving the note sounding.
                sounding = std::max<std::uint32_t>(1, sounding);
                const auto ch = static_cast<std::uint8_t>(t.channel);
                for (int note : chord) {
                    const auto n = static_cast<std::uint8_t>(note);
                    // Order 2 puts note-ons after the note-offs of the same tick. When a held note
                    // is followed by the same pitch, the old note ends first; the other way round,
                    // the off would silence the new note.
                    t.events.push_back({t.pos,
                                        2,
                                        {static_cast<std::uint8_t>(0x90 | ch), n,
                                         static_cast<std::uint8_t>(vel)}});
                    t.events.push_back(
                        {t.pos + sounding, 1, {static_cast<std::uint8_t>(0x80 | ch), n, 0x40}});
                }
            }
            // Advances by the full length whatever the gate, so shortened notes stay on the beat.
            // A rest does only this.
            t.pos += t.length;
        }
    }
};

// Appends a MIDI variable-length number: seven bits a byte, highest group first, with the top bit
// set on all but the last byte. The groups are collected lowest first and then reversed: 480 gives
// 0x60 and 0x83, written as 83 60. Five bytes hold any 32-bit value.
void put_vlq(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7f;
    while ((v >>= 7) != 0) buf[n++] = static_cast<std::uint8_t>(0x80 | (v & 0x7f));
    while (n > 0) out.push_back(buf[--n]);
}

// Appends the lowest bytes of v with the most significant first, as MIDI files require: 480 in two
// bytes is 01 e0.
void put_be(std::string& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Writes one track chunk. events is taken by value, so sorting leaves the song untouched. end_tick
// must not lie before the last event, or the final unsigned subtraction would wrap; midi_bytes
// ensures this.
void put_chunk(std::string& out, std::vector<Event> events, std::uint32_t end_tick) {
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> data;
    std::uint32_t now = 0;
    for (const auto& e : events) {
        // The sort guarantees that this difference is not negative. Events at 0, 432 and 480 get
        // the deltas 0, 432 and 48.
        put_vlq(data, e.tick - now);
        now = e.tick;
        data.insert(data.end(), e.bytes.begin(), e.bytes.end());
    }
    put_vlq(data, end_tick - now);
    data.insert(data.end(), {0xff, 0x2f, 0x00});
    out += "MTrk";
    // The size comes before the contents, which is why the data is built in full first.
    put_be(out, static_cast<std::uint32_t>(data.size()), 4);
    out.append(data.begin(), data.end());
}

std::string midi_bytes(const Song& song) {
    // End at the bar line after the last sounding note, the same tick in every track.
    std::uint32_t last = 0;
    for (const auto& t : song.tracks) {
        // The cursor matters as well as the events, because a closing rest moves it without
        // leaving an event.
        last = std::max(last, t.pos);
        for (const auto& e : t.events) last = std::max(last, e.tick);
    }
    const std::uint32_t bar = song.bar_ticks();
    // Rounds up to a whole bar. With 1920 ticks to the bar, 2000 becomes 3840 and 1920 stays as it
    // is. A song without notes still lasts one bar.
    const std::uint32_t end = std::max(bar, (last + bar - 1) / bar * bar);

    std::string out = "MThd";
    put_be(out, 6, 4);
    put_be(out, 1, 2);
    // One more than the song's tracks, for the tempo track written first.
    put_be(out, static_cast<std::uint32_t>(song.tracks.size() + 1), 2);
    put_be(out, static_cast<std::uint32_t>(song.ppq), 2);

    std::vector<Event> tempo;
    if (!song.title.empty()) {
        std::vector<std::uint8_t> name = {0xff, 0x03};
        put_vlq(name, static_cast<std::uint32_t>(song.title.size()));
        name.insert(name.end(), song.title.begin(), song.title.end());
        tempo.push_back({0, 0, name});
    }
    // Finds the exponent of the beat unit, so 4 gives 2 and 8 gives 3. The loop is exact because
    // song_setting admits only powers of two.
    std::uint8_t log2_unit = 0;
    while ((1 << log2_unit) < song.beat_unit) ++log2_unit;
    tempo.push_back(
        {0, 0, {0xff, 0x58, 0x04, static_cast<std::uint8_t>(song.beats), log2_unit, 24, 8}});
    // MIDI stores tempo as microseconds per quarter note, in three bytes with the highest first. A
    // tempo of 152 gives 394736, written as 06 05 f0.
    const auto usec = static_cast<std::uint32_t>(60000000 / song.tempo);
    tempo.push_back({0,
                     0,
                     {0xff, 0x51, 0x03, static_cast<std::uint8_t>(usec >> 16),
                      static_cast<std::uint8_t>(usec >> 8), static_cast<std::uint8_t>(usec)}});
    put_chunk(out, tempo, end);
    for (const auto& t : song.tracks) put_chunk(out, t.events, end);
    return out;
}

// Counts every line but keeps only those with words, which upholds the rule that Line::words is
// never empty.
std::vector<Line> read_lines(std::istream& in) {
    std::vector<Line> lines;
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        auto words = split_words(raw);
        if (!words.empty()) lines.push_back({number, std::move(words)});
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    // The callback returns the finished file as one string. An Error thrown while reading leaves
    // it before any bytes are returned.
    return tool::run("midigen", "OUT.mid", argc, argv, [](std::istream& in) {
        Reader reader(read_lines(in));
        return midi_bytes(reader.read());
    });
}
