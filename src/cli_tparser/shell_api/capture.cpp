#include "cli_tparser/shell_api/capture.h"

#include "cli_private/common/config_lines.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/vlan_batch.h"
#include "cli_private/grammar/parse_state.h"
#include "cli_tirel/session/session.h"
#include "cli_tparser/output/xml_output.h"
#include "cli_tparser/session/clic.h"
#include "platform/log/debug.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <fcntl.h>
#include <unistd.h>

int g_xml_fd_redir = -1;
int xml_saved_stdout = -1;
int xml_saved_stderr = -1;
int g_no_cleanup_on_exit_in_exec_mode = 0;

namespace {

constexpr int text_selector = 1;
constexpr int filtered_request = 0x4;

bool clic_xml_redirect_fd(int fd, int& saved)
{
    std::fflush(nullptr);
    saved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (saved >= 0 && dup2(g_xml_fd_redir, fd) >= 0)
        return true;
    dprintf(g_xml_fd_redir, "ERROR:Internal - Can not %s fd:(%d) for xml output.\n",
            saved < 0 ? "duplicate" : "redirect", fd);
    return false;
}

void clic_xml_restore_fd(int fd, int& saved)
{
    std::fflush(nullptr);
    if (const unique_fd_c copy{std::exchange(saved, -1)})
        dup2(copy.get(), fd);
}

int run_captured(const char* line, int no_cleanup)
{
    const std::string path = text_format("/volatile/xmlout_%d", getpid());
    // The directory is everyone's: what a line prints goes to a new file of the user's own.
    const unique_fd_c file =
        cli_open_private_file(AT_FDCWD, cli_host_path(path).c_str(), cli_private_write_t::replace);
    if (!file) {
        cli_debug_history("sys: Couldn't open redirection path:%s", path.c_str());
        if (cmd_output_format_get() == CMD_OUTPUT_TEXT)
            std::printf("Couldn't open redirection path:%s\n", path.c_str());
        return CLI_ERROR_CAPTURE;
    }
    const scoped_value_c capturing(g_xml_fd_redir, file.get());
    const scope_exit_c restore([] {
        clic_xml_restore_fd(STDOUT_FILENO, xml_saved_stdout);
        clic_xml_restore_fd(STDERR_FILENO, xml_saved_stderr);
    });
    if (!clic_xml_redirect_fd(STDOUT_FILENO, xml_saved_stdout) ||
        !clic_xml_redirect_fd(STDERR_FILENO, xml_saved_stderr))
        return CLI_ERROR_CAPTURE;

    g_xml_vlan_ret = 0;
    const scoped_value_c staying(g_no_cleanup_on_exit_in_exec_mode, no_cleanup);
    const int result = clic_g.exec_line(line);
    return g_xml_vlan_ret != 0 ? g_xml_vlan_ret : result;
}

} // namespace

int qel_tamber_exec_cmd_get_state(const char* line, parse_state_c** state, void* request,
                                  int selector, void* user_data, int no_cleanup)
{
    cmd_output_format_set(selector == text_selector ? CMD_OUTPUT_TEXT : CMD_OUTPUT_XML);
    if (selector != text_selector && !g_cmd_xml_info.printer)
        cli_force_xml_2(1, XML_PRINTER_SET_VERSION);
    g_cli_paginate_mode = 0;
    g_cli_execution_mode = 1;
    g_cli_redirect_mode = 1;
    init_globals(request, selector, user_data, g_cli_execution_filter_mode & filtered_request);

    // A line is taken as typed: what goes on from a line before is no "do", and a blank behind a
    // final backslash keeps the line from going on, and goes, as in the listing.
    line += std::strspn(line, " ");
    if (!clic_g.continues_command() && starts_with_ignoring_case(line, "do "))
        line += std::strlen("do ");
    const bool guarded = cli_config_line_is_guarded(line);
    const std::string meant(line, std::strlen(line) - (guarded ? 1 : 0));
    command_dispatcher_c& dispatcher = clic_g.dispatcher();
    const bool before = dispatcher.set_line_ends(guarded || dispatcher.line_ends());
    parse_state_c& outcome = *parse_state_c::get_ginstance();
    outcome.init();
    const int result = run_captured(meant.c_str(), no_cleanup);
    dispatcher.set_line_ends(before);
    outcome.set_mode(clic_g.get_mode_name());
    outcome.set_mode_level(clic_g.dispatcher().get_mode_stack().get_size());
    if (state)
        *state = outcome.get_state();
    return result;
}
