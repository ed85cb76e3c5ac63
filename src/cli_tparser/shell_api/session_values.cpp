// What the shell tells the library about its session, and asks of it.
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/line_aaa.h"
#include "cli_tirel/interfaces/interface_table.h"
#include "cli_tirel/session/session.h"
#include "cli_tparser/session/clic.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "platform/transport/zeq.h"
#include "platform/values/text.h"

const char* qel_tamber_get_prompt()
{
    return clic_g.get_prompt();
}

const char* qel_get_current_mode()
{
    return clic_g.get_mode_name();
}

// The pointer leads into the session's own string, so a later qel_set_clic_hostname can invalidate
// it; a caller that keeps the name must copy it.
const char* qel_get_clic_hostname()
{
    return clic_g.settings.host_name.c_str();
}

void qel_set_clic_hostname(const char* host)
{
    // Null becomes the empty name, since a std::string must not be assigned a null pointer.
    clic_g.settings.host_name = host ? host : "";
}

void qel_tamber_cancel_input()
{
    clic_g.clear_pending_command();
    clic_g.dispatcher().clear_pending_text();
    // The empty line runs after both pending texts are cleared, so it cannot complete the command
    // that was being continued.
    clic_g.exec_line("");
}

int control_z(int, int)
{
    // Comes before the change of mode, so that the start of a command typed in the old mode does
    // not carry over into exec mode.
    qel_tamber_cancel_input();
    clic_g.note_end_request();
    clic_g.add_history("end");
    clic_g.range.leave();
    clic_g.switch_to_exec_mode();
    return 0;
}

void qel_tamber_init_session_info(const param_info_cpp_* block)
{
    tirel_init_session_info(block);
}

void qel_tamber_set_session_info(const char* terminal, const char* session_id)
{
    set_text_field(g_cli_session_id, session_id);
    set_text_field(g_cli_vty_name, terminal);
    g_cli_do_logging = 1;
    g_cli_verify_mode_username.clear();
}

void qel_tamber_set_user_name(const char* user)
{
    set_text_field(g_cli_user_name, user);
}

// Name, admin flag and permissions change together here, whereas qel_tamber_set_user_name leaves
// the other two as they were.
void qel_tamber_set_user_info(const char* user, int is_admin, int permissions)
{
    qel_tamber_set_user_name(user);
    g_cli_am_i_admin = is_admin;
    g_cli_user_perms = permissions;
}

void qel_tamber_set_working_dir(const char* scheme, const char* directory, int scheme_mask)
{
    set_text_field(g_cli_current_dir, directory);
    set_text_field(g_cli_current_scheme, scheme);
    g_cli_current_scheme_uri_mask = scheme_mask;
}

void qel_tamber_set_execution_filter(int mode)
{
    g_cli_execution_filter_mode = mode;
}

void qel_tamber_set_debug_info(int flag, int filter)
{
    g_cli_debug_flag = flag;
    g_cli_debug_filter = filter;
}

int qel_tamber_set_execution_mode(qel_exec_mode_ mode, GetLine* editor)
{
    tirel_set_tecla_handle(editor);
    return tirel_set_execution_mode(mode);
}

void qel_tamber_set_interface_table(interface_table_entry_* table, int count)
{
    tirel_set_interface_table(table, count);
}

void tirel_set_static_interface_table_lc()
{
    interface_table_entry_* table = nullptr;
    // A negative count leaves the present table in place; 0 is accepted and passed on.
    if (const int count = tirel_get_static_interface_table(&table); count >= 0)
        tirel_set_interface_table(table, count);
}

int process_intf_cfg_wipeout_response(int handle)
{
    constexpr uint32_t wipeout_response_opcode = 7695;
    const auto &failed = g_dyn_failed_if_list, &succeeded = g_dyn_success_if_list;
    std::vector<uint32_t> words;
    if (!failed.empty() || !succeeded.empty()) {
        // The counts put failures first but the entries put successes first: failed {7} and
        // succeeded {3, 4} give 0, 1, 2, 3, 4, 7, sent as 24 bytes. With both lists empty no words
        // are built and the message goes out with length 0.
        words = {0, static_cast<uint32_t>(failed.size()), static_cast<uint32_t>(succeeded.size())};
        words.insert(words.end(), succeeded.begin(), succeeded.end());
        words.insert(words.end(), failed.begin(), failed.end());
    }
    if (zeq_send(handle, ZEQ_SAP_SUBSCRIBERS, wipeout_response_opcode, words.data(),
                 words.size() * sizeof words[0], nullptr) < 0) {
        // perror reads errno, so the transport's own error number is copied there first. The
        // failure is printed and the result stays 0.
        errno = zeq_errno_get();
        std::perror("Zeq send notify failed");
    }
    return 0;
}
