// tuneloop: cuts a tune rendered by a synth from its MIDI file to one loop of the tune, for hosts
// that play the tune as a WAVE looped sample for sample.
//
// Usage: tuneloop TUNE.mid RENDER.wav OUT.wav
//
// The loop is as long as the desktop plays the tune before it starts it again: up to the MIDI
// file's last event (the synth's release tail after it is cut there too), by the same reader
// the desktop uses. A render shorter than that is padded with silence.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/formats/media_length.h"
#include "tools/generator_io.h"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw tool::Error{-1, "cannot open " + path};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

uint32_t le(const std::string& b, std::size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

void put_le(std::string& out, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out += static_cast<char>(v >> (8 * i) & 0xff);
}

struct Pcm {
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    std::string data;
};

// 16-bit PCM only: what the synth writes.
Pcm read_pcm(const std::string& b, const std::string& path) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        throw tool::Error{-1, path + ": not a WAVE file"};
    Pcm pcm;
    bool have_format = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::size_t size = le(b, at + 4, 4);
        const std::size_t body = at + 8;
        if (size > b.size() - body) throw tool::Error{-1, path + ": chunk " + id + " is cut short"};
        if (id == "fmt " && size >= 16) {
            if (le(b, body, 2) != 1) throw tool::Error{-1, path + ": not PCM"};
            pcm.channels = static_cast<uint16_t>(le(b, body + 2, 2));
            pcm.rate = le(b, body + 4, 4);
            pcm.bits = static_cast<uint16_t>(le(b, body + 14, 2));
            have_format = true;
        } else if (id == "data") {
            if (!have_format) throw tool::Error{-1, path + ": no format before the data"};
            pcm.data = b.substr(body, size);
        }
        at = body + size + (size & 1);
    }
    if (!have_format || pcm.bits != 16 || pcm.channels == 0 || pcm.rate == 0)
        throw tool::Error{-1, path + ": not 16-bit PCM"};
    return pcm;
}

std::string wave_bytes(const Pcm& pcm) {
    std::string out = "RIFF";
    put_le(out, static_cast<uint32_t>(36 + pcm.data.size()), 4);
    out += "WAVEfmt ";
    put_le(out, 16, 4);
    put_le(out, 1, 2);
    put_le(out, pcm.channels, 2);
    put_le(out, pcm.rate, 4);
    put_le(out, pcm.rate * pcm.channels * 2, 4);
    put_le(out, pcm.channels * 2, 2);
    put_le(out, 16, 2);
    out += "data";
    put_le(out, static_cast<uint32_t>(pcm.data.size()), 4);
    return out + pcm.data;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: tuneloop TUNE.mid RENDER.wav OUT.wav\n";
        return 1;
    }
    try {
        const zor::MediaLength length = zor::midi_length(read_file(argv[1]));
        if (!length.us) throw tool::Error{-1, std::string(argv[1]) + ": " + length.why};
        Pcm pcm = read_pcm(read_file(argv[2]), argv[2]);
        const std::size_t frame_bytes = pcm.channels * 2u;
        // Rounded to the nearest frame: the loop's length in whole samples.
        const auto frames = static_cast<std::size_t>((*length.us * pcm.rate + 500'000) / 1'000'000);
        const std::size_t rendered = pcm.data.size() / frame_bytes;
        pcm.data.resize(frames * frame_bytes, '\0');
        tool::write_atomically(argv[3], wave_bytes(pcm));
        std::cout << "tuneloop: " << frames << " frames (" << *length.us << " us) of " << rendered
                  << " rendered\n";
    } catch (const tool::Error& e) {
        std::cerr << "tuneloop: " << e.message << "\n";
        return 1;
    }
    return 0;
}
