/*
 * Works out how long a WAVE or MIDI file plays from its bytes alone, and how crowded a MIDI tune
 * gets. WAVE length comes from walking the chunks to the data and dividing by the byte rate. For
 * MIDI, track_spans() finds the tracks, TrackReader steps through the events of each, and TempoMap
 * turns ticks into microseconds once the tempo changes of all tracks are gathered. Sizes in the
 * file are checked against the bytes present before they are used.
 */
#include "platform/formats/media_length.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <queue>
#include <vector>

#include "platform/formats/port_messages.h"

namespace zor {
namespace {

// No bounds check: the caller must know that the index exists. The cast stops bytes from 0x80 up
// turning negative where char is signed.
uint8_t at(std::string_view b, size_t i) {
    return static_cast<uint8_t>(b[i]);
}
uint32_t le32(std::string_view b, size_t i) {
    // The top byte is widened first, as shifting it by 24 in a signed int could reach the sign
    // bit.
    return at(b, i) | (at(b, i + 1) << 8) | (at(b, i + 2) << 16) | (uint32_t{at(b, i + 3)} << 24);
}
uint32_t be32(std::string_view b, size_t i) {
    return (uint32_t{at(b, i)} << 24) | (at(b, i + 1) << 16) | (at(b, i + 2) << 8) | at(b, i + 3);
}
uint16_t be16(std::string_view b, size_t i) {
    return static_cast<uint16_t>((at(b, i) << 8) | at(b, i + 1));
}

MediaLength refused(std::string why) {
    return {std::nullopt, std::move(why)};
}

bool is_wave(std::string_view b) {
    return b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE";
}
bool is_midi(std::string_view b) {
    return b.size() >= 4 && b.substr(0, 4) == "MThd";
}

}  // namespace

MediaLength wave_length(std::string_view b) {
    if (!is_wave(b)) return refused(message(Message::wave_not_wave));
    // 0 means no usable format chunk yet, so that chunk must come before the data.
    uint32_t byte_rate = 0;
    // 64 bits: a chunk size near 4 GiB must not wrap the offset back to the start.
    uint64_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::string_view id = b.substr(pos, 4);
        const uint32_t size = le32(b, pos + 4);
        // The byte rate lies 8 bytes into the chunk's body, hence pos + 16.
        if (id == "fmt " && size >= 16 && pos + 8 + 16 <= b.size()) byte_rate = le32(b, pos + 16);
        if (id == "data") {
            if (byte_rate == 0) return refused(message(Message::wave_no_format));
            // A recorder that died before fixing the size leaves it too large: play what is there.
            const uint64_t data = std::min<uint64_t>(size, b.size() - pos - 8);
            // 88,200 bytes at 44,100 a second give 2,000,000. A 32-bit size times a million fits
            // easily in 64 bits.
            const uint64_t us = data * 1'000'000 / byte_rate;
            if (us > static_cast<uint64_t>(kMaxMediaLengthUs))
                return refused(message(Message::wave_too_long));
            return {static_cast<int64_t>(us), ""};
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        pos += 8 + uint64_t{size} + (size & 1);
    }
    return refused(message(Message::wave_no_data));
}

namespace {

// One track's events in order; stops at the track's end or at the first broken event.
class TrackReader {
public:
    // begin and stop are offsets into the whole file, and stop must not pass its end.
    TrackReader(std::string_view b, size_t begin, size_t stop) : b_(b), p_(begin), stop_(stop) {}

