#pragma once

#include "cli_private/dispatch/line_aaa.h"

#include <memory>

class command_dispatcher_c;
class filter_c;

/// Gives a line a clean slate, and takes it away again on every way out: pipes, redirection,
/// repetition and accounting information. When the line runs inside another one (a time stamp, a
/// VLAN batch, a script), those of the outer line are set aside and come back.
class line_scope_c {
public:
    line_scope_c(command_dispatcher_c& dispatcher, filter_c* filter);
    ~line_scope_c();
    line_scope_c(const line_scope_c&) = delete;
    line_scope_c& operator=(const line_scope_c&) = delete;

    /// Takes the text that follows a ";" out of reach of further parses until the line ends.
    void hold_next_command();

private:
    struct outer_line_t;

    void release_next_command();

    command_dispatcher_c& m_dispatcher;
    filter_c* m_filter;
    accounting_info_t m_outer_accounting;
    std::unique_ptr<outer_line_t> m_outer;
    char* m_next_command = nullptr;
};
