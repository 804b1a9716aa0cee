// The game's media files, each read once: ahead, on a thread of its own while the title waits,
// or where a device first needs one.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/sdl/audio/audio_report.h"

namespace zor {

struct Sound;

// Reports made on any thread, told on the device's own.
class ReportQueue {
public:
    void push(std::string message);
    // What is queued, in order, through `report` on the calling thread.
    void tell(const AudioReport& report);

private:
    std::mutex mutex_;
    std::vector<std::string> queued_;
};

class SoundLoader {
public:
    // Reads one file into its sound, on the loader's thread or the caller's.
    using Read = std::function<void(Sound&, const std::string&)>;
    explicit SoundLoader(Read read);
    ~SoundLoader();
    SoundLoader(const SoundLoader&) = delete;
    SoundLoader& operator=(const SoundLoader&) = delete;

    // Drops what is queued and waits for the file being read, if one is; the thread ends.
    void stop();

    // The path's sound, read here unless the thread has begun it, which is then waited for.
    Sound& get(const std::string& path);
    // Queues the path for the thread, started when idle; its first run waits a little first,
    // so that the window's first frame comes before the synth's memory and CPU.
    void load_ahead(const std::string& path);

    // Every sound asked for; on the thread that asks, which alone adds to them.
    template <typename Visit>
    void for_each(Visit visit) {
        for (auto& [path, entry] : entries_) visit(*entry.sound);
    }

private:
    enum class State { kQueued, kLoading, kReady };
    struct Entry {
        Entry();
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        State state = State::kQueued;
        std::unique_ptr<Sound> sound;  // stays put, so devices keep pointers
    };

    void run();
    // Reads the file into its entry with the lock let go meanwhile; whoever waits is woken.
    void read_entry(std::unique_lock<std::mutex>& lock, Entry& entry, const std::string& path);

    Read read_;
    std::mutex mutex_;  // the entries' states and the queue
    std::condition_variable loaded_;
    std::unordered_map<std::string, Entry> entries_;
    std::deque<std::string> queue_;
    std::thread thread_;
    bool running_ = false;
    bool first_run_ = true;
    bool closing_ = false;
};

}  // namespace zor