    // The next event's tick, or false at the end; `broken()` tells the two ends apart.
    bool next(uint64_t& tick) {
        if (p_ >= stop_) return false;
        uint64_t delta;
        if (!varlen(delta) || p_ >= stop_) return fail();
        tick_ += delta;
        uint8_t s = at(b_, p_);
        if (s & 0x80) {
            ++p_;
            // Only channel statuses are kept for running status; meta and system exclusive events
            // leave the kept one alone.
            if (s < 0xF0) status_ = s;
        } else {
            // The byte just read is data and p_ stays on it. With no status kept, s is 0 and the
            // event fails below.
            s = status_;  // running status
        }
        struck_ = false;
        if (s == 0xFF) {
            if (p_ >= stop_) return fail();
            const uint8_t type = at(b_, p_++);
            uint64_t n;
            // p_ is never past stop_ here, so the subtraction cannot wrap.
            if (!varlen(n) || n > stop_ - p_) return fail();
            // Three bytes, high first: 07 A1 20 is 500,000 microseconds per quarter note.
            if (type == 0x51 && n == 3)
                tempo_ = (uint32_t{at(b_, p_)} << 16) | (at(b_, p_ + 1) << 8) | at(b_, p_ + 2);
            else
                tempo_ = 0;
            if (type == 0x2F) ended_ = true;
            p_ += n;
        } else if (s == 0xF0 || s == 0xF7) {
            tempo_ = 0;
            uint64_t n;
            if (!varlen(n) || n > stop_ - p_) return fail();
            p_ += n;
        } else if (s >= 0x80) {
            tempo_ = 0;
            const uint8_t kind = s & 0xF0;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            p_ += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (p_ > stop_) return fail();
            // The last byte is the loudness; a note-on with 0 there is a note-off.
            struck_ = kind == 0x90 && at(b_, p_ - 1) != 0;
        } else {
            return fail();  // data byte with no status: a broken track
        }
        tick = tick_;
        if (ended_) p_ = stop_;  // nothing after the end of the track is played
        return true;
    }
    // The last event struck a note (a note-on of some loudness).
    bool struck() const { return struck_; }
    // The tempo the last event set, 0 when it set none.
    uint32_t tempo() const { return tempo_; }
    bool broken() const { return broken_; }
    // True only after a real end-of-track event, not when the bytes merely run out.
    bool ended() const { return ended_; }

private:
    // Seven bits a byte, high bits first, the top bit meaning that more follow: 81 00 is 128.
    // False if the track ends or a fourth byte still asks for more.
    bool varlen(uint64_t& v) {
        v = 0;
        for (int i = 0; i < 4 && p_ < stop_; ++i) {
            const uint8_t c = at(b_, p_++);
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) return true;
        }
        return false;
    }
    // Moving to stop_ makes every later next() return false as well.
    bool fail() {
        broken_ = true;
        p_ = stop_;
        return false;
    }

    // A view only: the file's bytes must outlive the reader.
    std::string_view b_;
    size_t p_, stop_;
    uint64_t tick_ = 0;
    uint8_t status_ = 0;
    uint32_t tempo_ = 0;
    bool broken_ = false, ended_ = false, struck_ = false;
};

struct TrackSpan {
    size_t begin, stop;
    bool cut;  // the chunk claims more bytes than the file holds
};

// Starts after the header by the length it declares, 8 + 6 = 14 for the usual one, and steps over
// chunks of other kinds. The 64-bit offsets keep a huge length from wrapping round.
std::vector<TrackSpan> track_spans(std::string_view b) {
    std::vector<TrackSpan> spans;
    uint64_t pos = 8 + uint64_t{be32(b, 4)};
    while (pos + 8 <= b.size()) {
        const bool track = b.substr(pos, 4) == "MTrk";
        const uint64_t len = be32(b, pos + 4);
        const uint64_t begin = pos + 8;
        pos = begin + len;
        if (!track) continue;
        spans.push_back({static_cast<size_t>(begin),
                         static_cast<size_t>(std::min<uint64_t>(b.size(), begin + len)),
                         begin + len > b.size()});
    }
    return spans;
}

std::optional<std::string> midi_header_fault(std::string_view b) {
    if (!is_midi(b) || b.size() < 14) return message(Message::not_midi);
    const uint16_t division = be16(b, 12);
    // Division is the ticks per quarter note and a divisor later, so 0 is refused; the top bit
    // marks time-code units instead.
    if (division == 0 || (division & 0x8000)) return message(Message::midi_odd_time);
    return std::nullopt;
}

// Tick to microseconds under the tune's tempo changes, in double: a crafted file can ask for
// more microseconds than an integer holds.
class TempoMap {
public:
    // The map runs in tick order, so each step stores the time reached when its tempo takes over.
    TempoMap(const std::map<uint64_t, uint32_t>& changes, uint16_t division) : division_(division) {
        double us = 0;
        uint64_t last_tick = 0;
        // The MIDI default, 120 quarter notes a minute. At division 480, tick 960 falls at
        // 1,000,000 microseconds.
        uint32_t current = 500000;
        for (const auto& [tick, value] : changes) {
            us += static_cast<double>(tick - last_tick) * current / division_;
            steps_.push_back({tick, us, value});
            last_tick = tick;
            current = value;
        }
    }
    // Finds the first change after the tick; the one before it is in force. Ahead of every change
    // the default applies.
    double us(uint64_t tick) const {
        auto after = std::upper_bound(steps_.begin(), steps_.end(), tick,
                                      [](uint64_t t, const Step& s) { return t < s.tick; });
        if (after == steps_.begin()) return static_cast<double>(tick) * 500000 / division_;
        const Step& s = *(after - 1);
        return s.us + static_cast<double>(tick - s.tick) * s.tempo / division_;
    }

private:
    struct Step {
        uint64_t tick;
        double us;
        uint32_t tempo;
    };
    std::vector<Step> steps_;
    uint16_t division_;
};

// A tempo change in one track governs all of them, so they share one map; at the same tick, the
// later track wins.
std::map<uint64_t, uint32_t> tempo_changes(std::string_view b,
                                           const std::vector<TrackSpan>& spans) {
    std::map<uint64_t, uint32_t> tempo;  // tick -> microseconds per quarter note
    for (const TrackSpan& span : spans) {
        TrackReader track(b, span.begin, span.stop);
        uint64_t tick;
        while (track.next(tick))
            if (track.tempo()) tempo[tick] = track.tempo();
    }
    return tempo;
}

}  // namespace

