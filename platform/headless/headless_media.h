// Media that plays in virtual time: every command is recorded, nothing sounds.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/media_device.h"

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
    const std::vector<std::string>& commands() const { return commands_; }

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
    std::vector<Cue> cues_;
    std::vector<std::string> commands_;  // "MMControl1 Open /path/music1.mid", for tests
};

}  // namespace zor
