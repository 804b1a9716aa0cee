#include "platform/os/message_sink.h"

namespace zor {

// Here a program without a terminal has its standard error wherever its starter put it.
void route_messages(const std::string&) {}

int finish_messages(int status) {
    return status;
}

}  // namespace zor
