#include "platform/sdl/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/formats/media_length.h"
#include "platform/os/file_read.h"
#include "platform/sdl/audio/music_clock.h"
#include "platform/sdl/audio/synth_hooks.h"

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

constexpr char kPathListSeparator = ':';
// Channels a mixer serves; each screen's devices take two.
constexpr int kMaxSlots = 64;

// What the synth can take inside one mixing buffer without holding the audio lock for long:
// 131 k notes at one instant held it for minutes. No tune for a game comes near this.
constexpr int64_t kBusyWindowUs = 100'000;
constexpr size_t kMaxBusyEvents = 1024;
// A tune the synth gives up on at once (a file it cannot parse) ends within a buffer or two.
constexpr int64_t kEndsAtOnceUs = 100'000;
// Loading ahead begins this long after it is asked for: the window's first frame comes first,
// without the synth's memory and CPU, and a run that ends at once never loads at all.
constexpr auto kLoadAheadDelay = std::chrono::milliseconds(400);
// A decoded effect lives in memory at the device's rate: past this it is no effect.
constexpr uint64_t kMaxDecodedBytes = uint64_t{64} << 20;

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
    std::string path;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    // How long the tune's own events last; the synth reports playing far longer, while its
    // last notes and reverb die away.
    std::optional<int64_t> length_us;
    bool loops = false;   // a rendered tune: it loops by itself, seamlessly
    bool failed = false;  // found unplayable while playing: never cued again
    // A rendered tune whose file is not there yet (the page fetches it after its first frame):
    // looked for again at each cue, told missing once.
    bool awaited = false;
    bool missing_told = false;
    // The synth's first message about this file; later ones are dropped.
    std::atomic<bool> synth_spoke{false};
    std::string synth_said;  // under the mixer's log lock
    bool synth_told = false;
};

// The state every channel shares: the open device, the file cache, the one music stream.
class Mixer {
public:
    Mixer(Reporter reporter, TuneFiles tunes) : report_(std::move(reporter)), tunes_(tunes) {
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
        Mix_QuerySpec(&rate_, &format_, &channels_);
        install_synth_sink(&Mixer::synth_message, this);
        music_clock.attach();
        for (auto& slot : slot_started_) slot.store(0);
        for (auto& slot : slot_finished_) slot.store(0);
        channels_owner.store(this);
        Mix_ChannelFinished(&Mixer::channel_finished);
        Mix_VolumeMusic(kMusicVolume);
        // Without FluidSynth (native MIDI, Timidity) a tune needs no soundfont of ours.
        midi_needs_soundfont_ = Mix_HasMusicDecoder("FLUIDSYNTH") == SDL_TRUE;
    }

    ~Mixer() {
        {
            std::lock_guard lock(cache_mutex_);
            queue_.clear();
            closing_ = true;
        }
        loaded_.notify_all();
        if (loader_.joinable()) loader_.join();
        if (!audio_) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_ChannelFinished(nullptr);
        channels_owner.store(nullptr);
        music_clock.detach();
        for (auto& [path, entry] : cache_) {
            if (entry.sound.chunk) Mix_FreeChunk(entry.sound.chunk);
            if (entry.sound.music) Mix_FreeMusic(entry.sound.music);
        }
        Mix_CloseAudio();
        remove_synth_sink();
        tell_reports();
        tell_synth_messages(true);
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool audio() const { return audio_; }

    // The loaded file, or null when it cannot be played; each path is tried once only. A file
    // the loader is still reading is waited for; one it has not begun is read here.
    Sound* load(const std::string& path) {
        if (!audio_) return nullptr;
        std::unique_lock lock(cache_mutex_);
        Entry& entry = cache_.try_emplace(path).first->second;
        if (entry.state == State::kLoading)
            loaded_.wait(lock, [&] { return entry.state == State::kReady; });
        else if (entry.state != State::kReady || entry.sound.awaited)
            read_entry(lock, entry, path);
        lock.unlock();
        tell_reports();
        Sound& sound = entry.sound;
        return !sound.failed && (sound.chunk || sound.music) ? &sound : nullptr;
    }

    // Reads the file on a thread of its own, so that its first cue finds it ready.
    void load_ahead(const std::string& path) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // No threads here; without a synth the files load in a few milliseconds when needed.
        (void)path;
        return;
#endif
        if (!audio_) return;
        std::lock_guard lock(cache_mutex_);
        if (!cache_.try_emplace(path).second) return;
        queue_.push_back(path);
        if (loader_running_) return;
        if (loader_.joinable()) loader_.join();  // it has finished its last queue
        loader_running_ = true;
        loader_ = std::thread([this] {
            run_loader();
            // SDL keeps its error text per thread and frees it only for threads it made itself.
            SDL_TLSCleanup();
        });
    }

