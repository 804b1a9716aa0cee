// The hidden multimedia device of a screen: FileName, Command and Mode, nothing more.
#pragma once

#include <memory>
#include <string>

namespace zor {

class Form;

enum MediaMode : int { kModeNotOpen = 524, kModeStopped = 525, kModePlaying = 526 };

// One playback slot of the audio backend. A channel never fails loudly: whatever it
// cannot do it reports once through the engine and then ignores.
class MediaChannel {
public:
    virtual ~MediaChannel() = default;
    virtual void open(const std::string& path) = 0;
    virtual void close() = 0;
    virtual void rewind() = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual int mode() const = 0;
};

class MediaEngine {
public:
    virtual ~MediaEngine() = default;
    virtual std::unique_ptr<MediaChannel> open_channel(const std::string& device_name) = 0;
    // Loads a file ahead of its first "Open" (a screen's load does it), so that the first
    // cue in a frame does not wait for the file.
    virtual void preload(const std::string& path) { (void)path; }
    // Says that a file will be cued later: a backend may load it now, while nothing waits for
    // it (the desktop does, on a thread of its own), so that the screen that needs it opens
    // without a wait.
    virtual void load_ahead(const std::string& path) { (void)path; }
    // The port's volumes, each from 0 (silent) to PortSettings::kLoudest; what sounds at all
    // is still the game's to say.
    virtual void set_volumes(int tune, int effects) = 0;
};

class MediaDevice {
public:
    MediaDevice(Form& owner, std::string name);
    ~MediaDevice();
    MediaDevice(const MediaDevice&) = delete;
    MediaDevice& operator=(const MediaDevice&) = delete;

    const std::string& name() const { return name_; }
    const std::string& FileName() const { return file_name_; }
    // Assigned in place: a name set on every cue keeps its buffer.
    void set_FileName(const std::string& path) { file_name_ = path; }
    // "Open", "Close", "Prev", "Play", "Stop"; any other command does nothing.
    void set_Command(const std::string& command);
    int Mode() const;

private:
    std::string name_;
    std::string file_name_;
    std::unique_ptr<MediaChannel> channel_;
};

}  // namespace zor
