// A test of what only one system has: its name begins with that system, and elsewhere it is
// skipped with the reason.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define ZOR_LINUX_ONLY(reason) GTEST_SKIP() << "Linux only: " << (reason)
#define ZOR_WINDOWS_ONLY(reason) static_cast<void>(0)
#else
#define ZOR_LINUX_ONLY(reason) static_cast<void>(0)
#define ZOR_WINDOWS_ONLY(reason) GTEST_SKIP() << "Windows only: " << (reason)
#endif
