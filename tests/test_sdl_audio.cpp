// The SDL media engine against SDL's disk audio driver: a cue must really make samples.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/formats/media_length.h"
#include "platform/forms/media_device.h"
#include "platform/os/paths.h"
#include "platform/os/temporary_folder.h"
#include "platform/sdl/audio/sdl_audio.h"
#include "tests/support/environment.h"
#include "tests/support/one_system.h"
#include "tests/support/special_files.h"
#include "tools/pcm_levels.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr int kRate = 44100;
// Whole cycles in every 1024-frame mixing buffer, so two tones started a buffer apart still
// line up and their sum shows.
constexpr double kToneHz = kRate * 10.0 / 1024.0;

void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(utf8_path(path), std::ios::binary) << bytes;
}

// Mono 16-bit PCM sine, starting at phase zero.
void write_tone(const std::string& path, int amplitude, double seconds) {
    const uint32_t frames = static_cast<uint32_t>(seconds * kRate);
    std::string data;
    for (uint32_t i = 0; i < frames; ++i)
        put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(
                        amplitude * std::sin(2 * std::numbers::pi * kToneHz * i / kRate)))));
    std::string wav = "RIFF";
    put32(wav, static_cast<uint32_t>(36 + data.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, kRate);
    put32(wav, kRate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, static_cast<uint32_t>(data.size()));
    write_file(path, wav + data);
}

// One piano note, middle C, 0.3 s at the default 120 beats a minute.
void write_note(const std::string& path) {
    const std::string track = std::string("\x00\xc0\x00", 3) +          // piano
                              std::string("\x00\x90\x3c\x64", 4) +      // note on
                              std::string("\x82\x20\x80\x3c\x40", 5) +  // 288 ticks, note off
                              std::string("\x00\xff\x2f\x00", 4);       // end of track
    std::string mid = "MThd";
    mid += std::string("\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0", 10);  // format 0, 480/beat
    mid += "MTrk";
    mid += std::string(1, '\0') + std::string(1, '\0') + std::string(1, '\0');
    mid += static_cast<char>(track.size());
    write_file(path, mid + track);
}

void write_noise(const std::string& path, const std::string& head, size_t size) {
    std::mt19937 random(7);
    std::string bytes = head;
    while (bytes.size() < size) bytes += static_cast<char>(random() & 0xff);
    write_file(path, bytes);
}

struct Heard {
    int64_t first = -1;  // first and last stereo frame that is not silent
    int64_t last = -1;
    int64_t frames = 0;  // how many are not silent
    int peak = 0;
    bool silent() const { return first < 0; }
    int64_t span() const { return last - first + 1; }
};

