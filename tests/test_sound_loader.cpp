// The loader reads each media file once, whichever thread gets to it first, and lets go of
// nothing it has begun.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sdl/audio/sound_loader.h"

namespace zor {
namespace {

// Long enough for any machine to reach the state waited for; a bound, never a pause.
constexpr auto kPatience = std::chrono::seconds(30);

// What the reads saw: how often each path was read, and on which thread.
class Reads {
public:
    SoundLoader::Read reader() {
        return [this](Sound&, const std::string& path) {
            std::unique_lock lock(mutex_);
            ++count_[path];
            thread_[path] = std::this_thread::get_id();
            started_.notify_all();
            // A held file is read until the test lets it go.
            changed_.wait_for(lock, kPatience, [&] { return held_ != path; });
            done_[path] = true;
            changed_.notify_all();
        };
    }

    void hold(const std::string& path) {
        std::lock_guard lock(mutex_);
        held_ = path;
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_.clear();
        changed_.notify_all();
    }
    bool wait_started(const std::string& path) {
        std::unique_lock lock(mutex_);
        return started_.wait_for(lock, kPatience, [&] { return count_[path] > 0; });
    }
    bool wait_done(const std::string& path) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return done_[path]; });
    }
    int count(const std::string& path) {
        std::lock_guard lock(mutex_);
        return count_[path];
    }
    bool done(const std::string& path) {
        std::lock_guard lock(mutex_);
        return done_[path];
    }
    std::thread::id thread(const std::string& path) {
        std::lock_guard lock(mutex_);
        return thread_[path];
    }

private:
    std::mutex mutex_;
    std::condition_variable started_, changed_;
    std::map<std::string, int> count_;
    std::map<std::string, bool> done_;
    std::map<std::string, std::thread::id> thread_;
    std::string held_;
};

TEST(SoundLoader, AFileAskedForWhileQueuedIsReadOnce) {
    Reads reads;
    SoundLoader loader(reads.reader());
    for (const char* path : {"a", "b", "c"}) loader.load_ahead(path);
    // The thread waits a moment before its first file, so these are read here.
    Sound& b = loader.get("b");
    Sound& a = loader.get("a");
    // The thread takes its queue in order: once it has read the last, it has passed the others.
    ASSERT_TRUE(reads.wait_done("c"));
    for (const char* path : {"a", "b", "c"}) EXPECT_EQ(reads.count(path), 1) << path;
    EXPECT_NE(reads.thread("c"), std::this_thread::get_id());
    EXPECT_EQ(&loader.get("a"), &a);
    EXPECT_EQ(&loader.get("b"), &b);
    loader.get("c");
    EXPECT_EQ(reads.count("c"), 1);
}

TEST(SoundLoader, AFileTheThreadIsReadingIsWaitedFor) {
    Reads reads;
    SoundLoader loader(reads.reader());
    reads.hold("slow");
    loader.load_ahead("slow");
    ASSERT_TRUE(reads.wait_started("slow"));
    bool got = false;
    std::promise<void> asking;
    std::thread asker([&] {
        asking.set_value();
        loader.get("slow");
        got = reads.done("slow");
    });
    ASSERT_EQ(asking.get_future().wait_for(kPatience), std::future_status::ready);
    reads.release();
    asker.join();
    EXPECT_TRUE(got);
    EXPECT_EQ(reads.count("slow"), 1);
}

// What the thread has begun is finished before the loader goes: the file's sound is its own.
TEST(SoundLoader, StoppingWaitsForTheFileBegun) {
    Reads reads;
    SoundLoader loader(reads.reader());
    reads.hold("slow");
    loader.load_ahead("slow");
    ASSERT_TRUE(reads.wait_started("slow"));
    bool finished = false;
    std::promise<void> stopping;
    std::thread stopper([&] {
        stopping.set_value();
        loader.stop();
        finished = reads.done("slow");
    });
    ASSERT_EQ(stopping.get_future().wait_for(kPatience), std::future_status::ready);
    reads.release();
    stopper.join();
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace zor
