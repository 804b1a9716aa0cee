#include "platform/sdl/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/formats/media_length.h"
#include "platform/formats/port_messages.h"
#include "platform/forms/port_settings.h"
#include "platform/os/file_read.h"
#include "platform/sdl/audio/audio_device.h"
#include "platform/sdl/audio/music_clock.h"
#include "platform/sdl/audio/sound.h"
#include "platform/sdl/audio/sound_loader.h"
#include "platform/sdl/audio/soundfont.h"
#include "platform/sdl/audio/synth_hooks.h"

namespace zor {
namespace {

AudioReport or_stderr(AudioReport report) {
    if (report) return report;
    return [](const std::string& line) { std::cerr << "zorubaton: " << line << "\n"; };
}

// What the synth said, after the mixer's own words.
std::string synth_words(const std::string& said) {
    return said.empty() ? std::string() : message(Message::synth_words, {said});
}

// The tune at 3/4 of full volume peaks at -5.6 dBFS: loud enough under the effects, whose own
// levels are set in their sources, and room left for a stomp's peak on the tune's loudest note.
constexpr int kMusicVolume = 96;

// Channels a mixer serves; each screen's devices take two.
constexpr int kMaxSlots = 64;

// What the synth can take inside one mixing buffer without holding the audio lock for long:
// 131 k notes at one instant held it for minutes. No tune for a game comes near this.
constexpr int64_t kBusyWindowUs = 100'000;
constexpr size_t kMaxBusyEvents = 1024;
// A tune the synth gives up on at once (a file it cannot parse) ends within a buffer or two.
constexpr int64_t kEndsAtOnceUs = 100'000;
// A decoded effect lives in memory at the device's rate: past this it is no effect.
constexpr uint64_t kMaxDecodedBytes = uint64_t{64} << 20;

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

// The state every channel shares: the open device, the file cache, the one music stream.
class Mixer {
public:
    Mixer(AudioReport reporter, TuneFiles tunes)
        : report_(or_stderr(std::move(reporter))),
          tunes_(tunes),
          // The synth reads the list when a tune loads; it is set before anything opens.
          device_(report_, [this] { soundfont_ = choose_soundfont(report_); }) {
        if (!device_.open()) return;
        divert_synth_messages(&Mixer::synth_message, this);
        music_clock.attach();
        for (auto& slot : slot_started_) slot.store(0);
        for (auto& slot : slot_finished_) slot.store(0);
        channels_owner.store(this);
        Mix_ChannelFinished(&Mixer::channel_finished);
        Mix_VolumeMusic(tune_volume_);
        // Without FluidSynth (native MIDI, Timidity) a tune needs no soundfont of ours.
        midi_needs_soundfont_ = Mix_HasMusicDecoder("FLUIDSYNTH") == SDL_TRUE;
    }

    ~Mixer() {
        loader_.stop();
        if (!device_.open()) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_ChannelFinished(nullptr);
        channels_owner.store(nullptr);
        music_clock.detach();
        loader_.for_each([](Sound& sound) {
            if (sound.chunk) Mix_FreeChunk(sound.chunk);
            if (sound.music) Mix_FreeMusic(sound.music);
        });
        device_.close();
        restore_synth_messages();
        tell_reports();
        tell_synth_messages(true);
    }

    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool audio() const { return device_.open(); }

    // The loaded file, or null when it cannot be played; each path is tried once only. A file
    // the loader is still reading is waited for; one it has not begun is read here.
    Sound* load(const std::string& path) {
        if (!device_.open()) return nullptr;
        Sound& sound = loader_.get(path);
        tell_reports();
        return !sound.failed && (sound.chunk || sound.music) ? &sound : nullptr;
    }

    // Reads the file on a thread of its own, so that its first cue finds it ready.
    void load_ahead(const std::string& path) {
        if (device_.open()) loader_.load_ahead(path);
    }