Heard listen(const std::string& raw) {
    std::ifstream in(utf8_path(raw), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Heard heard;
    const size_t samples = bytes.size() / 2;
    for (size_t i = 0; i < samples; ++i) {
        const int16_t s = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                               (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
        if (s == 0) continue;
        const int64_t frame = static_cast<int64_t>(i / 2);
        if (heard.first < 0) heard.first = frame;
        if (heard.last != frame) ++heard.frames;
        heard.last = frame;
        heard.peak = std::max(heard.peak, std::abs(static_cast<int>(s)));
    }
    return heard;
}

// What a run printed, less the disk driver's own notice of where it writes.
std::string printed(const std::string& captured) {
    std::string kept;
    size_t start = 0;
    while (start < captured.size()) {
        size_t end = captured.find('\n', start);
        end = end == std::string::npos ? captured.size() : end + 1;
        const std::string line = captured.substr(start, end - start);
        const bool notice = line.rfind("CRITICAL: ", 0) == 0 &&
                            (line.find("SDL disk i/o audio driver") != std::string::npos ||
                             line.find("Writing to file [") != std::string::npos);
        if (!notice) kept += line;
        start = end;
    }
    return kept;
}

void pause_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Waits for a sound to end; false if it still plays after `limit_ms`.
bool ends_within(const MediaChannel& channel, int limit_ms) {
    for (int waited = 0; waited < limit_ms; waited += 10) {
        if (channel.mode() != kModePlaying) return true;
        pause_ms(10);
    }
    return channel.mode() != kModePlaying;
}

void cue(MediaChannel& channel, const std::string& path) {
    channel.close();
    channel.open(path);
    channel.rewind();
    channel.play();
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY",
                                 "SDL_SOUNDFONTS", "SDL_FORCE_SOUNDFONTS"}) {
            const char* value = getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
#ifdef _WIN32
        // SDL reads its disk driver's file name through the system's code page there, which
        // cannot hold every user's folder name: the build folder's name is plain.
        const std::string base = ZOR_MEDIA_DIR;
#else
        const std::string base = temporary_base().path;
#endif
        std::string dir = join_path(base, "zor-audio-XXXXXX");
        ASSERT_TRUE(make_unique_folder(dir));
        dir_ = utf8_path(dir);
    }
    void TearDown() override {
        engine_.reset();
        for (const auto& [name, value] : saved_) {
            if (value)
                testing::set_env(name.c_str(), value->c_str());
            else
                testing::unset_env(name.c_str());
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string file(const std::string& name) const {
        return path_text(dir_ / name);
    }

    void use_disk() {
        testing::set_env("SDL_AUDIODRIVER", "disk");
        testing::set_env("SDL_DISKAUDIOFILE", file("out.raw").c_str());
    }
    MediaEngine& engine() {
        engine_ = make_sdl_media_engine([this](const std::string& m) { reports_.push_back(m); });
        return *engine_;
    }
    // Closes the device, so the disk file is complete.
    Heard heard() {
        engine_.reset();
        return listen(file("out.raw"));
    }
    bool reported(const std::string& part) const {
        for (const std::string& r : reports_)
            if (r.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path dir_;
    std::vector<std::string> reports_;
    std::unique_ptr<MediaEngine> engine_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SdlAudio, WavePlaysOnceAndThenRests) {
    write_tone(file("tone.wav"), 6000, 0.2);
    use_disk();
    ::testing::internal::CaptureStderr();
    auto channel = engine().open_channel("MMControl2");
    EXPECT_EQ(channel->mode(), kModeNotOpen);
    channel->open(file("tone.wav"));
    EXPECT_EQ(channel->mode(), kModeStopped);
    channel->rewind();
    channel->play();
    EXPECT_EQ(channel->mode(), kModePlaying);
    EXPECT_TRUE(ends_within(*channel, 2000));
    EXPECT_EQ(channel->mode(), kModeStopped);
    // Played to its end, it rests there until "Prev".
    channel->play();
    EXPECT_EQ(channel->mode(), kModeStopped);
    // Loaded once for the engine: another device opens it without reading the file again.
    fs::remove(utf8_path(file("tone.wav")));
    auto other = engine_->open_channel("MMControl3");
    other->open(file("tone.wav"));
    EXPECT_EQ(other->mode(), kModeStopped);
    other.reset();
    channel.reset();
    const Heard h = heard();
    EXPECT_EQ(printed(::testing::internal::GetCapturedStderr()), "");
    EXPECT_TRUE(reports_.empty());
    ASSERT_FALSE(h.silent());
    EXPECT_NEAR(h.peak, 6000, 2);
    EXPECT_NEAR(h.span(), 0.2 * kRate, 10);  // once: not looped, not repeated
}

TEST_F(SdlAudio, StopPausesAndPlayGoesOn) {
    write_tone(file("tone.wav"), 6000, 0.4);
    use_disk();
    auto channel = engine().open_channel("MMControl2");
    channel->open(file("tone.wav"));
    channel->play();
    pause_ms(100);
    channel->stop();
    EXPECT_EQ(channel->mode(), kModeStopped);
    pause_ms(300);
    channel->play();
    EXPECT_EQ(channel->mode(), kModePlaying);
    EXPECT_TRUE(ends_within(*channel, 2000));
    channel->close();
    EXPECT_EQ(channel->mode(), kModeNotOpen);
    channel->play();
    EXPECT_EQ(channel->mode(), kModeNotOpen);
    channel.reset();
    const Heard h = heard();
    EXPECT_TRUE(reports_.empty());
    // The tone once in all, with a pause inside it.
    EXPECT_NEAR(h.frames, 0.4 * kRate, 0.02 * 0.4 * kRate);
    EXPECT_GT(h.span(), 0.6 * kRate);
}

TEST_F(SdlAudio, OpenAndCloseCutTheDevice) {
    write_tone(file("loud.wav"), 6000, 0.3);
    write_tone(file("soft.wav"), 4000, 0.3);
    use_disk();
    auto channel = engine().open_channel("MMControl2");
    cue(*channel, file("loud.wav"));
    channel->open(file("soft.wav"));
    EXPECT_EQ(channel->mode(), kModeStopped);
    pause_ms(400);
    channel->play();
    channel->close();
    EXPECT_EQ(channel->mode(), kModeNotOpen);
    pause_ms(400);
    channel.reset();
    const Heard h = heard();
    // Each cut leaves a mixing buffer or two of what it cut; either tone whole is 0.3 s.
    EXPECT_LT(h.frames, 0.2 * kRate);
}

TEST_F(SdlAudio, NewPlayOnADeviceCutsItsOwnSound) {
    write_tone(file("tone.wav"), 6000, 0.2);
    use_disk();
    auto channel = engine().open_channel("MMControl2");
    channel->open(file("tone.wav"));
    channel->play();
    channel->rewind();
    channel->play();
    channel->play();
    EXPECT_EQ(channel->mode(), kModePlaying);
    EXPECT_TRUE(ends_within(*channel, 2000));
    channel.reset();
    const Heard h = heard();
    ASSERT_FALSE(h.silent());
    EXPECT_NEAR(h.peak, 6000, 2);  // two copies at once would sum to 12000
}

TEST_F(SdlAudio, TwoDevicesSoundTogether) {
    write_tone(file("loud.wav"), 6000, 0.3);
    write_tone(file("soft.wav"), 4000, 0.3);
    use_disk();
    MediaEngine& media = engine();
    auto tune = media.open_channel("MMControl1");
    auto effect = media.open_channel("MMControl2");
    cue(*tune, file("loud.wav"));
    cue(*effect, file("soft.wav"));
    EXPECT_EQ(tune->mode(), kModePlaying);
    EXPECT_EQ(effect->mode(), kModePlaying);
    EXPECT_TRUE(ends_within(*tune, 2000));
    EXPECT_TRUE(ends_within(*effect, 2000));
    tune.reset();
    effect.reset();
    const Heard h = heard();
    EXPECT_GT(h.peak, 9000);
}

TEST_F(SdlAudio, LinuxMidiSoundsThroughTheSoundfont) {
    ZOR_LINUX_ONLY(
        "the synth of MIDI files is FluidSynth's, which Debian's sources do not build for Windows; "
        "there the tune plays rendered");
    write_note(file("note.mid"));
    use_disk();
    ::testing::internal::CaptureStderr();
    auto channel = engine().open_channel("MMControl1");
    cue(*channel, file("note.mid"));
    if (reported("soundfont")) {
        ::testing::internal::GetCapturedStderr();
        FAIL() << "no General MIDI soundfont (tools/install-deps.sh installs timgm6mb-soundfont)";
    }
    EXPECT_EQ(channel->mode(), kModePlaying);
    pause_ms(500);
    // A restart reuses the loaded tune: the file is not read again.
    fs::remove(utf8_path(file("note.mid")));
    cue(*channel, file("note.mid"));
    EXPECT_EQ(channel->mode(), kModePlaying);
    pause_ms(300);
    channel.reset();
    const Heard h = heard();
    EXPECT_EQ(printed(::testing::internal::GetCapturedStderr()), "");
    EXPECT_TRUE(reports_.empty());
    EXPECT_FALSE(h.silent());
    EXPECT_LT(h.peak, 32767);  // not clipped
}

TEST_F(SdlAudio, LinuxMusicGoesToTheDeviceThatStartedItLast) {
    ZOR_LINUX_ONLY(
        "the synth of MIDI files is FluidSynth's, which Debian's sources do not build for Windows; "
        "there the tune plays rendered");
    write_note(file("note.mid"));
    MediaEngine& media = engine();
    auto first = media.open_channel("MMControl1");
    auto second = media.open_channel("MMControl3");
    cue(*first, file("note.mid"));
    if (reported("soundfont"))
        FAIL() << "no General MIDI soundfont (tools/install-deps.sh installs timgm6mb-soundfont)";
    EXPECT_EQ(first->mode(), kModePlaying);
    cue(*second, file("note.mid"));
    EXPECT_EQ(second->mode(), kModePlaying);
    EXPECT_EQ(first->mode(), kModeStopped);
    second->stop();
    EXPECT_EQ(second->mode(), kModeStopped);
    first->play();  // over a paused stream
    EXPECT_EQ(first->mode(), kModePlaying);
    EXPECT_EQ(second->mode(), kModeStopped);
    second->play();  // its pause was lost to the other device: it starts afresh
    EXPECT_EQ(second->mode(), kModePlaying);
    EXPECT_EQ(first->mode(), kModeStopped);
    first.reset();  // a device that lost the stream leaves it alone
    EXPECT_EQ(second->mode(), kModePlaying);
    second->stop();
    second->play();
    EXPECT_EQ(second->mode(), kModePlaying);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(SdlAudio, GameEffectIsAudible) {
    const fs::path wav = fs::path(ZOR_MEDIA_DIR) / "snd.wav";
    ASSERT_TRUE(fs::exists(wav)) << wav << ": the build makes it";
    use_disk();
    auto channel = engine().open_channel("MMControl2");
    cue(*channel, wav.string());
    EXPECT_EQ(channel->mode(), kModePlaying);
    EXPECT_TRUE(ends_within(*channel, 3000));
    channel.reset();
    EXPECT_FALSE(heard().silent());
    EXPECT_TRUE(reports_.empty());
}

TEST_F(SdlAudio, LinuxGameTuneIsAudible) {
    ZOR_LINUX_ONLY(
        "the synth of MIDI files is FluidSynth's, which Debian's sources do not build for Windows; "
        "there the tune plays rendered");
    const fs::path mid = fs::path(ZOR_MEDIA_DIR) / "music1.mid";
    ASSERT_TRUE(fs::exists(mid)) << mid << ": the build makes it";
    use_disk();
    auto channel = engine().open_channel("MMControl1");
    cue(*channel, mid.string());
    if (reported("soundfont"))
        FAIL() << "no General MIDI soundfont (tools/install-deps.sh installs timgm6mb-soundfont)";
    EXPECT_EQ(channel->mode(), kModePlaying);
    pause_ms(1000);
    channel.reset();
    EXPECT_FALSE(heard().silent());
    EXPECT_TRUE(reports_.empty());
}

TEST_F(SdlAudio, MissingFileIsReportedOnce) {
    const std::string missing = file("gone.mid");
    auto channel = engine().open_channel("MMControl1");
    for (int tick = 0; tick < 100; ++tick) {
        cue(*channel, missing);
        ASSERT_EQ(channel->mode(), kModeNotOpen);
    }
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find(missing), std::string::npos) << reports_[0];
    // Not looked for again, even once it appears.
    write_tone(missing, 6000, 0.2);
    cue(*channel, missing);
    EXPECT_EQ(channel->mode(), kModeNotOpen);
}

TEST_F(SdlAudio, CorruptFilesAreReportedOnceEach) {
    write_noise(file("bad.wav"), "", 4096);
    write_noise(file("bad.mid"), "", 4096);
    write_noise(file("lying.wav"), "RIFF\x10\0\0\0WAVEfmt "s, 64);
    write_tone(file("tone.wav"), 6000, 0.2);
    auto channel = engine().open_channel("MMControl2");
    for (int tick = 0; tick < 20; ++tick)
        for (const char* name : {"bad.wav", "bad.mid", "lying.wav"}) {
            cue(*channel, file(name));
            ASSERT_EQ(channel->mode(), kModeNotOpen) << name;
        }
    ASSERT_EQ(reports_.size(), 3u);
    EXPECT_TRUE(reported("bad.wav"));
    EXPECT_TRUE(reported("bad.mid"));
    EXPECT_TRUE(reported("lying.wav"));
    // The device still plays a good file afterwards.
    cue(*channel, file("tone.wav"));
    EXPECT_EQ(channel->mode(), kModePlaying);
}

TEST_F(SdlAudio, LinuxCorruptSoundfontIsSkippedAndSaidSo) {
    ZOR_LINUX_ONLY(
        "the synth of MIDI files is FluidSynth's, which Debian's sources do not build for Windows; "
        "there the tune plays rendered");
    write_noise(file("bad.sf2"), "RIFF\0\0\0\0junk"s, 4096);
    write_note(file("note.mid"));
    write_tone(file("tone.wav"), 6000, 0.2);
    testing::set_env("SDL_SOUNDFONTS", file("bad.sf2").c_str());
    MediaEngine& media = engine();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("bad.sf2"), std::string::npos) << reports_[0];
    auto tune = media.open_channel("MMControl1");
    auto effect = media.open_channel("MMControl2");
    write_note(file("other.mid"));
    for (int tick = 0; tick < 20; ++tick)
        for (const char* name : {"note.mid", "other.mid"}) {
            cue(*tune, file(name));
            ASSERT_EQ(tune->mode(), kModeNotOpen);
        }
    ASSERT_EQ(reports_.size(), 2u);  // the soundfont is the fault, not each tune
    EXPECT_NE(reports_[1].find("no General MIDI soundfont"), std::string::npos) << reports_[1];
    cue(*effect, file("tone.wav"));
    EXPECT_EQ(effect->mode(), kModePlaying);
}

TEST_F(SdlAudio, NoAudioDeviceStaysSilent) {
    write_tone(file("tone.wav"), 6000, 0.2);
    write_note(file("note.mid"));
    testing::set_env("SDL_AUDIODRIVER", "zor-no-such-driver");
    MediaEngine& media = engine();
    auto tune = media.open_channel("MMControl1");
    auto effect = media.open_channel("MMControl2");
    for (int tick = 0; tick < 20; ++tick) {
        cue(*tune, file("note.mid"));
        cue(*effect, file("tone.wav"));
        ASSERT_EQ(tune->mode(), kModeNotOpen);
        ASSERT_EQ(effect->mode(), kModeNotOpen);
    }
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("no audio device"), std::string::npos) << reports_[0];
}

}  // namespace
}  // namespace zor

