#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/os/file_read.h"
#include "platform/formats/media_length.h"
#include "platform/sdl/music_clock.h"

namespace zor {
namespace {

using Reporter = std::function<void(const std::string&)>;

// The tune at 3/4 of full volume peaks at -5.6 dBFS: loud enough under the effects, whose own
// levels are set in their sources, and room left for a stomp's peak on the tune's loudest note.
constexpr int kMusicVolume = 96;
constexpr int kChunkFrames = 1024;

// Small General MIDI fonts first: TimGM6mb costs ~16 MB resident, FluidR3 ~160 MB.
constexpr const char* kSoundFontCandidates[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",
};

#ifdef _WIN32
constexpr char kPathListSeparator = ';';
#else
constexpr char kPathListSeparator = ':';
#endif

// Where no soundfont is usable, SDL_mixer is pointed here: a path that can never be opened, so
// that it never tries a file of its own choosing (a pipe under that name would hang it).
constexpr const char* kNoSoundFont = "/dev/null/no-soundfont.sf2";

bool tag_at(const std::string& head, size_t at, const char* tag) {
    return head.size() >= at + 4 && std::memcmp(head.data() + at, tag, 4) == 0;
}

bool has_midi_extension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "mid" || ext == "midi" || ext == "rmi";
}

// Without a sound card ALSA prints eight lines of its own before SDL gives up; the one line
// this program prints says it all. Its messages stay off only while the device opens.
class QuietAlsa {
public:
    QuietAlsa() {
#if defined(__linux__)
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        if (driver && *driver && std::strcmp(driver, "alsa") != 0) return;
        // Only an ALSA already in the process (SDL links it) is worth quietening.
        library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
        if (!library_) return;
        set_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (set_) set_(&ignore);
#endif
    }
    ~QuietAlsa() {
#if defined(__linux__)
        if (set_) set_(nullptr);  // ALSA's own printer again
        if (library_) dlclose(library_);
#endif
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
#if defined(__linux__)
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void ignore(const char*, int, const char*, int, const char*, ...) {}
    void* library_ = nullptr;
    SetHandler set_ = nullptr;
#endif
};

struct Sound {
    std::shared_ptr<const std::string> bytes;  // a tune may read them while it plays
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    // How long the tune's own events last; the synth reports playing far longer, while its
    // last notes and reverb die away.
    std::optional<int64_t> length_us;
    bool play_failure_reported = false;
};

// The state every channel shares: the open device, the file cache, the one music stream.
class Mixer {
public:
    explicit Mixer(Reporter reporter) : report_(std::move(reporter)) {
        if (!report_)
            report_ = [](const std::string& message) {
                std::cerr << "zorubaton: " << message << "\n";
            };
        QuietAlsa quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            report("no audio device (" + std::string(SDL_GetError()) + "); playing silently");
            return;
        }
        // The synth reads the list when a tune loads, so it must be set before anything opens.
        choose_soundfont();
        Mix_Init(MIX_INIT_MID);
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
            report("no audio device (" + std::string(Mix_GetError()) + "); playing silently");
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        audio_ = true;
        music_clock.attach();
        Mix_VolumeMusic(kMusicVolume);
        // Without FluidSynth (native MIDI, Timidity) a tune needs no soundfont of ours.
        midi_needs_soundfont_ = Mix_HasMusicDecoder("FLUIDSYNTH") == SDL_TRUE;
    }