    // Each channel object keeps one mixer channel for its whole life; -1 when none is left.
    int take_slot() {
        size_t slot = 0;
        while (slot < slots_.size() && slots_[slot]) ++slot;
        if (slot >= static_cast<size_t>(kMaxSlots)) return -1;
        if (slot == slots_.size()) slots_.push_back(true);
        slots_[slot] = true;
        if (audio_ && Mix_AllocateChannels(-1) < static_cast<int>(slots_.size()))
            Mix_AllocateChannels(static_cast<int>(slots_.size()));
        return static_cast<int>(slot);
    }
    void give_slot(int slot) {
        if (slot >= 0) slots_[static_cast<size_t>(slot)] = false;
    }

    // Called just before Mix_PlayChannel on `slot`; the token names that start.
    uint64_t begin_chunk(int slot) {
        return slot_started_[static_cast<size_t>(slot)].fetch_add(1) + 1;
    }
    // Read from atomics the mixer sets, never under SDL's audio lock.
    bool chunk_running(int slot, uint64_t token) const {
        const auto i = static_cast<size_t>(slot);
        return slot_started_[i].load() == token && slot_finished_[i].load() != token;
    }

    void report_play_failure(Sound& sound) {
        sound.failed = true;
        const std::string said = take_synth_words(sound);
        report("cannot play " + sound.path + ": " + Mix_GetError() +
               (said.empty() ? "" : " (the synth: " + said + ")"));
    }

    // A tune the synth stopped at once: told once, with what the synth said, and never cued
    // again.
    void report_ended_at_once(Sound& sound) {
        sound.failed = true;
        const std::string said = take_synth_words(sound);
        report("cannot play " + sound.path + ": the synth " +
               (said.empty() ? "stops it at once" : "stops it at once: " + said));
    }

    // The synth's messages, one line per file, told where the device is used (the synth speaks
    // on the audio thread). A tune that may yet turn out unplayable waits for its verdict.
    void tell_synth_messages(bool all = false) {
        if (!synth_news_.load() || !synth_news_.exchange(false)) return;
        std::vector<std::string> lines;
        {
            std::lock_guard lock(log_mutex_);
            for (auto& [path, entry] : cache_) {
                Sound& sound = entry.sound;
                if (sound.synth_told || sound.synth_said.empty()) continue;
                if (!all && &sound == playing_.load() &&
                    music_clock.played_us(playing_token_) < kEndsAtOnceUs) {
                    synth_news_.store(true);  // the channel's next look decides
                    continue;
                }
                sound.synth_told = true;
                lines.push_back(sound.path + ": the synth says: " + sound.synth_said +
                                " (its further messages about this file are not shown)");
            }
            if (!unattributed_.empty() && !unattributed_told_) {
                unattributed_told_ = true;
                lines.push_back("the synth says: " + unattributed_ +
                                " (its further messages are not shown)");
            }
        }
        for (const std::string& line : lines) report(line);
    }

    // What the synth said about a file, folded into the one line that says it cannot play.
    std::string take_synth_words(Sound& sound) {
        std::lock_guard lock(log_mutex_);
        sound.synth_told = true;
        return sound.synth_said;
    }

