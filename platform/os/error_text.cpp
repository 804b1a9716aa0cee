/*
 * Turns an errno value into its message through the standard generic category.
 */
#include <system_error>

#include "platform/os/file_system.h"

namespace zor {

std::string error_text(int error) {
    return std::generic_category().message(error);
}

}  // namespace zor
