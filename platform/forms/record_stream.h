// Keeps the record file up with the play: what the recorder has settled goes to the file at
// least every quarter of a second, so that a run killed by any means leaves its record behind.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/forms/input_recorder.h"
#include "platform/os/record_file.h"

namespace zor {

class RecordStream {
public:
    static constexpr int64_t kEveryUs = 250'000;

    // Writes the script's first lines at once, so that a file that cannot take them fails
    // before the first frame; false with the reason then.
    RecordStream(InputRecorder& recorder, std::unique_ptr<RecordFile> file);
    bool started(std::string& why) const;

    // Called from the loop with the real time; writes when a quarter second has passed.
    void keep_up(int64_t real_us);
    // When the loop must come round again at the latest, while anything is left to write.
    std::optional<int64_t> due_us() const;
    // The rest of the script; false with the first failure's reason, if any.
    bool finish(std::string& why);

private:
    void write(const std::string& text);

    InputRecorder& recorder_;
    std::unique_ptr<RecordFile> file_;
    std::string failure_;
    int64_t last_us_ = 0;
    bool pending_ = false;
};

}  // namespace zor