    // The tune now playing, for the synth's messages from the audio thread.
    void playing(Sound* sound, uint64_t token) {
        playing_token_ = token;
        playing_.store(sound);
    }

    const void* music_owner = nullptr;
    MusicClock music_clock;

private:
    enum class State { kQueued, kLoading, kReady };
    struct Entry {
        State state = State::kQueued;
        Sound sound;
    };

    void report(const std::string& message) {
        report_(message);
    }

    // Reports made on the loader thread wait for the device's own thread.
    void queue_report(std::string message) {
        std::lock_guard lock(report_mutex_);
        reports_.push_back(std::move(message));
    }
    void tell_reports() {
        std::vector<std::string> now;
        {
            std::lock_guard lock(report_mutex_);
            now.swap(reports_);
        }
        for (const std::string& line : now) report(line);
    }

    void run_loader() {
        limit_synth_threads();
        std::unique_lock lock(cache_mutex_);
        if (first_load_ahead_) {
            first_load_ahead_ = false;
            loaded_.wait_for(lock, kLoadAheadDelay, [this] { return closing_; });
        }
        while (!queue_.empty()) {
            const std::string path = std::move(queue_.front());
            queue_.pop_front();
            Entry& entry = cache_.at(path);
            if (entry.state != State::kQueued) continue;  // the device's thread took it
            read_entry(lock, entry, path);
        }
        loader_running_ = false;
    }

    // Reads the file into its entry with the lock let go meanwhile; whoever waits is woken.
    void read_entry(std::unique_lock<std::mutex>& lock, Entry& entry, const std::string& path) {
        entry.state = State::kLoading;
        lock.unlock();
        load_into(entry.sound, path);
        lock.lock();
        entry.state = State::kReady;
        loaded_.notify_all();
    }

    // The sound being loaded on this thread, for the synth's messages while it loads.
    static thread_local Sound* loading;

    static void synth_message(const char* message, void* self) {
        auto& mixer = *static_cast<Mixer*>(self);
        Sound* about = loading ? loading : mixer.playing_.load();
        if (about) {
            if (about->synth_spoke.exchange(true)) return;
            std::lock_guard lock(mixer.log_mutex_);
            about->synth_said = message;
        } else {
            if (mixer.unattributed_spoke_.exchange(true)) return;
            std::lock_guard lock(mixer.log_mutex_);
            mixer.unattributed_ = message;
        }
        mixer.synth_news_.store(true);
    }

