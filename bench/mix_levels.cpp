// The mix's levels, for bench/mix_levels.sh: the tune and each effect rendered alone through the
// game's own audio engine on SDL's disk driver, then measured, and a recorded match measured.
//
//   zor_mix_levels [TRIAL.raw]
//   zor_mix_levels --volumes    the tune and the stomp at the port's volumes 10, 5 and 0
//
// Prints one "figure|value" line per figure, always the same figures in the same order, so
// that two builds' lines can stand side by side. The media files are the ones beside the
// executable.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <tuple>

#include "platform/forms/media_device.h"
#include "platform/os/paths.h"
#include "platform/sdl/audio/sdl_audio.h"
#include "tools/pcm_levels.h"

namespace {

namespace fs = std::filesystem;
using tool::dbfs;
using tool::PcmLevels;

constexpr int kRate = 44100;  // what the engine opens the device at
constexpr int kChannels = 2;

bool failed = false;

// One cue on a fresh engine, played to its end, as the disk driver wrote it.
PcmLevels render_alone(const std::string& device, const std::string& media, const fs::path& raw,
                       int volume = 10) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    // A tenth of the buffer's own time: the synth renders the same samples, only sooner.
    setenv("SDL_DISKAUDIODELAY", "2", 1);
    {
        auto engine = zor::make_sdl_media_engine([](const std::string& message) {
            std::cerr << "zor_mix_levels: " << message << "\n";
            failed = true;
        });
        engine->set_volumes(volume, volume);
        auto channel = engine->open_channel(device);
        channel->open(media);
        channel->rewind();
        channel->play();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (channel->mode() == zor::kModePlaying && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }  // the device closes, so the file is whole
    return tool::measure_pcm(tool::read_raw_pcm(raw), kChannels, kRate);
}

void row(const std::string& figure, double value, const char* unit) {
    std::printf("%s|%.1f%s\n", figure.c_str(), value, unit);
}
void row(const std::string& figure, int64_t value) {
    std::printf("%s|%lld\n", figure.c_str(), static_cast<long long>(value));
}

}  // namespace

// Each level against full volume: the steps are linear in amplitude, 5 of 10 is -6.0 dB.
int volumes(const std::string& folder, const fs::path& scratch) {
    for (const auto& [name, device, file] : {std::tuple{"tune", "MMControl1", "music1.mid"},
                                             std::tuple{"stomp", "MMControl2", "snd.wav"}}) {
        double full_rms = 0;
        for (const int volume : {10, 5, 0}) {
            const PcmLevels l = render_alone(device, zor::join_path(folder, file),
                                             scratch / (std::string(name) + ".raw"), volume);
            const std::string at =
                std::string(name) + " at volume " + std::to_string(volume) + ": ";
            if (volume == 10) full_rms = l.rms;
            if (l.peak == 0) {
                std::printf("%ssilent\n", at.c_str());
                continue;
            }
            row(at + "peak", dbfs(l.peak), " dBFS");
            row(at + "RMS", dbfs(l.rms), " dBFS");
            row(at + "RMS against full", dbfs(l.rms) - dbfs(full_rms), " dB");
        }
    }
    return failed ? 1 : 0;
}

int main(int argc, char** argv) {
    const bool levels_by_volume = argc == 2 && std::string(argv[1]) == "--volumes";
    if (argc > 2) {
        std::cerr << "usage: zor_mix_levels [TRIAL.raw | --volumes]\n";
        return 2;
    }
    const std::string folder = zor::data_folder("music1.mid");
    std::string scratch = (fs::temp_directory_path() / "zor-mix-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::perror("zor_mix_levels: scratch folder");
        return 1;
    }
    if (levels_by_volume) {
        const int status = volumes(folder, scratch);
        std::error_code ec;
        fs::remove_all(scratch, ec);
        return status;
    }
    const PcmLevels tune = render_alone("MMControl1", zor::join_path(folder, "music1.mid"),
                                        fs::path(scratch) / "tune.raw");
    const PcmLevels stomp = render_alone("MMControl2", zor::join_path(folder, "snd.wav"),
                                         fs::path(scratch) / "stomp.raw");
    const PcmLevels clear = render_alone("MMControl2", zor::join_path(folder, "boo.wav"),
                                         fs::path(scratch) / "clear.raw");
    std::error_code ec;
    fs::remove_all(scratch, ec);
    if (failed || tune.peak == 0 || stomp.peak == 0 || clear.peak == 0) {
        std::cerr << "zor_mix_levels: a sound did not play\n";
        return 1;
    }

    row("tune alone: peak", dbfs(tune.peak), " dBFS");
    row("tune alone: RMS", dbfs(tune.rms), " dBFS");
    row("tune alone: loud passages (95th percentile of 50 ms RMS)", dbfs(tune.loud), " dBFS");
    row("tune alone: loudest 50 ms", dbfs(tune.loudest), " dBFS");
    row("tune alone: loudest 50 ms at", tune.loudest_at_s, " s");
    row("tune alone: clipped samples", tune.clipped);
    for (const auto& [name, effect] :
         {std::pair{"stomp", stomp}, std::pair{"stage clear", clear}}) {
        const std::string alone = std::string(name) + " alone: ";
        row(alone + "peak", dbfs(effect.peak), " dBFS");
        row(alone + "RMS over its sound", dbfs(effect.rms), " dBFS");
        row(alone + "loudest 50 ms", dbfs(effect.loudest), " dBFS");
        row(std::string(name) + "'s loudest 50 ms over the tune's loud passages",
            dbfs(effect.loudest) - dbfs(tune.loud), " dB");
        // Effects back to back sound at about their RMS: below the tune's, the tune is heard.
        row(std::string(name) + "'s RMS over the tune's loud passages",
            dbfs(effect.rms) - dbfs(tune.loud), " dB");
        // Peaks meeting in the same sample: above 0 dBFS some alignment can clip.
        row(std::string(name) + " peak + tune peak", dbfs(effect.peak + tune.peak), " dBFS");
    }
    if (argc == 2) {
        const std::vector<int16_t> samples = tool::read_raw_pcm(argv[1]);
        const PcmLevels trial = tool::measure_pcm(samples, kChannels, kRate);
        const double minutes = static_cast<double>(samples.size()) / kChannels / kRate / 60;
        row("watched score trial: length", minutes, " min");
        row("watched score trial: peak", dbfs(trial.peak), " dBFS");
        row("watched score trial: RMS", dbfs(trial.rms), " dBFS");
        row("watched score trial: loud passages", dbfs(trial.loud), " dBFS");
        row("watched score trial: clipped samples", trial.clipped);
    }
    return 0;
}
