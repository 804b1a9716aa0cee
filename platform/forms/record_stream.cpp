#include "platform/forms/record_stream.h"

#include <utility>

namespace zor {

RecordStream::RecordStream(InputRecorder& recorder, std::unique_ptr<RecordFile> file)
    : recorder_(recorder), file_(std::move(file)) {
    write(recorder_.take_settled());
}

bool RecordStream::started(std::string& why) const {
    why = failure_;
    return failure_.empty();
}

void RecordStream::keep_up(int64_t real_us) {
    pending_ = true;  // input may have come since the last look
    if (real_us - last_us_ < kEveryUs) return;
    last_us_ = real_us;
    const std::string text = recorder_.take_settled();
    pending_ = false;
    if (!text.empty()) write(text);
}

std::optional<int64_t> RecordStream::due_us() const {
    if (!pending_) return std::nullopt;
    return last_us_ + kEveryUs;
}

bool RecordStream::finish(std::string& why) {
    write(recorder_.take_rest());
    why = failure_;
    return failure_.empty();
}

void RecordStream::write(const std::string& text) {
    // After a failure the file holds a whole prefix; nothing is added to it.
    if (!failure_.empty() || text.empty()) return;
    std::string why;
    if (!file_->write(text, why)) failure_ = why;
}

}  // namespace zor
