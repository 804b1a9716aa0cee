#include "platform/sdl/audio/sound_loader.h"

#include <SDL.h>

#include <chrono>
#include <utility>

#include "platform/sdl/audio/sound.h"

namespace zor {
namespace {

// Loading ahead begins this long after it is asked for: the window's first frame comes first,
// without the synth's memory and CPU, and a run that ends at once never loads at all.
constexpr auto kLoadAheadDelay = std::chrono::milliseconds(400);

}  // namespace

void ReportQueue::push(std::string message) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(message));
}

void ReportQueue::tell(const AudioReport& report) {
    std::vector<std::string> now;
    {
        std::lock_guard lock(mutex_);
        now.swap(queued_);
    }
    for (const std::string& line : now) report(line);
}

SoundLoader::Entry::Entry() : sound(std::make_unique<Sound>()) {}
SoundLoader::Entry::~Entry() = default;

SoundLoader::SoundLoader(Read read) : read_(std::move(read)) {}

SoundLoader::~SoundLoader() {
    stop();
}

void SoundLoader::stop() {
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        closing_ = true;
    }
    loaded_.notify_all();
    if (thread_.joinable()) thread_.join();
}

Sound& SoundLoader::get(const std::string& path) {
    std::unique_lock lock(mutex_);
    Entry& entry = entries_.try_emplace(path).first->second;
    if (entry.state == State::kLoading)
        loaded_.wait(lock, [&] { return entry.state == State::kReady; });
    else if (entry.state != State::kReady || entry.sound->awaited)
        read_entry(lock, entry, path);
    return *entry.sound;
}

void SoundLoader::load_ahead(const std::string& path) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads here; without a synth the files load in a few milliseconds when needed.
    (void)path;
    return;
#endif
    std::lock_guard lock(mutex_);
    if (!entries_.try_emplace(path).second) return;
    queue_.push_back(path);
    if (running_) return;
    if (thread_.joinable()) thread_.join();  // it has finished its last queue
    running_ = true;
    thread_ = std::thread([this] {
        run();
        // SDL keeps its error text per thread and frees it only for threads it made itself.
        SDL_TLSCleanup();
    });
}

void SoundLoader::run() {
    std::unique_lock lock(mutex_);
    if (first_run_) {
        first_run_ = false;
        loaded_.wait_for(lock, kLoadAheadDelay, [this] { return closing_; });
    }
    while (!queue_.empty()) {
        const std::string path = std::move(queue_.front());
        queue_.pop_front();
        Entry& entry = entries_.at(path);
        if (entry.state != State::kQueued) continue;  // the asking thread took it
        read_entry(lock, entry, path);
    }
    running_ = false;
}

void SoundLoader::read_entry(std::unique_lock<std::mutex>& lock, Entry& entry,
                             const std::string& path) {
    entry.state = State::kLoading;
    lock.unlock();
    read_(*entry.sound, path);
    lock.lock();
    entry.state = State::kReady;
    loaded_.notify_all();
}

}  // namespace zor
