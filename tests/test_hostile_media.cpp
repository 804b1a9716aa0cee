// Hostile media files against the SDL device on SDL's dummy audio driver, cued as the arena's
// frame tick cues the tune: each is told once, in one line naming it, and then costs nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/formats/media_length.h"
#include "platform/forms/media_device.h"
#include "platform/sdl/audio/sdl_audio.h"
#include "tests/support/environment.h"
#include "tests/support/one_system.h"
#include "tests/support/scratch_folder.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// Small writers of Standard MIDI Files and WAVE files, sound or broken on purpose.
std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
std::string be16(uint16_t v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string le32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}
std::string le16(uint16_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
std::string delta(uint32_t v) {
    std::string out(1, static_cast<char>(v & 0x7f));
    while (v >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (v & 0x7f)));
    return out;
}
const std::string kEnd("\x00\xff\x2f\x00", 4);

std::string track(const std::string& events) {
    return "MTrk" + be32(static_cast<uint32_t>(events.size())) + events;
}
std::string smf(const std::vector<std::string>& tracks, uint16_t format = 1,
                uint32_t header_length = 6) {
    std::string out = "MThd" + be32(header_length) + be16(format) +
                      be16(static_cast<uint16_t>(tracks.size())) + be16(480);
    out += std::string(header_length - 6, '\0');
    for (const std::string& t : tracks) out += track(t);
    return out;
}
// `count` notes struck at `at_ticks`, released half a beat later, across the channels.
std::string chord(uint32_t count, uint32_t at_ticks = 0) {
    std::string on, off;
    for (uint32_t i = 0; i < count; ++i) {
        const char channel = static_cast<char>(i % 16), key = static_cast<char>(36 + i % 60);
        on += std::string(1, '\0') + static_cast<char>('\x90' | channel) + key + '\x64';
        off += std::string(1, '\0') + static_cast<char>('\x80' | channel) + key + '\x40';
    }
    return delta(at_ticks) + on.substr(1) + delta(240) + off.substr(1) + kEnd;
}
// A short tune of plain notes, a second long.
std::string tune() {
    std::string events = std::string("\x00\xc0\x00", 3);
    for (char key : {'\x3c', '\x40', '\x43', '\x48'})
        events += std::string("\x00\x90", 2) + key + "\x64" + delta(240) + '\x80' + key + '\x40';
    return smf({events + kEnd}, 0);
}
std::string wave(uint32_t rate, uint32_t data_bytes) {
    std::string w = "RIFF" + le32(36 + data_bytes) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                    le32(rate) + le32(rate) + le16(1) + le16(8) + "data" + le32(data_bytes);
    return w + std::string(data_bytes, '\x80');
}