    // Each channel object keeps one mixer channel for its whole life; -1 when none is left.
    int take_slot() {
        size_t slot = 0;
        while (slot < slots_.size() && slots_[slot]) ++slot;
        if (slot >= static_cast<size_t>(kMaxSlots)) return -1;
        if (slot == slots_.size()) slots_.push_back(true);
        slots_[slot] = true;
        if (device_.open() && Mix_AllocateChannels(-1) < static_cast<int>(slots_.size()))
            Mix_AllocateChannels(static_cast<int>(slots_.size()));
        if (device_.open()) Mix_Volume(static_cast<int>(slot), effects_volume_);
        return static_cast<int>(slot);
    }
    // Steps of PortSettings::kLoudest; the tune keeps its balance against the effects.
    void set_volumes(int tune, int effects) {
        tune_volume_ = kMusicVolume * tune / PortSettings::kLoudest;
        effects_volume_ = MIX_MAX_VOLUME * effects / PortSettings::kLoudest;
        if (!device_.open()) return;
        Mix_VolumeMusic(tune_volume_);
        for (size_t slot = 0; slot < slots_.size(); ++slot)
            Mix_Volume(static_cast<int>(slot), effects_volume_);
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
        report(message(Message::cannot_play, {sound.path, Mix_GetError() + synth_words(said)}));
    }

    // A tune the synth stopped at once: told once, with what the synth said, and never cued
    // again.
    void report_ended_at_once(Sound& sound) {
        sound.failed = true;
        const std::string said = take_synth_words(sound);
        report(message(
            Message::cannot_play,
            {sound.path, said.empty() ? message(Message::synth_stops_tune)
                                      : message(Message::synth_stops_tune_saying, {said})}));
    }

    // The synth's messages, one line per file, told where the device is used (the synth speaks
    // on the audio thread). A tune that may yet turn out unplayable waits for its verdict.
    void tell_synth_messages(bool all = false) {
        if (!synth_news_.load() || !synth_news_.exchange(false)) return;
        std::vector<std::string> lines;
        {
            std::lock_guard lock(log_mutex_);
            loader_.for_each([&](Sound& sound) {
                if (sound.synth_told || sound.synth_said.empty()) return;
                if (!all && &sound == playing_.load() &&
                    music_clock.played_us(playing_token_) < kEndsAtOnceUs) {
                    synth_news_.store(true);  // the channel's next look decides
                    return;
                }
                sound.synth_told = true;
                lines.push_back(
                    message(Message::synth_says_about_file, {sound.path, sound.synth_said}));
            });
            if (!unattributed_.empty() && !unattributed_told_) {
                unattributed_told_ = true;
                lines.push_back(message(Message::synth_says, {unattributed_}));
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
    void report(const std::string& message) { report_(message); }

    // Reports made on the loader thread wait for the device's own thread.
    void queue_report(std::string message) { reports_.push(std::move(message)); }
    void tell_reports() { reports_.tell(report_); }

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

    void report_no_soundfont() {
        bool expected = false;
        if (soundfont_reported_.compare_exchange_strong(expected, true))
            queue_report(message(Message::no_soundfont));
    }

    // Why a WAVE file would not make an effect, before SDL decodes it into memory.
    std::optional<std::string> wave_fault(const std::string& bytes) const {
        const MediaLength length = wave_length(bytes);
        if (!length.us) return length.why;
        const uint64_t decoded = device_.decoded_bytes(*length.us);
        if (decoded > kMaxDecodedBytes)
            return message(Message::sound_too_large,
                           {std::to_string(decoded >> 20), size_text(kMaxDecodedBytes)});
        return std::nullopt;
    }

    // Why the synth must not be given this tune: what it cannot parse, or more events at once
    // than it can take while it holds the audio lock.
    static std::optional<std::string> midi_fault(const std::string& bytes) {
        const MidiShape shape = midi_shape(bytes, kBusyWindowUs, kMaxBusyEvents);
        if (!shape.defect.empty()) return shape.defect;
        // It would end as it starts, and the tick that loops it would cue it again at once.
        if (shape.notes == 0) return message(Message::tune_holds_no_notes);
        if (shape.busiest > kMaxBusyEvents)
            return message(Message::tune_too_dense,
                           {std::to_string(kMaxBusyEvents), std::to_string(kBusyWindowUs / 1000)});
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
            queue_report(message(
                Message::cannot_play,
                {path, read == FileRead::missing ? message(Message::no_such_file) : error}));
            return;
        }
        const bool midi =
            tag_at(bytes, 0, "MThd") || (tag_at(bytes, 0, "RIFF") && tag_at(bytes, 8, "RMID"));
        if (!midi && has_midi_extension(path)) {
            // Checked here because the synth accepts any bytes and fails only when played.
            queue_report(message(Message::cannot_play, {path, message(Message::not_midi)}));
            return;
        }
        if (!midi && tag_at(bytes, 0, "RIFF") && tag_at(bytes, 8, "WAVE")) {
            if (auto fault = wave_fault(bytes)) {
                queue_report(message(Message::cannot_play, {path, *fault}));
                return;
            }
        }
        if (midi && tag_at(bytes, 0, "MThd") && midi_needs_soundfont_) {
            if (auto fault = midi_fault(bytes)) {
                queue_report(message(Message::cannot_play, {path, *fault}));
                return;
            }
        }
        // Both loaders copy what they keep (the chunk decoded, the synth its own events), so
        // the file's bytes go when this returns.
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!midi) {
            sound.chunk = Mix_LoadWAV_RW(source, 1);
            if (!sound.chunk) queue_report(message(Message::cannot_play, {path, Mix_GetError()}));
            return;
        }
        if (midi_needs_soundfont_ && soundfont_.empty()) {
            // SDL_mixer would blame a missing timidity.cfg, which misleads.
            SDL_RWclose(source);
            report_no_soundfont();
            return;
        }
        limit_synth_load_threads();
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
            queue_report(message(Message::cannot_play, {path, Mix_GetError() + synth_words(said)}));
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
            queue_report(sound.awaited
                             ? message(Message::rendering_missing, {midi_path, path})
                             : message(Message::rendering_unreadable, {midi_path, path, error}));
            return;
        }
        const bool ogg = tag_at(head, 0, "OggS");
        if (!ogg && (!tag_at(head, 0, "RIFF") || !tag_at(head, 8, "WAVE"))) {
            queue_report(message(Message::rendering_not_wave_or_ogg, {midi_path, path}));
            return;
        }
        SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
        if (source) sound.music = Mix_LoadMUSType_RW(source, ogg ? MUS_OGG : MUS_WAV, 1);
        if (!sound.music) {
            queue_report(message(Message::cannot_play, {midi_path, path + ": " + Mix_GetError()}));
            return;
        }
        sound.loops = true;
    }

