#pragma once

// These tests run small. With QEL_FULL_SIZE set they run at full size, which takes minutes: then
// start the test program itself, since CTest would end it. QEL_SEED chooses other random moments.

#include "platform/runtime/server_requests.h"
#include "platform/system/files.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

/// "generation N", "item N" and "colour NAME", whose names are the run-time token "colours".
extern const char FAULT_DEFINITIONS[];

int sized(int small, int full);

/// `pattern`, with a "%d", for each of `count` numbers from `first`.
std::string numbered(const char* pattern, int first, int count);
size_t occurrences(std::string_view text, std::string_view part);

int change_colour(token_action action, const std::string& name);

/// Registers a component of that name from a process that ends without a word, as a killed one.
int register_and_vanish(const char* name);
/// Whether `show cli tags` lists the component.
bool lists_tag(const test_switch_c& sw, const char* name);

/// A shell that runs beside the test and takes its lines from it.
class background_shell_c {
public:
    /// With `output`, the shell prints there instead of to `printed`.
    explicit background_shell_c(int output = -1);

    pid_t pid() const { return m_process.pid(); }
    void send(std::string_view lines) const;
    /// Waits until the shell has run all that was sent. It must be in its outermost mode.
    bool catches_up();
    /// Ends the input; gives the exit code, or 128 plus the signal.
    int finish();
    std::string printed() const;

private:
    unique_fd_c m_printed;
    unique_fd_c m_input;
    child_process_c m_process;
    int m_marks = 0;
};