class HostileMedia : public ::testing::Test {
protected:
    void SetUp() override {
        testing::set_env("SDL_AUDIODRIVER", "dummy");
        engine_ = make_sdl_media_engine([this](const std::string& m) { reports_.push_back(m); });
    }
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = scratch_.file(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The arena's frame tick for `ms`, or, with `until_told`, until a report came (a slow build
    // may take longer to hear the synth refuse a tune) and `ms` after it: the tune is cued
    // whenever its device is not playing.
    void tick(MediaChannel& device, const std::string& path, int ms, bool until_told = false) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool told = false;
        while (std::chrono::steady_clock::now() < until ||
               (until_told && !told && std::chrono::steady_clock::now() < give_up)) {
            if (until_told && !told && !reports_.empty()) {
                told = true;
                until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            }
            if (device.mode() != kModePlaying) {
                device.close();
                device.open(path);
                device.rewind();
                device.play();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    bool no_soundfont() const {
        for (const std::string& r : reports_)
            if (r.find("soundfont") != std::string::npos) return true;
        return false;
    }

    testing::ScratchFolder scratch_;
    std::vector<std::string> reports_;
    std::unique_ptr<MediaEngine> engine_;
};

TEST_F(HostileMedia, LinuxEachIsToldOnceInOneLineAndNeverPlays) {
    ZOR_LINUX_ONLY(
        "the synth of MIDI files is FluidSynth's, which Debian's sources do not build for Windows; "
        "there the tune plays rendered");
    const std::string good = tune();
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        // 1 MiB: 131 k notes at the first tick held the audio lock, and the window, for minutes.
        {"dense.mid", smf({chord(131072)}, 0), "too dense for the synth"},
        {"dense-later.mid", smf({chord(600, 4800), chord(600, 4810)}), "too dense for the synth"},
        {"truncated.mid", good.substr(0, good.size() - 9), "runs past the end of the file"},
        {"tracks-missing.mid", smf({chord(4), chord(4)}).substr(0, 14 + 8 + chord(4).size()),
         "the header names 2 tracks, the file holds 1"},
        {"broken-event.mid", smf({std::string("\x00\x3c\x64", 3) + kEnd}, 0), "broken event"},
        // Past the game's own checks: the synth refuses these as it plays them.
        {"long-header.mid", smf({chord(4)}, 0, 10), "stops it at once: Doesn't look like a MIDI"},
        {"many-tracks.mid", smf(std::vector<std::string>(300, chord(1))), "stops it at once"},
        {"empty-tune.mid", smf({kEnd}, 0), "holds no notes"},
        // Ten samples a second: decoded at the device's rate it would take gigabytes.
        {"slow.wav", wave(10, 100000), "MiB decoded"},
        {"endless.wav", wave(1, 100000), "longer than a day"},
        {"no-data.wav", "RIFF" + le32(4) + "WAVE", "no sound data"},
    };
    auto device = engine_->open_channel("MMControl1");
    for (const auto& c : cases) {
        const std::string path = write(c.name, c.bytes);
        reports_.clear();
        tick(*device, path, 600, true);
        if (no_soundfont())
            FAIL()
                << "no General MIDI soundfont (tools/install-deps.sh installs timgm6mb-soundfont)";
        ASSERT_EQ(reports_.size(), 1u) << c.name << ": " << ::testing::PrintToString(reports_);
        EXPECT_EQ(reports_[0].rfind("cannot play " + path + ": ", 0), 0u) << reports_[0];
        EXPECT_NE(reports_[0].find(c.reason), std::string::npos) << reports_[0];
        EXPECT_EQ(device->mode(), kModeNotOpen) << c.name;
    }
    // The device still plays a sound tune afterwards, and it loops as the tick cues it.
    const std::string fine = write("fine.mid", good);
    reports_.clear();
    tick(*device, fine, 300);
    EXPECT_EQ(device->mode(), kModePlaying);
    EXPECT_TRUE(reports_.empty()) << ::testing::PrintToString(reports_);
}

// A tune that plays but keeps the synth complaining (more notes than its voices): its words
// reach the report once, however long it plays.
TEST_F(HostileMedia, LinuxTheSynthSpeaksOncePerFile) {
    ZOR_LINUX_ONLY(
        "the synth of MIDI files is FluidSynth's, which Debian's sources do not build for Windows; "
        "there the tune plays rendered");
    const std::string path = write("crowded.mid", smf({chord(512), chord(512, 960)}));
    auto device = engine_->open_channel("MMControl1");
    tick(*device, path, 1500, true);
    if (no_soundfont())
        FAIL() << "no General MIDI soundfont (tools/install-deps.sh installs timgm6mb-soundfont)";
    ASSERT_EQ(reports_.size(), 1u) << ::testing::PrintToString(reports_);
    EXPECT_EQ(reports_[0].rfind(path + ": the synth says: ", 0), 0u) << reports_[0];
    engine_.reset();
    EXPECT_EQ(reports_.size(), 1u) << ::testing::PrintToString(reports_);
}

// Loaded on the engine's own thread: the first cue finds it ready, the file no longer read.
TEST_F(HostileMedia, LinuxLoadedAheadWithoutTheFirstCueWaiting) {
    ZOR_LINUX_ONLY(
        "the synth of MIDI files is FluidSynth's, which Debian's sources do not build for Windows; "
        "there the tune plays rendered");
    const std::string tune_path = write("ahead.mid", tune());
    const std::string effect_path = write("ahead.wav", wave(8000, 4000));
    const std::string missing = scratch_.file("missing.wav");
    for (const std::string& p : {tune_path, effect_path, missing}) engine_->load_ahead(p);
    auto tune_device = engine_->open_channel("MMControl1");
    auto effect_device = engine_->open_channel("MMControl2");
    // Whether the loader is done or not, the first open waits for it or reads the file itself.
    tune_device->open(tune_path);
    effect_device->open(effect_path);
    if (no_soundfont())
        FAIL() << "no General MIDI soundfont (tools/install-deps.sh installs timgm6mb-soundfont)";
    fs::remove(tune_path);
    fs::remove(effect_path);
    for (MediaChannel* device : {tune_device.get(), effect_device.get()}) {
        device->rewind();
        device->play();
        EXPECT_EQ(device->mode(), kModePlaying);
    }
    effect_device->open(missing);
    EXPECT_EQ(effect_device->mode(), kModeNotOpen);
    EXPECT_EQ(reports_, std::vector<std::string>{"cannot play " + missing + ": no such file"});
}

TEST(MidiShape, BusiestMomentAndDefects) {
    const std::string notes = chord(4);
    const struct {
        const char* name;
        std::string bytes;
        size_t busiest;
        const char* defect;
        size_t notes = 0;
    } cases[] = {
        // Four struck, then four released and the end a quarter of a second later.
        {"a chord", smf({notes}), 5, "", 4},
        {"two tracks at once", smf({notes, notes}), 10, "", 8},
        {"a second apart", smf({chord(4), chord(4, 960)}), 5, "", 8},
        {"counting stops past the cap", smf({chord(5000)}, 0), 101, "", 5000},
        {"cut inside a track", smf({notes}).substr(0, 30), 0, "track 1 runs past the end"},
        {"a data byte first", smf({std::string("\x00\x40\x40", 3) + kEnd}), 0, "broken event"},
        {"SMPTE time", "MThd" + be32(6) + be16(0) + be16(1) + be16(0xE728) + track(kEnd), 0,
         "SMPTE"},
    };
    for (const auto& c : cases) {
        const MidiShape shape = midi_shape(c.bytes, 100'000, 100);
        EXPECT_EQ(shape.busiest, c.busiest) << c.name;
        if (!*c.defect) {
            EXPECT_EQ(shape.notes, c.notes) << c.name;
        }
        EXPECT_NE(shape.defect.find(c.defect), std::string::npos) << c.name << ": " << shape.defect;
        if (!*c.defect) {
            EXPECT_EQ(shape.defect, "") << c.name;
        }
    }
}

}  // namespace
}  // namespace zor
