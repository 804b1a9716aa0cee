/*
 * Computes playing time from raw file bytes, in microseconds. Both parsers check the signature and
 * then walk the chunks: the WAVE one divides the data size by the byte rate, while the MIDI one
 * gathers tempo changes and the last event's tick from the tracks and then adds up the time
 * between changes.
 */
#include "platform/media_length.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace zor {
namespace {

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened before the shift because shifting it as an int could reach the sign
    // bit. The caller must make sure that four bytes are there.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}
uint16_t be16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

}  // namespace

std::optional<int64_t> wave_length_us(const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return std::nullopt;
    uint32_t byte_rate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id(b.begin() + static_cast<long>(at),
                             b.begin() + static_cast<long>(at) + 4);
        const uint32_t size = le32(b, at + 4);
        // The byte rate lies 8 bytes into the chunk's body, after the 8-byte chunk header, hence
        // at + 16.
        if (id == "fmt " && size >= 16 && at + 8 + 16 <= b.size()) byte_rate = le32(b, at + 16);
        if (id == "data") {
            if (byte_rate == 0) return std::nullopt;
            // A cut-off file counts only the bytes present. With 352,800 of them at 176,400 a
            // second the result is 2,000,000.
            const uint64_t data = std::min<uint64_t>(size, b.size() - at - 8);
            return static_cast<int64_t>(data * 1000000 / byte_rate);
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<int64_t> midi_length_us(const std::vector<uint8_t>& b) {
    if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd") return std::nullopt;
    const uint16_t division = be16(b, 12);
    if (division == 0 || (division & 0x8000)) return std::nullopt;  // SMPTE time is not used here
    // One map serves all tracks, since a tempo set in one applies to the others; a later entry for
    // the same tick replaces the earlier.
    std::map<uint64_t, uint32_t> tempo;  // tick -> microseconds per quarter note
    uint64_t end_tick = 0;
    size_t at = 8 + be32(b, 4);
    while (at + 8 <= b.size()) {
        const bool track = std::string(b.begin() + static_cast<long>(at),
                                       b.begin() + static_cast<long>(at) + 4) == "MTrk";
        const size_t len = be32(b, at + 4);
        size_t p = at + 8;
        const size_t stop = std::min(b.size(), p + len);
        // Moved on before the events are parsed, so a break out of a broken track still continues
        // with the next chunk.
        at = p + len;
        if (!track) continue;
        uint64_t tick = 0;
        uint8_t status = 0;
        // Reads a variable-length number, seven bits a byte with the high bit meaning more: 81 48
        // gives 1 * 128 + 72 = 200. Fails after four bytes or at the track's end.
        auto varlen = [&](uint64_t& v) {
            v = 0;
            for (int i = 0; i < 4 && p < stop; ++i) {
                const uint8_t c = b[p++];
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
            uint8_t s = b[p];
            if (s & 0x80) {
                ++p;
                if (s < 0xF0) status = s;
            } else {
                // The byte is left unread here, as it is the event's first data byte.
                s = status;  // running status
            }
            if (s == 0xFF) {
                if (p >= stop) break;
                const uint8_t type = b[p++];
                uint64_t n;
                if (!varlen(n) || p + n > stop) break;
                if (type == 0x51 && n == 3)
                    tempo[tick] = (uint32_t{b[p]} << 16) | (b[p + 1] << 8) | b[p + 2];
                p += n;
            } else if (s == 0xF0 || s == 0xF7) {
                uint64_t n;
                if (!varlen(n) || p + n > stop) break;
                p += n;
            } else if (s >= 0x80) {
                const uint8_t kind = s & 0xF0;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two.
                p += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            } else {
                break;  // data byte with no status: a broken track
            }
            end_tick = std::max(end_tick, tick);
        }
    }
    double us = 0;
    uint64_t last_tick = 0;
    uint32_t current = 500000;
    // Each stretch is timed at the tempo in force before the change, starting from the MIDI
    // default of 500,000. With division 480, a change to 250,000 at tick 960 and the end at 1920,
    // the sum is 1,000,000 + 500,000.
    for (const auto& [tick, value] : tempo) {
        if (tick >= end_tick) break;
        us += static_cast<double>(tick - last_tick) * current / division;
        last_tick = tick;
        current = value;
    }
    us += static_cast<double>(end_tick - last_tick) * current / division;
    return static_cast<int64_t>(us);
}

std::optional<int64_t> media_length_us(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // A WAVE file with no usable length also falls through, and the MIDI signature check then
    // rejects it.
    if (auto w = wave_length_us(bytes)) return w;
    return midi_length_us(bytes);
}

}  // namespace zor
