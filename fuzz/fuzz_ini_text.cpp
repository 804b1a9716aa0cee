// The settings text: any bytes either parse or are refused, and whatever parses is written out
// so that it reads back to exactly the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/formats/ini_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    zor::IniSections sections;
    std::string why;
    if (!zor::ini_parse(bytes, sections, why)) return 0;
    zor::IniSections again;
    if (!zor::ini_parse(zor::ini_serialize(sections), again, why) || again != sections)
        std::abort();
    return 0;
}