// The end is the last tick of any track, end-of-track events included. A broken track counts up to
// its break rather than refusing the file.
MediaLength midi_length(std::string_view b) {
    if (auto fault = midi_header_fault(b)) return refused(*fault);
    const std::vector<TrackSpan> spans = track_spans(b);
    uint64_t end_tick = 0;
    for (const TrackSpan& span : spans) {
        TrackReader track(b, span.begin, span.stop);
        uint64_t tick;
        while (track.next(tick)) end_tick = std::max(end_tick, tick);
    }
    const double us = TempoMap(tempo_changes(b, spans), be16(b, 12)).us(end_tick);
    // Written as a negation so that a NaN is refused too.
    if (!(us <= static_cast<double>(kMaxMediaLengthUs)))
        return refused(message(Message::midi_too_long));
    return {static_cast<int64_t>(us), ""};
}

// Checks each track, then the track count, then measures the busiest window. The first defect
// returns before that measuring starts.
MidiShape midi_shape(std::string_view b, int64_t window_us, size_t cap) {
    MidiShape shape;
    if (auto fault = midi_header_fault(b)) {
        shape.defect = *fault;
        return shape;
    }
    const std::vector<TrackSpan> spans = track_spans(b);
    for (size_t i = 0; i < spans.size(); ++i) {
        TrackReader track(b, spans[i].begin, spans[i].stop);
        uint64_t tick;
        while (track.next(tick))
            if (track.struck()) ++shape.notes;
        const std::string which = std::to_string(i + 1);
        // A cut chunk is no defect if its end-of-track event was still read. Tested first, since a
        // cut often leaves a broken event too.
        if (spans[i].cut && !track.ended())
            shape.defect = message(Message::midi_track_cut, {which});
        else if (track.broken())
            shape.defect = message(Message::midi_track_broken, {which});
        if (!shape.defect.empty()) return shape;
    }
    const size_t declared = be16(b, 10);
    if (spans.size() < declared) {
        shape.defect = message(Message::midi_tracks_missing,
                               {std::to_string(declared), std::to_string(spans.size())});
        return shape;
    }
    // The busiest moment: every track's events merged in time, a window sliding over them.
    const TempoMap tempo(tempo_changes(b, spans), be16(b, 12));
    std::vector<TrackReader> tracks;
    using Next = std::pair<double, size_t>;  // time, track
    // Holds at most one pending event per track, earliest on top; equal times go to the lower
    // track.
    std::priority_queue<Next, std::vector<Next>, std::greater<>> queue;
    for (const TrackSpan& span : spans) {
        tracks.emplace_back(b, span.begin, span.stop);
        uint64_t tick;
        if (tracks.back().next(tick)) queue.push({tempo.us(tick), tracks.size() - 1});
    }
    std::deque<double> window;
    // Each event raises busiest by at most one, so stopping above the cap leaves it at cap + 1: 65
    // for a cap of 64.
    while (!queue.empty() && shape.busiest <= cap) {
        const auto [us, i] = queue.top();
        queue.pop();
        // window_us must be above zero, so that the event just pushed stays and front() has
        // something to read. With 100,000, an event at 250,000 drops those at 150,000 or earlier.
        window.push_back(us);
        while (window.front() <= us - static_cast<double>(window_us)) window.pop_front();
        shape.busiest = std::max(shape.busiest, window.size());
        uint64_t tick;
        if (tracks[i].next(tick)) queue.push({tempo.us(tick), i});
    }
    return shape;
}

// The opening bytes choose the reader, so a file's name plays no part.
MediaLength media_length(std::string_view bytes) {
    if (is_wave(bytes)) return wave_length(bytes);
    if (is_midi(bytes)) return midi_length(bytes);
    return refused(message(Message::media_neither));
}

}  // namespace zor
