#include "cli_tirel/daemon/notifications.h"

#include "cli_private/common/session_seam.h"
#include "cli_tirel/aliases/aliases.h"
#include "cli_tirel/daemon/requests.h"
#include "cli_tirel/interfaces/interface_table.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/session/trace.h"
#include "cli_tirel/variables/variables.h"
#include "platform/aaa/authorization.h"
#include "platform/interfaces/sdb_client.h"
#include "platform/log/debug.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/system/files.h"
#include "platform/system/plugins.h"
#include "platform/system/root.h"
#include "platform/system/user_input.h"
#include "platform/values/text.h"

#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

struct stat g_cli_tty_start_info;

namespace {

constexpr char sdb_log_path[] = "/tmp/fsrv_qel_sdb";

// Anyone can make files in that directory, so only a plain file of our own is written.
void log_sdb_message()
{
    const unique_fd_c log(open(cli_host_path(sdb_log_path).c_str(),
                               O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                               0600));
    struct stat status;
    if (!log || fstat(log.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid() || status.st_nlink != 1)
        return;
    const std::time_t now = std::time(nullptr);
    char time_text[32];
    cli_write_all(log.get(), text_format("SDB Message %s\n", ctime_r(&now, time_text)));
}

void renew_interface_table(int handle)
{
    interface_table_entry_* table = nullptr;
    const int count = tirel_interface_table_get(handle, &table);
    if (!table)
        return;
    if (g_interface_table != g_static_iftbl)
        std::free(g_interface_table);
    tirel_set_interface_table(table, count);
}

int renew_configuration(int handle)
{
    if (tirel_cli_configuration_get(handle, &g_qel_cfg_info) != 0)
        return 0;
    return tirel_update_cli_configuration(g_qel_cfg_info);
}

void stop_debugging()
{
    cmd_debug_flags = 0;
    cli_eol_debug_filter = 0;
    g_cli_lib_debug_filter = 0;
    qel_lib_debug_filter_set(0);
    if (FILE* file = std::exchange(g_cli_lib_debug_fp, nullptr))
        std::fclose(file);
}

void take_absolute_timeout(zeq_ref_t message)
{
    const auto* minutes = zeq_payload_as<int32_t>(message);
    if (!minutes || *minutes < 0)
        return;
    fstat(STDIN_FILENO, &g_cli_tty_start_info);
    tirel_set_absolute_timeout(*minutes);
}

void take_logout_warning(zeq_ref_t message)
{
    const auto* lead = zeq_payload_as<int32_t>(message);
    if (lead && *lead >= 0)
        tirel_set_logout_warning_lead(*lead);
}

void take_plugin(zeq_ref_t message)
{
    std::string_view payload = zeq_payload(message);
    const auto notice = qeld_take<qeld_plugin_notice_t>(payload);
    const auto record = qeld_take<plugin_record_t>(payload);
    if (notice && record && qeld_is_terminated(record->name) && qeld_is_terminated(record->swid))
        load_libs(notice->id, &*record);
}

void apply_authorization_method(uint32_t method)
{
    switch (method) {
    case AAA_AUTHOR_METHOD_CONSOLE_CONFIG:
        g_cli_tacacs_authorization |= author_console_config;
        break;
    case AAA_AUTHOR_METHOD_CONSOLE_EXEC:
        g_cli_tacacs_authorization |= author_console_exec;
        break;
    case AAA_AUTHOR_CONFIG_COMMAND:
        g_cli_tacacs_authorization |= author_config;
        break;
    case AAA_AUTHOR_EXEC_COMMAND:
        g_cli_tacacs_authorization |= author_exec;
        break;
    case AAA_AUTHOR_METHOD_FALLBACK:
    case AAA_AUTHOR_METHOD_NO_FALLBACK:
        g_cli_author_fallback = method == AAA_AUTHOR_METHOD_FALLBACK;
        break;
    }
}

template <typename Change>
bool is_sound(const Change* change)
{
    return change && qeld_is_terminated(change->name) && qeld_is_terminated(change->text);
}

template <typename Change>
void apply_change(std::string_view payload, int (*apply)(const Change*))
{
    if (const auto change = qeld_take<Change>(payload))
        apply(&*change);
}

} // namespace

int tirel_update_fast_copy_config_state(zeq_ref_t message)
{
    if (const auto* state = zeq_payload_as<qeld_fast_copy_state_t>(message))
        g_fast_copy_enabled = state->enabled != 0;
    return 0;
}

int tirel_timezone_handler(zeq_ref_t message)
{
    const std::string_view zone = zeq_payload(message);
    if (zone.find('\0') == zone.npos)
        return 0;
    if (zone.front() == '\0')
        unsetenv("TZ");
    else
        setenv("TZ", zone.data(), 1);
    tzset();
    return 0;
}

int tirel_update_alias(const qeld_alias_change_t* change)
{
    if (is_sound(change) && change->remove)
        tirel_cmd_alias_delete(change->name);
    else if (is_sound(change))
        tirel_cmd_alias_add(change->name, change->text, 0);
    return 0;
}

int tirel_update_variable(const qeld_variable_change_t* change)
{
    if (is_sound(change) && change->remove)
        tirel_var_delete_entry(change->name);
    else if (is_sound(change))
        tirel_var_add_entry(change->name, change->text);
    return 0;
}

int tirel_update_priv(const qeld_privilege_change_t* change)
{
    if (change)
        g_cli_feature_privilege = !change->disable;
    return 0;
}

int tirel_update_this_session(zeq_ref_t message)
{
    std::string_view payload = zeq_payload(message);
    const auto header = qeld_take<qeld_update_header_t>(payload);
    if (!header)
        return 0;
    switch (header->kind) {
    case qeld_update_t::alias:
        apply_change(payload, tirel_update_alias);
        break;
    case qeld_update_t::variable:
        apply_change(payload, tirel_update_variable);
        break;
    case qeld_update_t::privilege:
        apply_change(payload, tirel_update_priv);
        break;
    case qeld_update_t::context_gone:
        std::puts("Received KVU delete/reload. Exiting shell");
        std::fflush(stdout);
        _exit(0);
    }
    return 0;
}

void tirel_apply_author_methods(const aaa_author_config_t& config)
{
    for (uint32_t i = 0; i < config.count; ++i)
        apply_authorization_method(config.methods[i]);
}

int cli_authorization_update(zeq_ref_t message)
{
    // No payload at all means no methods; a broken one must not switch authorization off.
    const auto* config = zeq_payload_as<aaa_author_config_t>(message);
    if (config ? config->count > aaa_author_config_t::max_methods : zeq_payload_size(message) != 0)
        return 0;
    g_cli_tacacs_authorization = 0;
    if (config)
        tirel_apply_author_methods(*config);
    return 0;
}

int cli_fmgr_user_disconnect_handler(zeq_ref_t message)
{
    const auto* session = zeq_payload_as<int32_t>(message);
    const int own =
        std::strstr(g_cli_session_id, "console") ? 0 : qel_util_vty_session_id_get(g_cli_vty_name);
    if (session && *session == own && g_send_to_yelt && *g_send_to_yelt) {
        g_yelt_server_disconnect = 1;
        qel_tamber_exec_cmd("end");
        qel_tamber_exec_cmd("exit");
    }
    return 0;
}

int qel_handle_cli_config_updates(int handle, zeq_ref_t message)
{
    // The transport vouches for notifications, but the handle may be sent messages directly too.
    if (zeq_is_response(message) || !cli_is_service_user(zeq_sender_uid(message)))
        return 0;
    if (fsrv_sdb_process_msg(handle, message) == FSRV_SDB_MESSAGE_TAKEN) {
        log_sdb_message();
        return 0;
    }

    switch (const uint32_t opcode = zeq_opc_get(message)) {
    case QEL_STATE_CHANGE_UPDATE:
        return renew_configuration(handle);
    case CLOCK_SET_TIMEZONE_NOTIF:
        return tirel_timezone_handler(message);
    case ACTIVE_CONFIG_EQUALS_SAVED:
        return tirel_update_fast_copy_config_state(message);
    case ALIAS_UPDATE:
        return tirel_update_this_session(message);
    case ZEQ_OPC_SYSMGR_ALL_SCOPES_STARTED:
        return qel_handle_all_scopes_started(message);
    case AAA_QEL_AUTHOR_NOTIFY:
        return cli_authorization_update(message);
    case ZEQ_OPC_FMGR_USER_DISCONNECT:
        return cli_fmgr_user_disconnect_handler(message);
    case INTERFACE_TABLE_UPDATE:
        renew_interface_table(handle);
        break;
    case ZEQ_OPC_QEL_UNDEBUG_ALL:
        stop_debugging();
        break;
    case PLUG_IN_STUB_RESOLVED:
        take_plugin(message);
        break;
    case ZEQ_OPC_QEL_ABS_TIMEOUT:
        take_absolute_timeout(message);
        break;
    case ZEQ_OPC_QEL_LOGOUT_WARNING:
        take_logout_warning(message);
        break;
    case ZEQ_OPC_MMODE_CHANGED_NORMAL_MODE:
    case ZEQ_OPC_MMODE_CHANGED_MAINTENANCE_MODE:
        g_maintenance_mode = opcode == ZEQ_OPC_MMODE_CHANGED_MAINTENANCE_MODE;
        break;
    case ZEQ_OPC_DRIVER_RESET:
        std::fflush(stdout);
        std::exit(0);
    }
    return 0;
}
