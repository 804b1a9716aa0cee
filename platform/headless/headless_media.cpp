/*
 * Plays media without sound: a channel works out from the clock whether its file would still be
 * playing. Opening a file asks the engine for its length, which is read from the file once and
 * then remembered, failures included. Channels report each Play to the engine as a cue, which
 * take_cues hands over and forgets, and can also log their commands as text. Channels keep a
 * reference to the engine, which must outlive them.
 */
#include "platform/headless/headless_media.h"

#include <iostream>
#include <optional>

#include "platform/formats/media_length.h"
#include "platform/formats/port_messages.h"
#include "platform/os/file_read.h"

namespace zor {
namespace {

// Cuts at the last slash of either kind, so media\a.mid and media/a.mid both give a.mid.
std::string base_name(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// While playing, the position is the clock less started_us_; otherwise it is position_us_.
// playing_ can stay true past the file's end until settle runs, so is_playing is the real test. An
// open channel has a length.
class HeadlessChannel final : public MediaChannel {
public:
    HeadlessChannel(HeadlessMediaEngine& engine, std::string device)
        : engine_(engine), device_(std::move(device)) {}

    void open(const std::string& path) override {
        if (engine_.recording_commands()) engine_.record_command(device_, "Open " + path);
        path_ = path;
        length_us_ = engine_.playing_time(path);
        open_ = length_us_.has_value();
        position_us_ = 0;
        playing_ = false;
    }
    void close() override {
        if (engine_.recording_commands()) engine_.record_command(device_, "Close");
        open_ = false;
        playing_ = false;
    }
    // As the sound backend does: back to the start, silent until the next Play.
    void rewind() override {
        if (engine_.recording_commands()) engine_.record_command(device_, "Prev");
        playing_ = false;
        position_us_ = 0;
    }
    void play() override {
        if (engine_.recording_commands()) engine_.record_command(device_, "Play");
        // Recorded before the checks, so a Play shows in the dump even when the file did not open
        // or is already playing.
        engine_.record_cue(device_, path_);
        if (!open_ || is_playing()) return;
        settle();
        playing_ = true;
        // The start is set back by the position: resuming at 2 s when the clock reads 10 s gives 8
        // s. A 3 s file resting at its end gets 7 s and so counts as stopped at once; it needs a
        // rewind to play again.
        started_us_ = engine_.clock().now_us() - position_us_;
    }
    void stop() override {
        if (engine_.recording_commands()) engine_.record_command(device_, "Stop");
        // Keeps the position within the file: a 3 s file stopped 5 s after its start rests at 3 s,
        // not 5.
        settle();
        if (playing_) position_us_ = engine_.clock().now_us() - started_us_;
        playing_ = false;
    }
    int mode() const override {
        if (!open_) return kModeNotOpen;
        return is_playing() ? kModePlaying : kModeStopped;
    }

private:
    bool is_playing() const {
        // The length may be dereferenced because playing_ is set only on an open channel.
        return playing_ && engine_.clock().now_us() - started_us_ < *length_us_;
    }
    // A file that has played to its end rests there.
    void settle() {
        if (playing_ && !is_playing()) {
            playing_ = false;
            position_us_ = *length_us_;
        }
    }

    HeadlessMediaEngine& engine_;
    std::string device_;
    std::string path_;
    bool open_ = false;
    bool playing_ = false;
    std::optional<int64_t> length_us_;
    int64_t position_us_ = 0;
    int64_t started_us_ = 0;
};

}  // namespace

HeadlessMediaEngine::HeadlessMediaEngine(const Clock& clock, Reporter report)
    : clock_(clock), report_(std::move(report)) {
    if (!report_)
        report_ = [](const std::string& line) { std::cerr << "zorubaton: " << line << "\n"; };
}

// As with sound: a file that cannot be played is reported once and never opens.
std::optional<int64_t> HeadlessMediaEngine::playing_time(const std::string& path) {
    const auto known = lengths_.find(path);
    if (known != lengths_.end()) return known->second;
    // The empty entry goes in before the file is read, so a failure is remembered too and not
    // reported again.
    std::optional<int64_t>& length = lengths_[path];
    std::string bytes, why;
    if (read_regular_file(path, kMaxMediaFileBytes, bytes, why) != FileRead::ok) {
        report_(message(Message::cannot_play,
                        {path, why.empty() ? message(Message::no_such_file) : why}));
        return length;
    }
    const MediaLength read = media_length(bytes);
    if (!read.us) report_(message(Message::cannot_play, {path, read.why}));
    length = read.us;
    return length;
}

std::unique_ptr<MediaChannel> HeadlessMediaEngine::open_channel(const std::string& device_name) {
    return std::make_unique<HeadlessChannel>(*this, device_name);
}

void HeadlessMediaEngine::record_command(const std::string& device, const std::string& command) {
    // Only the recent past matters to a test; a long run must not grow without bound.
    if (commands_.size() >= 4096) commands_.erase(commands_.begin(), commands_.begin() + 2048);
    commands_.push_back(device + " " + command);
}

void HeadlessMediaEngine::record_cue(const std::string& device, const std::string& path) {
    // Stored as two small indices into names_ instead of two strings.
    cues_.push_back({intern(device), intern(base_name(path))});
}

uint16_t HeadlessMediaEngine::intern(const std::string& name) {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<uint16_t>(i);
    // 0xFFFE is the last index in a table of 0xFFFF names, so the result can still be looked up.
    if (names_.size() == 0xFFFF) return 0xFFFE;  // only the program names files: never reached
    names_.push_back(name);
    return static_cast<uint16_t>(names_.size() - 1);
}

std::vector<Cue> HeadlessMediaEngine::take_cues() {
    std::vector<Cue> out;
    out.reserve(cues_.size());
    for (const CueRecord& c : cues_) out.push_back({names_[c.device], names_[c.file]});
    // Only the records go; names_ stays, so indices handed out earlier keep their meaning.
    cues_.clear();
    cues_.shrink_to_fit();
    return out;
}

}  // namespace zor
