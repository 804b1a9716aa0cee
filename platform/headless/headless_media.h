// Media that plays in virtual time: every command is recorded, nothing sounds.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/media_device.h"
#include "platform/os/clock.h"

namespace zor {

struct Cue {
    std::string device;
    std::string file;  // the file's own name, without its folder
};

class HeadlessMediaEngine final : public MediaEngine {
public:
    using Reporter = std::function<void(const std::string&)>;
    // A file that cannot be played is reported once through `report` (stderr when empty).
    explicit HeadlessMediaEngine(const Clock& clock, Reporter report = {});
    std::unique_ptr<MediaChannel> open_channel(const std::string& device_name) override;

    std::vector<Cue> take_cues();
    // Forgets the cues so far, keeping the buffer (for runs that never look at them).
    void clear_cues() { cues_.clear(); }
    const std::vector<std::string>& commands() const { return commands_; }
    // The command log is for tests; long runs can switch it off.
    void set_recording_commands(bool on) { recording_commands_ = on; }
    bool recording_commands() const { return recording_commands_; }
    void preload(const std::string& path) override { (void)playing_time(path); }
    void set_volumes(int tune, int effects) override {
        tune_volume_ = tune;
        effects_volume_ = effects;
    }
    int tune_volume() const { return tune_volume_; }
    int effects_volume() const { return effects_volume_; }

    // Channel side.
    void record_command(const std::string& device, const std::string& command);
    void record_cue(const std::string& device, const std::string& path);
    // How long the file plays; nullopt when it cannot be played. Each path is read once, as
    // the sound backend loads each once.
    std::optional<int64_t> playing_time(const std::string& path);
    const Clock& clock() const { return clock_; }

private:
    const Clock& clock_;
    Reporter report_;
    std::map<std::string, std::optional<int64_t>> lengths_;
    // A long run that never dumps keeps every cue: two small numbers each, names kept once.
    struct CueRecord {
        uint16_t device, file;
    };
    uint16_t intern(const std::string& name);
    std::vector<CueRecord> cues_;
    std::vector<std::string> names_;
    std::vector<std::string> commands_;  // "MMControl1 Open /path/music1.mid", for tests
    bool recording_commands_ = true;
    int tune_volume_ = -1, effects_volume_ = -1;  // -1: never set
};

}  // namespace zor
