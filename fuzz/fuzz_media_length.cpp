// The WAVE and MIDI length readers: any bytes give a length within bounds or a reason; the
// MIDI shape reader counts no further than one past its cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/formats/media_length.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const zor::MediaLength& l :
         {zor::media_length(bytes), zor::wave_length(bytes), zor::midi_length(bytes)}) {
        if (l.us && (*l.us < 0 || *l.us > zor::kMaxMediaLengthUs)) std::abort();
        if (!l.us && l.why.empty()) std::abort();
    }
    const zor::MidiShape shape = zor::midi_shape(bytes, 100'000, 64);
    if (shape.busiest > 65 || (!shape.defect.empty() && shape.busiest != 0)) std::abort();
    return 0;
}
