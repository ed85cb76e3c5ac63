/*
 * Runs a component in a forked child, from start-up to main loop, while the parent polls for the
 * file that marks it ready.
 */
#include "tests/support/test_component.h"

#include "platform/runtime/component.h"
#include "platform/system/clock.h"

#include <chrono>
#include <utility>

test_component_c::test_component_c(const temp_root_c& root, std::string name,
                                   std::function<void()> register_commands, std::string ready_path)
    : m_root(root), m_ready_path(std::move(ready_path)),
      m_process([this, name = std::move(name), register_commands = std::move(register_commands)] {
          cli_init(name.c_str(), "", 0);
          register_commands();
          cli_ready(name.c_str(), "");
          // Comes after cli_ready, so a parent that sees the file knows that call has returned.
          m_root.write(m_ready_path, "");
          cli_main_loop();
          return 0;
      })
{
}

bool test_component_c::wait_until_ready() const
{
    return cli_wait_until(std::chrono::minutes(1), [&] { return m_root.exists(m_ready_path); });
}
