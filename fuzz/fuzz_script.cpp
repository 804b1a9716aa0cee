// The headless driver reading a script: any bytes end in a defined exit status, with every
// message on one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/zor_application.h"
#include "platform/headless/headless_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    zor::ZorApplication app;
    zor::HeadlessOptions options;
    options.program_folder = ZOR_MEDIA_DIR;
    const int status = zor::run_headless(app, options, script, out, err);
    if (status != 0 && status != 2 && status != 3) std::abort();
    const std::string messages = err.str();
    // At most one message, on one line, with nothing raw from the script in it.
    if (messages.find('\n') != std::string::npos && messages.find('\n') + 1 != messages.size())
        std::abort();
    for (char c : messages)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) std::abort();
    return 0;
}
