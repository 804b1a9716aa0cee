#include "platform/formats/media_length.h"

#include <algorithm>
#include <map>

namespace zor {
namespace {

uint8_t at(std::string_view b, size_t i) {
    return static_cast<uint8_t>(b[i]);
}
uint32_t le32(std::string_view b, size_t i) {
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
    if (!is_wave(b)) return refused("not a WAVE file");
    uint32_t byte_rate = 0;
    // 64 bits: a chunk size near 4 GiB must not wrap the offset back to the start.
    uint64_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::string_view id = b.substr(pos, 4);
        const uint32_t size = le32(b, pos + 4);
        if (id == "fmt " && size >= 16 && pos + 8 + 16 <= b.size()) byte_rate = le32(b, pos + 16);
        if (id == "data") {
            if (byte_rate == 0) return refused("no format chunk before the sound data");
            // A recorder that died before fixing the size leaves it too large: play what is there.
            const uint64_t data = std::min<uint64_t>(size, b.size() - pos - 8);
            const uint64_t us = data * 1'000'000 / byte_rate;
            if (us > static_cast<uint64_t>(kMaxMediaLengthUs))
                return refused("the sound would play longer than a day");
            return {static_cast<int64_t>(us), ""};
        }
        pos += 8 + uint64_t{size} + (size & 1);
    }
    return refused("no sound data (a chunk runs past the end of the file)");
}

MediaLength midi_length(std::string_view b) {
    if (!is_midi(b) || b.size() < 14) return refused("not a Standard MIDI File");
    const uint16_t division = be16(b, 12);
    if (division == 0 || (division & 0x8000))
        return refused("MIDI time in SMPTE frames or zero ticks per beat");
    std::map<uint64_t, uint32_t> tempo;  // tick -> microseconds per quarter note
    uint64_t end_tick = 0;
    uint64_t pos = 8 + uint64_t{be32(b, 4)};
    while (pos + 8 <= b.size()) {
        const bool track = b.substr(pos, 4) == "MTrk";
        const uint64_t len = be32(b, pos + 4);
        size_t p = pos + 8;
        const size_t stop = static_cast<size_t>(std::min<uint64_t>(b.size(), p + len));
        pos = p + len;
        if (!track) continue;
        uint64_t tick = 0;
        uint8_t status = 0;
        auto varlen = [&](uint64_t& v) {
            v = 0;
            for (int i = 0; i < 4 && p < stop; ++i) {
                const uint8_t c = at(b, p++);
                v = (v << 7) | (c & 0x7F);
                if (!(c & 0x80)) return true;
            }
            return false;
        };
        while (p < stop) {
            uint64_t delta;
            if (!varlen(delta)) break;
            tick += delta;
            if (p >= stop) break;
            uint8_t s = at(b, p);
            if (s & 0x80) {
                ++p;
                if (s < 0xF0) status = s;
            } else {
                s = status;  // running status
            }
            if (s == 0xFF) {
                if (p >= stop) break;
                const uint8_t type = at(b, p++);
                uint64_t n;
                if (!varlen(n) || n > stop - p) break;
                if (type == 0x51 && n == 3)
                    tempo[tick] = (uint32_t{at(b, p)} << 16) | (at(b, p + 1) << 8) | at(b, p + 2);
                p += n;
            } else if (s == 0xF0 || s == 0xF7) {
                uint64_t n;
                if (!varlen(n) || n > stop - p) break;
                p += n;
            } else if (s >= 0x80) {
                const uint8_t kind = s & 0xF0;
                p += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            } else {
                break;  // data byte with no status: a broken track
            }
            end_tick = std::max(end_tick, tick);
        }
    }
    // In double: a crafted file can ask for more microseconds than an integer holds.
    double us = 0;
    uint64_t last_tick = 0;
    uint32_t current = 500000;
    for (const auto& [tick, value] : tempo) {
        if (tick >= end_tick) break;
        us += static_cast<double>(tick - last_tick) * current / division;
        last_tick = tick;
        current = value;
    }
    us += static_cast<double>(end_tick - last_tick) * current / division;
    if (!(us <= static_cast<double>(kMaxMediaLengthUs)))
        return refused("the tune would play longer than a day");
    return {static_cast<int64_t>(us), ""};
}

MediaLength media_length(std::string_view bytes) {
    if (is_wave(bytes)) return wave_length(bytes);
    if (is_midi(bytes)) return midi_length(bytes);
    return refused("neither a WAVE file nor a Standard MIDI File");
}

}  // namespace zor