    ~Mixer() {
        if (!audio_) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        music_clock.detach();
        for (auto& [path, sound] : cache_) {
            if (sound.chunk) Mix_FreeChunk(sound.chunk);
            if (sound.music) Mix_FreeMusic(sound.music);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool audio() const { return audio_; }

    // The loaded file, or null when it cannot be played; each path is tried once only.
    const Sound* load(const std::string& path) {
        if (!audio_) return nullptr;
        auto found = cache_.find(path);
        if (found == cache_.end()) found = cache_.emplace(path, load_new(path)).first;
        const Sound& sound = found->second;
        return sound.chunk || sound.music ? &sound : nullptr;
    }

    // Each channel object keeps one mixer channel for its whole life.
    int take_slot() {
        size_t slot = 0;
        while (slot < slots_.size() && slots_[slot]) ++slot;
        if (slot == slots_.size()) slots_.push_back(true);
        slots_[slot] = true;
        if (audio_ && Mix_AllocateChannels(-1) < static_cast<int>(slots_.size()))
            Mix_AllocateChannels(static_cast<int>(slots_.size()));
        return static_cast<int>(slot);
    }
    void give_slot(int slot) { slots_[static_cast<size_t>(slot)] = false; }

    void report_play_failure(const std::string& path) {
        Sound& sound = cache_.at(path);
        if (!sound.play_failure_reported) report("cannot play " + path + ": " + Mix_GetError());
        sound.play_failure_reported = true;
    }

    const void* music_owner = nullptr;
    MusicClock music_clock;

private:
    void report(const std::string& message) { report_(message); }

    void choose_soundfont() {
        std::vector<std::string> candidates;
        const char* env = std::getenv("SDL_SOUNDFONTS");
        const bool from_env = env && *env;
        if (from_env) {
            std::string list = env;
            size_t start = 0;
            while (start <= list.size()) {
                size_t end = list.find(kPathListSeparator, start);
                if (end == std::string::npos) end = list.size();
                if (end > start) candidates.push_back(list.substr(start, end - start));
                start = end + 1;
            }
        } else {
            for (const char* path : kSoundFontCandidates) candidates.emplace_back(path);
        }
        // The list is ours to choose from; forcing SDL_mixer back to the raw variable would let
        // it open an entry refused here.
        SDL_SetHintWithPriority("SDL_FORCE_SOUNDFONTS", "0", SDL_HINT_OVERRIDE);
        for (const std::string& path : candidates) {
            std::string head, error;
            const FileRead read = read_regular_file_head(path, 12, head, error);
            if (read == FileRead::missing) {
                // An absent system default is normal; an absent named one is the user's slip.
                if (from_env) report("soundfont " + path + ": no such file; skipped");
                continue;
            }
            if (read != FileRead::ok) {
                report("soundfont " + path + " " + error + "; skipped");
                continue;
            }
            // A corrupt soundfont "loads" and then plays silence, so look before trusting it.
            if (!tag_at(head, 0, "RIFF") || !tag_at(head, 8, "sfbk")) {
                report("soundfont " + path + " is not a SoundFont 2 file; skipped");
                continue;
            }
            soundfont_ = path;
            Mix_SetSoundFonts(soundfont_.c_str());
            return;
        }
        Mix_SetSoundFonts(kNoSoundFont);
    }

    void report_no_soundfont() {
        if (!soundfont_reported_)
            report("no General MIDI soundfont found; install timgm6mb-soundfont");
        soundfont_reported_ = true;
    }

    Sound load_new(const std::string& path) {
        Sound sound;
        // Only a regular file of a media file's size: never a pipe, a device or a huge file.
        std::string bytes, error;
        const FileRead read = read_regular_file(path, kMaxMediaFileBytes, bytes, error);
        if (read != FileRead::ok) {
            report("cannot play " + path + ": " +
                   (read == FileRead::missing ? "no such file" : error));
            return sound;
        }
        const bool midi =
            tag_at(bytes, 0, "MThd") || (tag_at(bytes, 0, "RIFF") && tag_at(bytes, 8, "RMID"));
        if (!midi && has_midi_extension(path)) {
            // Checked here because the synth accepts any bytes and fails only when played.
            report("cannot play " + path + ": not a Standard MIDI File");
            return sound;
        }
        sound.bytes = std::make_shared<const std::string>(std::move(bytes));
        SDL_RWops* source =
            SDL_RWFromConstMem(sound.bytes->data(), static_cast<int>(sound.bytes->size()));
        if (!midi) {
            sound.chunk = Mix_LoadWAV_RW(source, 1);
            if (!sound.chunk) report("cannot play " + path + ": " + Mix_GetError());
            return sound;
        }
        if (midi_needs_soundfont_ && soundfont_.empty()) {
            // SDL_mixer would blame a missing timidity.cfg, which misleads.
            SDL_RWclose(source);
            report_no_soundfont();
            return sound;
        }
        sound.music = Mix_LoadMUSType_RW(source, MUS_MID, 1);
        if (sound.music) {
            sound.length_us = media_length(*sound.bytes).us;
            return sound;
        }
        // Without a soundfont SDL_mixer drops the synth and blames timidity.cfg instead.
        if (soundfont_.empty())
            report_no_soundfont();
        else
            report("cannot play " + path + ": " + Mix_GetError());
        return sound;
    }

    Reporter report_;
    bool audio_ = false;
    bool midi_needs_soundfont_ = true;
    bool soundfont_reported_ = false;
    std::string soundfont_;
    std::unordered_map<std::string, Sound> cache_;  // nodes stay put, so channels keep pointers
    std::vector<bool> slots_;
};

class SdlChannel final : public MediaChannel {
public:
    explicit SdlChannel(std::shared_ptr<Mixer> mixer)
        : mixer_(std::move(mixer)), slot_(mixer_->take_slot()) {}

    ~SdlChannel() override {
        halt();
        mixer_->give_slot(slot_);
    }

    void open(const std::string& path) override {
        if (sound_ && path == path_) return;
        halt();
        path_ = path;
        sound_ = mixer_->load(path);
        state_ = State::kAtStart;
    }

    void close() override {
        halt();
        path_.clear();
        sound_ = nullptr;
        state_ = State::kAtStart;
    }

    void rewind() override {
        halt();
        state_ = State::kAtStart;
    }

    void play() override {
        if (!sound_) return;
        settle();
        if (state_ == State::kAtEnd) return;  // played through: only "Prev" brings it back
        if (state_ == State::kPaused) {
            if (sound_->chunk) {
                Mix_Resume(slot_);
                state_ = State::kPlaying;
                return;
            }
            if (mixer_->music_owner == this && Mix_PausedMusic()) {
                Mix_ResumeMusic();
                state_ = State::kPlaying;
                return;
            }
        }
        // A new cue on this device cuts whatever the device still plays.
        halt();
        state_ = State::kAtStart;
        bool started = false;
        if (sound_->chunk) {
            started = Mix_PlayChannel(slot_, sound_->chunk, 0) >= 0;
        } else {
            if (mixer_->music_owner) Mix_HaltMusic();  // one music stream: the newcomer wins
            mixer_->music_owner = nullptr;
            music_start_ = mixer_->music_clock.begin_start();
            started = Mix_PlayMusic(sound_->music, 1) == 0;
            if (started) mixer_->music_owner = this;
        }
        if (started)
            state_ = State::kPlaying;
        else
            mixer_->report_play_failure(path_);
    }

    void stop() override {
        if (!sound_) return;
        settle();
        if (state_ != State::kPlaying) return;
        // Paused, so that "Play" goes on from here as the device would.
        if (sound_->chunk)
            Mix_Pause(slot_);
        else
            Mix_PauseMusic();
        state_ = State::kPaused;
    }

    int mode() const override {
        if (!sound_) return kModeNotOpen;
        return state_ == State::kPlaying && sounding() ? kModePlaying : kModeStopped;
    }

private:
    enum class State { kAtStart, kPlaying, kPaused, kAtEnd };

    bool owns_music() const { return sound_ && sound_->music && mixer_->music_owner == this; }

    bool sounding() const {
        if (sound_->chunk) return Mix_Playing(slot_) != 0;
        if (!owns_music() || !Mix_PlayingMusic()) return false;
        // Ended with its last event, so a restart follows at once; the tail overlaps it.
        return !sound_->length_us ||
               mixer_->music_clock.played_us(music_start_) < *sound_->length_us;
    }

    // A sound that has ended rests at its end; one taken over by another device starts afresh.
    void settle() {
        if (state_ == State::kPlaying && !sounding())
            state_ = sound_->music && !owns_music() ? State::kAtStart : State::kAtEnd;
        if (state_ == State::kPaused && sound_->music && !owns_music()) state_ = State::kAtStart;
    }

    void halt() {
        if (!mixer_->audio()) return;
        Mix_HaltChannel(slot_);
        if (mixer_->music_owner == this) {
            Mix_HaltMusic();
            mixer_->music_owner = nullptr;
        }
    }

    std::shared_ptr<Mixer> mixer_;
    int slot_;
    std::string path_;
    const Sound* sound_ = nullptr;  // null: not open
    State state_ = State::kAtStart;
    uint64_t music_start_ = 0;
};

class SdlMediaEngine final : public MediaEngine {
public:
    explicit SdlMediaEngine(Reporter report) : mixer_(std::make_shared<Mixer>(std::move(report))) {}

    std::unique_ptr<MediaChannel> open_channel(const std::string&) override {
        return std::make_unique<SdlChannel>(mixer_);
    }
    void preload(const std::string& path) override { mixer_->load(path); }

private:
    std::shared_ptr<Mixer> mixer_;  // channels share it, so it outlives whichever goes last
};

}  // namespace

std::unique_ptr<MediaEngine> make_sdl_media_engine(std::function<void(const std::string&)> report) {
    return std::make_unique<SdlMediaEngine>(std::move(report));
}

}  // namespace zor
