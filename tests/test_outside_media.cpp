// Media files from outside: the length reader and the headless device against crafted,
// oversized files, pipes and devices. Each must end in a length or a reason, never hang or grow.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/formats/media_length.h"
#include "platform/headless/headless_media.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/special_files.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string format_chunk(uint32_t byte_rate) {
    std::string fmt = "fmt ";
    put32(fmt, 16);
    fmt += std::string("\x01\x00\x01\x00", 4);  // PCM, mono
    put32(fmt, byte_rate);                      // sample rate of 8-bit mono: the byte rate
    put32(fmt, byte_rate);
    fmt += std::string("\x01\x00\x08\x00", 4);
    return fmt;
}

// RIFF header, the chunks given, then the sound data chunk with `data_size` in its header.
std::string wave(const std::string& chunks, uint32_t data_size, size_t data_bytes) {
    std::string w = "RIFF";
    put32(w, static_cast<uint32_t>(4 + chunks.size() + 8 + data_bytes));
    w += "WAVE" + chunks + "data";
    put32(w, data_size);
    return w + std::string(data_bytes, '\x80');
}

std::string chunk(const std::string& id, uint32_t size, size_t bytes) {
    std::string c = id;
    put32(c, size);
    return c + std::string(bytes, '\0');
}

// Format 0, `division` ticks a beat, one track of the events given.
std::string midi(uint16_t division, const std::string& events) {
    std::string m = "MThd";
    m += std::string("\x00\x00\x00\x06\x00\x00\x00\x01", 8);
    m += static_cast<char>(division >> 8);
    m += static_cast<char>(division & 0xFF);
    m += "MTrk";
    const uint32_t n = static_cast<uint32_t>(events.size());
    for (int i = 3; i >= 0; --i) m += static_cast<char>((n >> (8 * i)) & 0xFF);
    return m + events;
}

const std::string kSlowestTempo("\x00\xff\x51\x03\xff\xff\xff", 7);
const std::string kLongestDeltaNote("\xff\xff\xff\x7f\x90\x3c\x40", 7);