    static void channel_finished(int channel) {
        Mixer* mixer = channels_owner.load();
        if (!mixer || channel < 0 || channel >= kMaxSlots) return;
        const auto i = static_cast<size_t>(channel);
        mixer->slot_finished_[i].store(mixer->slot_started_[i].load());
    }
    // SDL_mixer's channel hook takes no argument; one mixer is open at a time.
    static inline std::atomic<Mixer*> channels_owner{nullptr};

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
        bool expected = false;
        if (soundfont_reported_.compare_exchange_strong(expected, true))
            queue_report("no General MIDI soundfont found; install timgm6mb-soundfont");
    }

    // Why a WAVE file would not make an effect, before SDL decodes it into memory.
    std::optional<std::string> wave_fault(const std::string& bytes) const {
        const MediaLength length = wave_length(bytes);
        if (!length.us) return length.why;
        const uint64_t decoded = static_cast<uint64_t>(*length.us) * static_cast<uint64_t>(rate_) /
                                 1'000'000 * static_cast<uint64_t>(channels_) *
                                 (SDL_AUDIO_BITSIZE(format_) / 8);
        if (decoded > kMaxDecodedBytes)
            return "the sound would take " + std::to_string(decoded >> 20) +
                   " MiB decoded (at most " + size_text(kMaxDecodedBytes) + ")";
        return std::nullopt;
    }

    // Why the synth must not be given this tune: what it cannot parse, or more events at once
    // than it can take while it holds the audio lock.
    static std::optional<std::string> midi_fault(const std::string& bytes) {
        const MidiShape shape = midi_shape(bytes, kBusyWindowUs, kMaxBusyEvents);
        if (!shape.defect.empty()) return shape.defect;
        // It would end as it starts, and the tick that loops it would cue it again at once.
        if (shape.notes == 0) return std::string("the tune holds no notes");
        if (shape.busiest > kMaxBusyEvents)
            return "more than " + std::to_string(kMaxBusyEvents) + " events within " +
                   std::to_string(kBusyWindowUs / 1000) + " ms, too dense for the synth";
        return std::nullopt;
    }

    // On the loader's thread or the device's: reports are queued for the device's thread.
    void load_into(Sound& sound, const std::string& path) {
        sound.path = path;
        if (tunes_ == TuneFiles::rendered_wave && has_midi_extension(path)) {
            load_rendered_tune(sound, path);
            return;
        }
        // Only a regular file of a media file's size: never a pipe, a device or a huge file.
        std::string bytes, error;
        const FileRead read = read_regular_file(path, kMaxMediaFileBytes, bytes, error);
        if (read != FileRead::ok) {
            queue_report("cannot play " + path + ": " +
                         (read == FileRead::missing ? "no such file" : error));
            return;
        }
        const bool midi =
            tag_at(bytes, 0, "MThd") || (tag_at(bytes, 0, "RIFF") && tag_at(bytes, 8, "RMID"));
        if (!midi && has_midi_extension(path)) {
            // Checked here because the synth accepts any bytes and fails only when played.
            queue_report("cannot play " + path + ": not a Standard MIDI File");
            return;
        }
        if (!midi && tag_at(bytes, 0, "RIFF") && tag_at(bytes, 8, "WAVE")) {
            if (auto fault = wave_fault(bytes)) {
                queue_report("cannot play " + path + ": " + *fault);
                return;
            }
        }
        if (midi && tag_at(bytes, 0, "MThd") && midi_needs_soundfont_) {
            if (auto fault = midi_fault(bytes)) {
                queue_report("cannot play " + path + ": " + *fault);
                return;
            }
        }
        // Both loaders copy what they keep (the chunk decoded, the synth its own events), so
        // the file's bytes go when this returns.
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!midi) {
            sound.chunk = Mix_LoadWAV_RW(source, 1);
            if (!sound.chunk) queue_report("cannot play " + path + ": " + Mix_GetError());
            return;
        }
        if (midi_needs_soundfont_ && soundfont_.empty()) {
            // SDL_mixer would blame a missing timidity.cfg, which misleads.
            SDL_RWclose(source);
            report_no_soundfont();
            return;
        }
        limit_synth_threads();
        loading = &sound;
        sound.music = Mix_LoadMUSType_RW(source, MUS_MID, 1);
        loading = nullptr;
        if (sound.music) {
            sound.length_us = media_length(bytes).us;
            return;
        }
        // Without a soundfont SDL_mixer drops the synth and blames timidity.cfg instead.
        if (soundfont_.empty()) {
            report_no_soundfont();
        } else {
            const std::string said = take_synth_words(sound);
            queue_report("cannot play " + path + ": " + Mix_GetError() +
                         (said.empty() ? "" : " (the synth: " + said + ")"));
        }
    }

    // The tune's rendering, streamed from its file as it plays: it is larger than any effect.
    // The compressed one (the page's) wins over a WAVE beside it.
    void load_rendered_tune(Sound& sound, const std::string& midi_path) {
        const std::string stem = midi_path.substr(0, midi_path.find_last_of('.'));
        std::string path = stem + ".ogg", head, error;
        FileRead read = read_regular_file_head(path, 12, head, error);
        if (read == FileRead::missing) {
            path = stem + ".wav";
            read = read_regular_file_head(path, 12, head, error);
        }
        sound.awaited = read == FileRead::missing;
        if (read != FileRead::ok) {
            if (sound.missing_told) return;
            sound.missing_told = sound.awaited;
            queue_report("cannot play " + midi_path + ": its rendering " + path + " " +
                         (sound.awaited ? "is missing" : error));
            return;
        }
        const bool ogg = tag_at(head, 0, "OggS");
        if (!ogg && (!tag_at(head, 0, "RIFF") || !tag_at(head, 8, "WAVE"))) {
            queue_report("cannot play " + midi_path + ": " + path +
                         " is neither a WAVE nor an Ogg Vorbis file");
            return;
        }
        SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
        if (source) sound.music = Mix_LoadMUSType_RW(source, ogg ? MUS_OGG : MUS_WAV, 1);
        if (!sound.music) {
            queue_report("cannot play " + midi_path + ": " + path + ": " + Mix_GetError());
            return;
        }
        sound.loops = true;
    }

    Reporter report_;
    TuneFiles tunes_;
    bool audio_ = false;
    bool midi_needs_soundfont_ = true;
    std::atomic<bool> soundfont_reported_{false};
    std::string soundfont_;
    int rate_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 2;

    std::mutex cache_mutex_;  // the cache's entries' states and the loader's queue
    std::condition_variable loaded_;
    std::unordered_map<std::string, Entry> cache_;  // nodes stay put, so channels keep pointers
    std::deque<std::string> queue_;
    std::thread loader_;
    bool loader_running_ = false;
    bool first_load_ahead_ = true;
    bool closing_ = false;

    std::mutex report_mutex_;
    std::vector<std::string> reports_;

    std::mutex log_mutex_;  // the synth's saved messages
    std::atomic<bool> synth_news_{false};
    std::atomic<Sound*> playing_{nullptr};
    uint64_t playing_token_ = 0;
    std::atomic<bool> unattributed_spoke_{false};
    std::string unattributed_;
    bool unattributed_told_ = false;

    std::vector<bool> slots_;
    std::array<std::atomic<uint64_t>, kMaxSlots> slot_started_;
    std::array<std::atomic<uint64_t>, kMaxSlots> slot_finished_;
};