    AudioReport report_;
    TuneFiles tunes_;
    std::string soundfont_;  // empty: none usable
    AudioDevice device_;     // after what it is built from, and closed last
    bool midi_needs_soundfont_ = true;
    std::atomic<bool> soundfont_reported_{false};

    ReportQueue reports_;
    SoundLoader loader_{[this](Sound& sound, const std::string& path) { load_into(sound, path); }};

    std::mutex log_mutex_;  // the synth's saved messages
    std::atomic<bool> synth_news_{false};
    std::atomic<Sound*> playing_{nullptr};
    uint64_t playing_token_ = 0;
    std::atomic<bool> unattributed_spoke_{false};
    std::string unattributed_;
    bool unattributed_told_ = false;

    std::vector<bool> slots_;
    int tune_volume_ = kMusicVolume;
    int effects_volume_ = MIX_MAX_VOLUME;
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
    SdlMediaEngine(AudioReport report, TuneFiles tunes)
        : mixer_(std::make_shared<Mixer>(std::move(report), tunes)) {}

    std::unique_ptr<MediaChannel> open_channel(const std::string&) override {
        return std::make_unique<SdlChannel>(mixer_);
    }
    void preload(const std::string& path) override { mixer_->load(path); }
    void load_ahead(const std::string& path) override { mixer_->load_ahead(path); }
    void set_volumes(int tune, int effects) override { mixer_->set_volumes(tune, effects); }

private:
    std::shared_ptr<Mixer> mixer_;  // channels share it, so it outlives whichever goes last
};

}  // namespace

std::unique_ptr<MediaEngine> make_sdl_media_engine(AudioReport report, TuneFiles tunes) {
    return std::make_unique<SdlMediaEngine>(std::move(report), tunes);
}

}  // namespace zor