namespace zor {
namespace {

TEST_F(SdlAudio, PreloadedFileNeedsNoDiskAtItsFirstOpen) {
    const std::string path = file("early.wav");
    write_tone(path, 6000, 0.2);
    MediaEngine& media = engine();
    media.preload(path);
    std::filesystem::remove(path);
    auto channel = media.open_channel("MMControl2");
    cue(*channel, path);
    EXPECT_EQ(channel->mode(), kModePlaying);
    EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace zor

namespace zor {
namespace {

// Notes played back to back, `ticks` each at 480 ticks a beat and 120 beats a minute.
void write_legato(const std::string& path, const std::vector<uint8_t>& keys, uint32_t ticks) {
    auto delta = [](uint32_t v) {
        std::string out(1, static_cast<char>(v & 0x7f));
        while (v >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (v & 0x7f)));
        return out;
    };
    std::string track = std::string("\x00\xc0\x00", 3);  // piano
    for (uint8_t key : keys) {
        track += std::string("\x00\x90", 2) + static_cast<char>(key) + '\x64';
        track += delta(ticks) + '\x80' + static_cast<char>(key) + '\x40';
    }
    track += std::string("\x00\xff\x2f\x00", 4);
    std::string mid = "MThd";
    mid += std::string("\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0", 10);
    mid += "MTrk";
    put32(mid, 0);
    for (int i = 0; i < 4; ++i)
        mid[mid.size() - 1 - i] = static_cast<char>((track.size() >> (8 * i)) & 0xff);
    write_file(path, mid + track);
}

// The longest run of 10 ms windows below -50 dBFS between the first and the last sound.
double longest_silence_s(const std::string& raw) {
    std::ifstream in(utf8_path(raw), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr size_t kWindow = kRate / 100;
    constexpr int kQuiet = 104;  // 32768 at -50 dB
    const size_t frames = bytes.size() / 4;
    std::vector<bool> loud;
    for (size_t start = 0; start + kWindow <= frames; start += kWindow) {
        int peak = 0;
        for (size_t i = 2 * start; i < 2 * (start + kWindow); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(
                                      static_cast<uint8_t>(bytes[2 * i]) |
                                      (static_cast<uint8_t>(bytes[2 * i + 1]) << 8)))));
        loud.push_back(peak >= kQuiet);
    }
    size_t longest = 0, run = 0;
    bool begun = false;
    for (bool l : loud) {
        if (l) {
            if (begun) longest = std::max(longest, run);
            begun = true;
            run = 0;
        } else {
            ++run;
        }
    }
    return static_cast<double>(longest * kWindow) / kRate;
}

using WallClock = std::chrono::steady_clock;

// The arena's frame tick: whenever the tune's device is not playing, cue the tune again.
// Runs until `cues` cues have been made and `after` has passed since the last.
std::vector<double> tick_until(MediaChannel& tune, const std::string& path, size_t cues,
                               std::chrono::microseconds period, std::chrono::milliseconds after) {
    std::vector<double> at;
    const auto begin = WallClock::now();
    const auto limit = begin + std::chrono::seconds(240);
    auto next = begin;
    while (WallClock::now() < limit) {
        const auto now = WallClock::now();
        if (at.size() == cues && now - begin > std::chrono::duration<double>(at.back()) + after)
            break;
        if (tune.mode() != kModePlaying && at.size() < cues) {
            cue(tune, path);
            at.push_back(std::chrono::duration<double>(now - begin).count());
        }
        next += period;
        std::this_thread::sleep_until(next);
    }
    return at;
}

TEST_F(SdlAudio, LinuxTuneRestartsAsItsLastNoteEnds) {
    ZOR_LINUX_ONLY(
        "the synth of MIDI files is FluidSynth's, which Debian's sources do not build for Windows; "
        "there the tune plays rendered");
    write_legato(file("tune.mid"), {0x48, 0x4c, 0x4f}, 240);  // 0.75 s
    constexpr double kLength = 0.75;
    use_disk();
    auto tune = engine().open_channel("MMControl1");
    cue(*tune, file("tune.mid"));
    if (reported("soundfont"))
        FAIL() << "no General MIDI soundfont (tools/install-deps.sh installs timgm6mb-soundfont)";
    tune->close();
    const std::vector<double> cues =
        tick_until(*tune, file("tune.mid"), 4, std::chrono::microseconds(15625),
                   std::chrono::milliseconds(300));
    ASSERT_EQ(cues.size(), 4u);
    // Within a frame tick and a mixing buffer or two of the last note; never before it ends.
    // The disk driver's clock runs a little off the wall clock, and a busy machine delays it.
    for (size_t i = 1; i < cues.size(); ++i) {
        EXPECT_GT(cues[i] - cues[i - 1], kLength - 0.03) << "cue " << i;
        EXPECT_LT(cues[i] - cues[i - 1], kLength + 0.25) << "cue " << i;
    }
    tune.reset();
    engine_.reset();
    EXPECT_LT(longest_silence_s(file("out.raw")), 0.1);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(SdlAudio, LinuxPausedTimeDoesNotCountTowardsTheTune) {
    ZOR_LINUX_ONLY(
        "the synth of MIDI files is FluidSynth's, which Debian's sources do not build for Windows; "
        "there the tune plays rendered");
    write_legato(file("tune.mid"), {0x48, 0x4c, 0x4f}, 240);  // 0.75 s
    use_disk();
    auto tune = engine().open_channel("MMControl1");
    cue(*tune, file("tune.mid"));
    if (reported("soundfont"))
        FAIL() << "no General MIDI soundfont (tools/install-deps.sh installs timgm6mb-soundfont)";
    pause_ms(300);
    tune->stop();
    pause_ms(1000);
    tune->play();
    // About 0.45 s of the tune is left, whatever the wall clock says.
    pause_ms(200);
    EXPECT_EQ(tune->mode(), kModePlaying);
    EXPECT_TRUE(ends_within(*tune, 600));
    EXPECT_TRUE(reports_.empty());
}

// Two whole loops of the game's tune, mixed about ten times faster than it plays: the disk
// driver waits 2 ms for each 23 ms buffer, and the tick runs ten times as often to match.
TEST_F(SdlAudio, LinuxGameTuneLoopsWithoutAGap) {
    ZOR_LINUX_ONLY(
        "the synth of MIDI files is FluidSynth's, which Debian's sources do not build for Windows; "
        "there the tune plays rendered");
    const fs::path mid = fs::path(ZOR_MEDIA_DIR) / "music1.mid";
    ASSERT_TRUE(fs::exists(mid)) << mid << ": the build makes it";
    use_disk();
    testing::set_env("SDL_DISKAUDIODELAY", "2");
    auto tune = engine().open_channel("MMControl1");
    cue(*tune, mid.string());
    if (reported("soundfont"))
        FAIL() << "no General MIDI soundfont (tools/install-deps.sh installs timgm6mb-soundfont)";
    tune->close();
    const std::vector<double> cues = tick_until(
        *tune, mid.string(), 3, std::chrono::microseconds(1562), std::chrono::milliseconds(500));
    ASSERT_EQ(cues.size(), 3u);
    tune.reset();
    engine_.reset();
    const double silence = longest_silence_s(file("out.raw"));
    RecordProperty("longest_silence_ms", std::to_string(std::lround(silence * 1000)));
    EXPECT_LE(silence, 0.5);
    EXPECT_TRUE(reports_.empty());
}

// Where there is no synth (the page) a tune plays from its rendering beside it: it loops by
// itself with no gap, and its device reports it playing all along, so no tick cues it again.
// The page's Ogg Vorbis wins over a WAVE beside it (silent here, so taking it fails).
TEST_F(SdlAudio, RenderedTuneLoopsByItselfWithoutAGap) {
    const struct {
        const char* name;
        bool ogg;
    } cases[] = {{"WAVE", false}, {"Ogg Vorbis beside a silent WAVE", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports_.clear();
        fs::remove(utf8_path(file("tune.ogg")));
        fs::remove(utf8_path(file("out.raw")));
        write_note(file("tune.mid"));
        write_tone(file("tune.wav"), c.ogg ? 0 : 6000, 0.25);
        if (c.ogg)
            fs::copy_file(fs::path(ZOR_TEST_DATA_DIR) / "tone_quarter_second.ogg",
                          utf8_path(file("tune.ogg")));
        use_disk();
        // About ten times faster than it plays. Not on Windows, where SDL reads the variable
        // into the buffer that still holds the output file's name, and so writes to a file
        // named "2".
#ifndef _WIN32
        testing::set_env("SDL_DISKAUDIODELAY", "2");
#endif
        engine_ = make_sdl_media_engine([this](const std::string& m) { reports_.push_back(m); },
                                        TuneFiles::rendered_wave);
        auto tune = engine_->open_channel("MMControl1");
        cue(*tune, file("tune.mid"));
        // Until eight loops' worth of 16-bit stereo frames are out (four must be heard, past
        // the silence before the first), within a bound.
        const std::uintmax_t enough = 8 * 4 * static_cast<std::uintmax_t>(0.25 * kRate);
        int not_playing = 0;
        for (int waited = 0; waited < 20000; waited += 10) {
            if (tune->mode() != kModePlaying) ++not_playing;
            std::error_code ec;
            if (fs::file_size(utf8_path(file("out.raw")), ec) >= enough && !ec) break;
            pause_ms(10);
        }
        EXPECT_EQ(not_playing, 0);
        tune.reset();
        const Heard h = heard();
        EXPECT_TRUE(reports_.empty());
        ASSERT_FALSE(h.silent());
        EXPECT_GE(h.span(), 4 * 0.25 * kRate);  // looped, not played once
        EXPECT_LT(longest_silence_s(file("out.raw")), 0.02);
        engine_.reset();
    }
}

// The port's volumes scale what sounds, in even steps: the tune (here the WAVE rendered from it,
// which needs no synth) and the effects each on its own.
TEST_F(SdlAudio, VolumesScaleTheTuneAndTheEffectsInSteps) {
    write_note(file("tune.mid"));
    write_tone(file("tune.wav"), 6000, 0.25);
    write_tone(file("effect.wav"), 6000, 0.25);
    const struct {
        int tune, effects;
        double tune_peak, effects_peak;  // at 6000 in the file; the tune sits at 96/128
    } cases[] = {{10, 10, 4500, 6000}, {5, 10, 2250, 6000}, {10, 5, 4500, 3000},
                 {0, 10, 0, 6000},     {10, 0, 4500, 0},    {3, 7, 1350, 4200}};
    for (const auto& c : cases) {
        for (const bool tune : {true, false}) {
            const std::string out = "out_" + std::to_string(c.tune) + "_" +
                                    std::to_string(c.effects) + (tune ? "_tune" : "_fx");
            testing::set_env("SDL_AUDIODRIVER", "disk");
            testing::set_env("SDL_DISKAUDIOFILE", file(out));
            engine_ = make_sdl_media_engine([this](const std::string& m) { reports_.push_back(m); },
                                            TuneFiles::rendered_wave);
            engine_->set_volumes(c.tune, c.effects);
            auto channel = engine_->open_channel(tune ? "MMControl1" : "MMControl2");
            cue(*channel, file(tune ? "tune.mid" : "effect.wav"));
            // The effect is heard whole; the tune loops, so a span of it is: a whole loop's
            // 16-bit stereo frames out, within a bound.
            if (tune) {
                const std::uintmax_t enough = 4 * static_cast<std::uintmax_t>(0.5 * kRate);
                for (int waited = 0; waited < 20000; waited += 10) {
                    std::error_code ec;
                    if (fs::file_size(utf8_path(file(out)), ec) >= enough && !ec) break;
                    pause_ms(10);
                }
            } else {
                EXPECT_TRUE(ends_within(*channel, 2000)) << out;
            }
            channel.reset();
            engine_.reset();
            const Heard h = listen(file(out));
            const double expected = tune ? c.tune_peak : c.effects_peak;
            EXPECT_NEAR(h.peak, expected, 0.01 * 6000 + 2) << out;
        }
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(SdlAudio, RenderedTuneThatCannotPlayIsToldOnce) {
    const struct {
        const char* name;
        std::string wave;  // empty: no rendering beside the tune
        const char* told;
    } cases[] = {
        {"missing", "", "is missing"},
        {"not a WAVE", "RIFF\x10\0\0\0JUNKJUNKJUNK"s, "is neither a WAVE nor an Ogg Vorbis file"},
        {"a WAVE with no sound in it", "RIFF\x04\0\0\0WAVE"s, "tune.wav: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports_.clear();
        fs::remove(utf8_path(file("tune.wav")));
        write_note(file("tune.mid"));
        if (!c.wave.empty()) write_file(file("tune.wav"), c.wave);
        use_disk();
        engine_ = make_sdl_media_engine([this](const std::string& m) { reports_.push_back(m); },
                                        TuneFiles::rendered_wave);
        auto tune = engine_->open_channel("MMControl1");
        cue(*tune, file("tune.mid"));
        EXPECT_EQ(tune->mode(), kModeNotOpen);
        cue(*tune, file("tune.mid"));
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_NE(reports_[0].find(c.told), std::string::npos) << reports_[0];
        EXPECT_FALSE(reported("soundfont"));
        tune.reset();
        engine_.reset();
    }
}

// The page fetches the tune after its first frame: a cue before it arrives is silent and told
// once, and the next cue after it arrives plays it.
TEST_F(SdlAudio, RenderedTuneThatArrivesLatePlaysFromTheNextCue) {
    write_note(file("tune.mid"));
    use_disk();
    engine_ = make_sdl_media_engine([this](const std::string& m) { reports_.push_back(m); },
                                    TuneFiles::rendered_wave);
    auto tune = engine_->open_channel("MMControl1");
    cue(*tune, file("tune.mid"));
    EXPECT_EQ(tune->mode(), kModeNotOpen);
    cue(*tune, file("tune.mid"));
    EXPECT_EQ(tune->mode(), kModeNotOpen);
    fs::copy_file(fs::path(ZOR_TEST_DATA_DIR) / "tone_quarter_second.ogg",
                  utf8_path(file("tune.ogg")));
    cue(*tune, file("tune.mid"));
    EXPECT_EQ(tune->mode(), kModePlaying);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("is missing"), std::string::npos) << reports_[0];
}

// Each was a hang in fopen, unbounded memory or a long freeze: now one line and silence.
TEST_F(SdlAudio, PipesDevicesAndHugeFilesAreRefusedAtOnce) {
    if (testing::kHaveFifos) {
        ASSERT_TRUE(testing::make_fifo(file("fifo.wav")));
        ASSERT_TRUE(testing::make_fifo(file("fifo.mid")));
        fs::create_symlink(testing::kDevice, utf8_path(file("zero.wav")));
    }
    write_tone(file("huge.wav"), 6000, 0.1);
    fs::resize_file(utf8_path(file("huge.wav")),
                    kMaxMediaFileBytes + 1);  // sparse, so cheap to make
    fs::create_directory(utf8_path(file("folder.wav")));
    write_tone(file("tone.wav"), 6000, 0.2);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"fifo.wav", "not a regular file"},   {"fifo.mid", "not a regular file"},
        {"zero.wav", "not a regular file"},   {"huge.wav", "larger than 8 MiB"},
        {"folder.wav", "not a regular file"},
    };
    MediaEngine& media = engine();
    auto channel = media.open_channel("MMControl2");
    for (const auto& c : cases) {
        if (!testing::kHaveFifos &&
            (c.name == "fifo.wav"s || c.name == "fifo.mid"s || c.name == "zero.wav"s))
            continue;
        reports_.clear();
        for (int tick = 0; tick < 3; ++tick) {
            cue(*channel, file(c.name));
            EXPECT_EQ(channel->mode(), kModeNotOpen) << c.name;
        }
        ASSERT_EQ(reports_.size(), 1u) << c.name;
        EXPECT_EQ(reports_[0],
                  "cannot play " + file(c.name) + ": " +
                      (std::string(c.reason) == "larger than 8 MiB" ? "is larger than 8 MiB"
                                                                    : "is not a regular file"));
    }
    cue(*channel, file("tone.wav"));
    EXPECT_EQ(channel->mode(), kModePlaying);
}

// Without a usable soundfont SDL_mixer drops the synth and blames timidity.cfg; the player
// must hear of the package to install, and a pipe in the list must not hang the start.
TEST_F(SdlAudio, LinuxNoUsableSoundfontNamesThePackageToInstall) {
    ZOR_LINUX_ONLY(
        "the synth of MIDI files is FluidSynth's, which Debian's sources do not build for Windows; "
        "there the tune plays rendered");
    if (testing::kHaveFifos) {
        ASSERT_TRUE(testing::make_fifo(file("fifo.sf2")));
    }
    write_note(file("note.mid"));
    const struct {
        const char* name;
        std::string entry;
        std::string first_report;
    } cases[] = {
        {"missing", file("none.sf2"), "soundfont " + file("none.sf2") + ": no such file; skipped"},
        {"pipe", file("fifo.sf2"),
         "soundfont " + file("fifo.sf2") + " is not a regular file; skipped"},
    };
    for (const auto& c : cases) {
        if (!testing::kHaveFifos && c.name == "pipe"s) continue;
        // Forced, so that SDL_mixer itself would read the variable: no system font slips in.
        testing::set_env("SDL_FORCE_SOUNDFONTS", "1");
        testing::set_env("SDL_SOUNDFONTS", c.entry.c_str());
        reports_.clear();
        MediaEngine& media = engine();
        auto tune = media.open_channel("MMControl1");
        for (int tick = 0; tick < 3; ++tick) {
            cue(*tune, file("note.mid"));
            EXPECT_EQ(tune->mode(), kModeNotOpen) << c.name;
        }
        ASSERT_EQ(reports_.size(), 2u) << c.name;
        EXPECT_EQ(reports_[0], c.first_report);
        EXPECT_EQ(reports_[1], "no General MIDI soundfont found; install timgm6mb-soundfont");
        tune.reset();
        engine_.reset();
    }
}

}  // namespace
}  // namespace zor

namespace zor {
namespace {

class GameMix : public SdlAudio {
protected:
    // One of the game's sounds alone, played to its end on a fresh engine.
    tool::PcmLevels render_alone(const std::string& device, const std::string& name) {
        const std::string raw = file(name + ".raw");
        testing::set_env("SDL_AUDIODRIVER", "disk");
        testing::set_env("SDL_DISKAUDIOFILE", raw.c_str());
        // The whole tune in a tenth of its time: the synth renders the same samples, sooner.
        testing::set_env("SDL_DISKAUDIODELAY", "2");
        auto channel = engine().open_channel(device);
        cue(*channel, (fs::path(ZOR_MEDIA_DIR) / name).string());
        EXPECT_TRUE(ends_within(*channel, 60000)) << name;
        channel.reset();
        engine_.reset();
        return tool::measure_pcm(tool::read_raw_pcm(raw), 2, kRate);
    }
};

// Each effect heard over the tune's loud passages (95th percentile of 50 ms windows) but at
// most about 6 dB over them, so the tune goes on under a chain of stomps; and the effect's peak
// on the tune's loudest sample stays under full scale, so no meeting of the two can clip.
TEST_F(GameMix, LinuxEffectsSitOverTheTuneAndNeverClipWithIt) {
    ZOR_LINUX_ONLY(
        "the synth of MIDI files is FluidSynth's, which Debian's sources do not build for Windows; "
        "there the tune plays rendered");
    for (const char* name : {"music1.mid", "snd.wav", "boo.wav"})
        if (!fs::exists(fs::path(ZOR_MEDIA_DIR) / name))
            FAIL() << name << " not generated by the build";
    const tool::PcmLevels tune = render_alone("MMControl1", "music1.mid");
    if (reported("soundfont"))
        FAIL() << "no General MIDI soundfont (tools/install-deps.sh installs timgm6mb-soundfont)";
    ASSERT_GT(tune.seconds, 40);  // the whole tune, not a cut-off start
    EXPECT_EQ(tune.clipped, 0);
    for (const char* name : {"snd.wav", "boo.wav"}) {
        const tool::PcmLevels effect = render_alone("MMControl2", name);
        ASSERT_GT(effect.peak, 0) << name;
        const double over = tool::dbfs(effect.loudest) - tool::dbfs(tune.loud);
        EXPECT_GE(over, 0.0) << name;
        EXPECT_LE(over, 6.5) << name;
        EXPECT_LT(effect.peak + tune.peak, 32767) << name;
    }
    EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace zor
