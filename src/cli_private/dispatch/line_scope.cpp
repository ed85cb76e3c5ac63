#include "cli_private/dispatch/line_scope.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/dispatch/command_dispatcher.h"
#include "cli_private/dispatch/output_pipes.h"
#include "cli_private/dispatch/redirection.h"
#include "cli_private/grammar/command_search.h"
#include "platform/values/filter.h"

namespace {

int lines_under_way = 0;

} // namespace

/// Each member empties a variable, and puts its value back when it goes.
struct line_scope_c::outer_line_t {
    command_dispatcher_c& owner;

    scoped_value_c<int> redirected{redirection, 0};
    scoped_value_c<int> appends{redirection_append, 0};
    scoped_value_c<int> is_open{has_redirection, 0};
    scoped_value_c<param_info_cpp_*> target_block{pinfo_redirection, nullptr};
    scoped_value_c<uri_info_t*> target{uri_info_p, nullptr};
    scoped_value_c<std::string> path{redirection_path, {}};
    scoped_value_c<int> file{fd_redir, 0};
    scoped_value_c<int> terminal{saved_stdout, -1};
    scoped_value_c<bool> is_remote{invoke_uri_copy, false};
    scoped_value_c<std::string> pipe_text{filter_redir_str, {}};
    scoped_value_c<std::string> pipe_log_text{filter_redir_log_str, {}};
    scoped_value_c<bool> pipe_secret{filter_redir_has_secret, false};
    scoped_value_c<int> repeats{g_cli_loop_it, 0};
    scoped_value_c<int> pause{g_cli_loop_it_pause};

    scoped_value_c<string_array_c> filter_commands{owner.m_filter_commands, {}};
    scoped_value_c<command_token_data_c*> found{owner.m_found_command};
    scoped_value_c<const command_token_data_c*> confirmed{owner.m_confirmed_command, nullptr};
    scoped_value_c<const char*> next_command{owner.m_next_command, nullptr};
    scoped_value_c<bool> found_secret{owner.m_found_secret};
    scoped_value_c<bool> exec_mode{owner.m_exec_mode};
    scoped_value_c<unsigned> record_flags{owner.m_record_flags};

    filter_c* stack_filter = owner.m_mode_stack.get_filter();
    string_array_c commands_of_filter = {};
};

line_scope_c::line_scope_c(command_dispatcher_c& dispatcher, filter_c* filter)
    : m_dispatcher(dispatcher), m_filter(filter),
      m_outer_accounting(std::exchange(g_accounting_info, {}))
{
    if (lines_under_way++ == 0) {
        reset_line_output();
        return;
    }
    m_outer.reset(new outer_line_t{dispatcher});
    if (filter)
        m_outer->commands_of_filter = filter->get_filter_cmd_list();
}

line_scope_c::~line_scope_c()
{
    --lines_under_way;
    reset_line_output();
    release_next_command();
    g_accounting_info = m_outer_accounting;
    m_dispatcher.m_confirmed_command = nullptr;
    if (!m_outer)
        return;
    m_dispatcher.m_mode_stack.set_filter(m_outer->stack_filter);
    if (m_filter)
        m_filter->set_filter_cmd_list(m_outer->commands_of_filter);
}

void line_scope_c::hold_next_command()
{
    if (!g_next_command)
        return;
    std::free(m_next_command);
    m_dispatcher.m_next_command = m_next_command = std::exchange(g_next_command, nullptr);
}

void line_scope_c::release_next_command()
{
    if (!m_next_command)
        return;
    m_dispatcher.m_next_command = nullptr;
    if (!g_next_command) {
        g_next_command = m_next_command;
        return;
    }
    // The command left a follow-up of its own, which goes first.
    const std::string both = std::string(g_next_command) + " ; " + m_next_command;
    std::free(m_next_command);
    std::free(std::exchange(g_next_command, strdup(both.c_str())));
}
