/*
 * Keeps a table of named tasks, filled by static ChildTaskName objects, and runs one in a process
 * of its own. On Windows the test program is started again with an option and the name, which
 * run_child_task() picks up; elsewhere a forked copy calls the function directly. Either way an
 * unknown name gives status 127.
 */
#include "tests/support/child_task.h"

#include <cstdio>
#include <map>

namespace zor::testing {
namespace {

constexpr const char* kTaskOption = "--zor-child-task";

// Built on first use, so static objects in other source files can register tasks whatever the
// order of initialisation.
std::map<std::string, ChildTask>& tasks() {
    static std::map<std::string, ChildTask> all;
    return all;
}

ZOR_CHILD_TASK(EndsAtOnce) {
    return 0;
}

ZOR_CHILD_TASK(WaitsForItsInput) {
    while (std::getchar() != EOF) {
    }
    return 0;
}

}  // namespace

ChildTaskName::ChildTaskName(const char* name, ChildTask task) {
    tasks()[name] = task;
}

std::unique_ptr<ChildProcess> start_child_task(const std::string& name,
                                               const std::vector<std::string>& arguments,
                                               const ChildOptions& options) {
#ifdef _WIN32
    std::vector<std::string> words{kTaskOption, name};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return std::make_unique<ChildProcess>(this_program(), words, options);
#else
    const auto task = tasks().find(name);
    const ChildTask run = task == tasks().end() ? nullptr : task->second;
    return std::make_unique<ChildProcess>([run, arguments] { return run ? run(arguments) : 127; },
                                          options);
#endif
}

long dead_process_id() {
    const auto child = start_child_task("EndsAtOnce", {});
    const long id = child->id();
    // An ended child holds its id until it is reaped, which happens here.
    child->finish();
    return id;
}

std::unique_ptr<ChildProcess> live_child() {
    return start_child_task("WaitsForItsInput", {});
}

int run_child_task(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != kTaskOption) return -1;
    const auto task = tasks().find(argv[2]);
    if (task == tasks().end()) return 127;
    return task->second(std::vector<std::string>(argv + 3, argv + argc));
}

}  // namespace zor::testing
