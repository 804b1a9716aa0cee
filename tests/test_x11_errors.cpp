// A window message still under way as the window goes leaves the program running; every other
// X error still reaches the handler there was.
#include <gtest/gtest.h>

#include "tests/support/own_display.h"
#include "tests/support/sdl/gone_window.h"

namespace zor {
namespace {

using testing::GoneWindowRequest;

TEST(X11Errors, AMessageToAWindowJustGoneLeavesTheProgramRunning) {
    ASSERT_EQ(testing::missing_window_tools(), "");
    testing::OwnDisplay display;
    ASSERT_NE(display.name(), "") << display.problem();
    const struct {
        GoneWindowRequest request;
        bool let_pass;
        int status;
    } cases[] = {
        {GoneWindowRequest::SendEvent, false, 1},  // Xlib's own handler ends the program
        {GoneWindowRequest::SendEvent, true, 0},
        {GoneWindowRequest::MapWindow, true, 1},  // any other error still does
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::string(c.request == GoneWindowRequest::SendEvent ? "SendEvent" : "MapWindow") +
            (c.let_pass ? ", let pass" : ""));
        EXPECT_EQ(
            testing::status_after_request_to_gone_window(display.name(), c.request, c.let_pass),
            c.status);
    }
}

}  // namespace
}  // namespace zor
