#pragma once

#include "tests/support/temp_root.h"

#include <functional>
#include <string>

/// A component of a test's own, served by a child process of the test. It starts as `name`, lets
/// `register_commands` register its handlers, says it is ready, and then makes `ready_path` (an
/// empty file under the switch's root) before it serves until it is ended.
class test_component_c {
public:
    test_component_c(const temp_root_c& root, std::string name,
                     std::function<void()> register_commands, std::string ready_path);

    /// Waits a minute at most for the component to be ready.
    bool wait_until_ready() const;

    pid_t pid() const { return m_process.pid(); }

private:
    const temp_root_c& m_root;
    std::string m_ready_path;
    child_process_c m_process;
};