std::string repeated(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

TEST(MediaLength, CraftedHeadersGiveALengthOrAReason) {
    const struct {
        const char* name;
        std::string bytes;
        std::optional<int64_t> us;  // nullopt: refused, and `why` holds `reason`
        const char* reason;
    } cases[] = {
        {"plain WAVE", wave(format_chunk(8000), 4000, 4000), 500'000, ""},
        {"data size past the end", wave(format_chunk(8000), 0xFFFFFFFF, 800), 100'000, ""},
        // The offset wrapped in 32 bits and the reader went round for ever.
        {"chunk size near 4 GiB", wave(chunk("LIST", 0xFFFFFFF7, 4) + format_chunk(8000), 8, 8),
         std::nullopt, "runs past the end"},
        {"odd chunk padded", wave(chunk("LIST", 3, 4) + format_chunk(8000), 800, 800), 100'000, ""},
        {"no format chunk", wave("", 8, 8), std::nullopt, "no format chunk"},
        {"zero byte rate", wave(format_chunk(0), 8, 8), std::nullopt, "no format chunk"},
        {"WAVE header only", std::string("RIFF\0\0\0\0WAVE", 12), std::nullopt, "runs past"},
        {"note of a tenth of a second",
         midi(480, std::string("\x00\x90\x3c\x40\x60\x80\x3c\x40\x00\xff\x2f\x00", 12)), 100'000,
         ""},
        // Past what a 64-bit integer holds: converting that was undefined behaviour.
        {"tune longer than any integer", midi(1, kSlowestTempo + repeated(kLongestDeltaNote, 3000)),
         std::nullopt, "longer than a day"},
        {"SMPTE time", midi(0xE728, std::string("\x00\x90\x3c\x40", 4)), std::nullopt, "SMPTE"},
        {"track length past the end",
         midi(96, std::string("\x60\x90\x3c\x40", 4)).replace(18, 4, "\xff\xff\xff\xff"), 500'000,
         ""},
        {"MIDI header only", "MThd", std::nullopt, "not a Standard MIDI File"},
        {"neither", "OggS and more", std::nullopt, "neither"},
        {"empty", "", std::nullopt, "neither"},
    };
    for (const auto& c : cases) {
        const MediaLength l = media_length(c.bytes);
        EXPECT_EQ(l.us, c.us) << c.name;
        if (!c.us) {
            EXPECT_NE(l.why.find(c.reason), std::string::npos) << c.name << ": " << l.why;
        }
    }
}

// A real folder per test, removed afterwards.
class OutsideMediaFiles : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return path_text(dir / name); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    testing::ScratchFolder scratch;
    fs::path dir{utf8_path(scratch.path())};
};

TEST_F(OutsideMediaFiles, HeadlessDeviceRefusesWhatCannotPlayAndSaysWhyOnce) {
    write("wrapping.wav", wave(chunk("LIST", 0xFFFFFFF7, 4) + format_chunk(8000), 8, 8));
    write("endless.mid", midi(1, kSlowestTempo + repeated(kLongestDeltaNote, 3000)));
    if (testing::kHaveFifos) {
        ASSERT_TRUE(testing::make_fifo(path("fifo.wav")));
        fs::create_symlink(testing::kDevice, utf8_path(path("zero.wav")));
    }
    fs::create_directory(utf8_path(path("folder.mid")));
    {
        // Sparse: the size alone must turn it away, before a byte is read.
        std::ofstream(path("huge.wav"), std::ios::binary) << wave(format_chunk(8000), 8, 8);
        fs::resize_file(utf8_path(path("huge.wav")), kMaxMediaFileBytes + 1);
    }
    write("good.wav", wave(format_chunk(8000), 4000, 4000));
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"wrapping.wav", "runs past the end"}, {"endless.mid", "longer than a day"},
        {"fifo.wav", "not a regular file"},    {"zero.wav", "not a regular file"},
        {"folder.mid", "not a regular file"},  {"huge.wav", "larger than 8 MiB"},
        {"missing.wav", "no such file"},
    };
    ManualClock clock;
    std::vector<std::string> messages;
    HeadlessMediaEngine media(clock, [&](const std::string& m) { messages.push_back(m); });
    auto channel = media.open_channel("MMControl2");
    for (const auto& c : cases) {
        if (!testing::kHaveFifos && (c.file == "fifo.wav"s || c.file == "zero.wav"s)) continue;
        messages.clear();
        for (int cue = 0; cue < 3; ++cue) {
            channel->close();
            channel->open(path(c.file));
            channel->play();
            EXPECT_EQ(channel->mode(), kModeNotOpen) << c.file;
        }
        ASSERT_EQ(messages.size(), 1u) << c.file;
        EXPECT_EQ(messages[0].rfind("cannot play " + path(c.file) + ": ", 0), 0u) << messages[0];
        EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
    }
    // The device still plays a good file afterwards, for its own length.
    channel->open(path("good.wav"));
    channel->play();
    EXPECT_EQ(channel->mode(), kModePlaying);
    clock.set_us(500'000);
    EXPECT_EQ(channel->mode(), kModeStopped);
}

// As with sound, a cue per frame costs no file read: each path is read once, found or not.
TEST_F(OutsideMediaFiles, HeadlessDeviceReadsEachFileOnce) {
    write("good.wav", wave(format_chunk(8000), 4000, 4000));
    ManualClock clock;
    std::vector<std::string> messages;
    HeadlessMediaEngine media(clock, [&](const std::string& m) { messages.push_back(m); });
    auto channel = media.open_channel("MMControl2");
    channel->open(path("good.wav"));
    channel->open(path("late.wav"));
    fs::remove(utf8_path(path("good.wav")));
    write("late.wav", wave(format_chunk(8000), 4000, 4000));
    channel->open(path("good.wav"));
    EXPECT_EQ(channel->mode(), kModeStopped);
    channel->open(path("late.wav"));
    EXPECT_EQ(channel->mode(), kModeNotOpen);
    EXPECT_EQ(messages,
              std::vector<std::string>{"cannot play " + path("late.wav") + ": no such file"});
}

}  // namespace
}  // namespace zor