thread_local Sound* Mixer::loading = nullptr;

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
        sound_ = slot_ >= 0 ? mixer_->load(path) : nullptr;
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
        if (!sound_) return;
        if (state_ == State::kAtEnd) return;  // played through: only "Prev" brings it back
        if (state_ == State::kPaused) {
            if (sound_->chunk) {
                Mix_Resume(slot_);
                state_ = State::kPlaying;
                return;
            }
            if (mixer_->music_owner == this && music_paused_) {
                Mix_ResumeMusic();
                music_paused_ = false;
                state_ = State::kPlaying;
                return;
            }
        }
        // A new cue on this device cuts whatever the device still plays.
        halt();
        state_ = State::kAtStart;
        bool started = false;
        if (sound_->chunk) {
            chunk_start_ = mixer_->begin_chunk(slot_);
            started = Mix_PlayChannel(slot_, sound_->chunk, 0) >= 0;
            chunk_active_ = started;
        } else {
            if (mixer_->music_owner) Mix_HaltMusic();  // one music stream: the newcomer wins
            mixer_->music_owner = nullptr;
            music_start_ = mixer_->music_clock.begin_start();
            mixer_->playing(sound_, music_start_);
            started = Mix_PlayMusic(sound_->music, sound_->loops ? -1 : 1) == 0;
            music_paused_ = false;
            if (started) mixer_->music_owner = this;
        }
        if (started)
            state_ = State::kPlaying;
        else
            mixer_->report_play_failure(*sound_);
    }

    void stop() override {
        if (!sound_) return;
        settle();
        if (!sound_ || state_ != State::kPlaying) return;
        // Paused, so that "Play" goes on from here as the device would.
        if (sound_->chunk) {
            Mix_Pause(slot_);
        } else {
            Mix_PauseMusic();
            music_paused_ = true;
        }
        state_ = State::kPaused;
    }

    // Asked on every frame tick: atomics only, never SDL's audio lock.
    int mode() const override {
        mixer_->tell_synth_messages();
        if (sound_ && sound_->failed) return kModeNotOpen;
        if (!sound_) return kModeNotOpen;
        if (state_ == State::kPlaying && sound_->music && owns_music() && ended_at_once()) {
            mixer_->report_ended_at_once(*sound_);
            return kModeNotOpen;
        }
        return state_ == State::kPlaying && sounding() ? kModePlaying : kModeStopped;
    }

