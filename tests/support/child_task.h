// A part of a test run in a process of its own, to be killed or to end as a separate program
// would: a forked copy of the test where there is fork(), else the test program started again
// to run the named task.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace zor::testing {

// A task's exit status is the child's.
using ChildTask = int (*)(const std::vector<std::string>& arguments);

struct ChildTaskName {
    ChildTaskName(const char* name, ChildTask task);
};

// Defines a task by that name, started by start_child_task.
#define ZOR_CHILD_TASK(name)                                                                       \
    int zor_child_task_##name(const std::vector<std::string>& arguments);                          \
    const ::zor::testing::ChildTaskName zor_child_task_name_##name(#name, &zor_child_task_##name); \
    int zor_child_task_##name([[maybe_unused]] const std::vector<std::string>& arguments)

std::unique_ptr<ChildProcess> start_child_task(const std::string& name,
                                               const std::vector<std::string>& arguments,
                                               const ChildOptions& options = {});

// A process id that is certainly not running: a child that has ended.
long dead_process_id();
// A child that runs until it is destroyed (its input closed), for an id that certainly runs.
std::unique_ptr<ChildProcess> live_child();

// In main(): runs the task the command line asks for and gives its status, or -1 when it asks
// for none.
int run_child_task(int argc, char** argv);

}  // namespace zor::testing
