// Standard input, output and error, made safe to run with any of them closed.
#pragma once

namespace zor {

struct ClosedStreams {
    bool input = false, output = false, error = false;
};

// A closed descriptor 0, 1 or 2 is opened on the null device, so that no file the program
// opens later takes its place and receives what was meant for the terminal. Says which were
// closed, so that output meant for them can be reported as lost.
ClosedStreams guard_standard_streams();

}  // namespace zor