private:
    enum class State { kAtStart, kPlaying, kPaused, kAtEnd };

    bool owns_music() const { return sound_ && sound_->music && mixer_->music_owner == this; }

    bool sounding() const {
        if (sound_->chunk) return mixer_->chunk_running(slot_, chunk_start_);
        if (!owns_music() || !mixer_->music_clock.running(music_start_)) return false;
        // Ended with its last event, so a restart follows at once; the tail overlaps it.
        return !sound_->length_us ||
               mixer_->music_clock.played_us(music_start_) < *sound_->length_us;
    }

    // The synth gave up on the tune: it ended before a tenth of a second or its own events.
    bool ended_at_once() const {
        if (mixer_->music_clock.running(music_start_)) return false;
        const int64_t played = mixer_->music_clock.played_us(music_start_);
        return played < kEndsAtOnceUs ||
               (sound_->length_us && played + kEndsAtOnceUs < *sound_->length_us);
    }

    // A sound that has ended rests at its end; one taken over by another device starts afresh.
    // A tune the synth stopped at once is dropped.
    void settle() {
        if (state_ == State::kPlaying && sound_->music && owns_music() && ended_at_once()) {
            if (!sound_->failed) mixer_->report_ended_at_once(*sound_);
        }
        if (sound_->failed) {
            halt();
            sound_ = nullptr;
            state_ = State::kAtStart;
            return;
        }
        if (state_ == State::kPlaying && !sounding())
            state_ = sound_->music && !owns_music() ? State::kAtStart : State::kAtEnd;
        if (state_ == State::kPaused && sound_->music && !owns_music()) state_ = State::kAtStart;
    }

    // Takes SDL's audio lock only when something of this device may still sound.
    void halt() {
        if (!mixer_->audio() || slot_ < 0) return;
        if (chunk_active_) {
            if (mixer_->chunk_running(slot_, chunk_start_)) Mix_HaltChannel(slot_);
            chunk_active_ = false;
        }
        if (mixer_->music_owner == this) {
            Mix_HaltMusic();
            mixer_->music_owner = nullptr;
            mixer_->playing(nullptr, 0);
        }
    }

    std::shared_ptr<Mixer> mixer_;
    int slot_;
    std::string path_;
    Sound* sound_ = nullptr;  // null: not open
    State state_ = State::kAtStart;
    uint64_t music_start_ = 0;
    uint64_t chunk_start_ = 0;
    bool chunk_active_ = false;
    bool music_paused_ = false;
};

class SdlMediaEngine final : public MediaEngine {
public:
    SdlMediaEngine(Reporter report, TuneFiles tunes)
        : mixer_(std::make_shared<Mixer>(std::move(report), tunes)) {}

    std::unique_ptr<MediaChannel> open_channel(const std::string&) override {
        return std::make_unique<SdlChannel>(mixer_);
    }
    void preload(const std::string& path) override { mixer_->load(path); }
    void load_ahead(const std::string& path) override { mixer_->load_ahead(path); }

private:
    std::shared_ptr<Mixer> mixer_;  // channels share it, so it outlives whichever goes last
};

}  // namespace

std::unique_ptr<MediaEngine> make_sdl_media_engine(std::function<void(const std::string&)> report,
                                                   TuneFiles tunes) {
    return std::make_unique<SdlMediaEngine>(std::move(report), tunes);
}

}  // namespace zor
