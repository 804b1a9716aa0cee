#include "platform/sdl/audio/soundfont.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "platform/formats/port_messages.h"
#include "platform/os/file_read.h"

namespace zor {
namespace {

// Small General MIDI fonts first: TimGM6mb costs ~16 MB resident, FluidR3 ~160 MB.
constexpr const char* kDefaults[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",
};

constexpr char kPathListSeparator = ':';

// Where no soundfont is usable, SDL_mixer is pointed here: a path that can never be opened, so
// that it never tries a file of its own choosing (a pipe under that name would hang it).
constexpr const char* kNoSoundFont = "/dev/null/no-soundfont.sf2";

}  // namespace

SoundFontCandidates soundfont_candidates(const char* named) {
    SoundFontCandidates candidates;
    candidates.named = named && *named;
    if (!candidates.named) {
        for (const char* path : kDefaults) candidates.paths.emplace_back(path);
        return candidates;
    }
    const std::string list = named;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(kPathListSeparator, start);
        if (end == std::string::npos) end = list.size();
        if (end > start) candidates.paths.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return candidates;
}

std::string first_usable_soundfont(const SoundFontCandidates& candidates,
                                   const AudioReport& report) {
    for (const std::string& path : candidates.paths) {
        std::string head, error;
        const FileRead read = read_regular_file_head(path, 12, head, error);
        if (read == FileRead::missing) {
            // An absent system default is normal; an absent named one is the user's slip.
            if (candidates.named) report(message(Message::soundfont_missing, {path}));
            continue;
        }
        if (read != FileRead::ok) {
            report(message(Message::soundfont_unreadable, {path, error}));
            continue;
        }
        // A corrupt soundfont "loads" and then plays silence, so look before trusting it.
        if (head.size() < 12 || head.compare(0, 4, "RIFF") != 0 ||
            head.compare(8, 4, "sfbk") != 0) {
            report(message(Message::soundfont_not_sf2, {path}));
            continue;
        }
        return path;
    }
    return {};
}

std::string choose_soundfont(const AudioReport& report) {
    const SoundFontCandidates candidates = soundfont_candidates(std::getenv("SDL_SOUNDFONTS"));
    // The list is ours to choose from; forcing SDL_mixer back to the raw variable would let
    // it open an entry refused here.
    SDL_SetHintWithPriority("SDL_FORCE_SOUNDFONTS", "0", SDL_HINT_OVERRIDE);
    std::string chosen = first_usable_soundfont(candidates, report);
    Mix_SetSoundFonts(chosen.empty() ? kNoSoundFont : chosen.c_str());
    return chosen;
}

}  // namespace zor
