/*
 * Gathers the handler tables of the builtin files and connects them to the command runtime. One
 * pass over the tables runs while the library loads and notes the handlers that print a
 * configuration; a second runs from init_ui and registers handlers, filters, debug switches and
 * hooks for one session. Before that second pass init_ui attaches to the server's shared state,
 * and the process exits if that state is absent or has another layout.
 */
#include "cli_private/common/configuration_printers.h"
#include "cli_private/modes/server_state.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/output/xml_output.h"
#include "platform/log/debug.h"
#include "platform/memory/segment.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/values/text.h"

#include <unistd.h>

int cli_debug_monitor = 0;
int cli_debug_commit = 0;

namespace {

// Holds functions, not spans, so the list is a compile-time constant and can be walked during
// static initialisation. A table that is not listed here gets none of its commands registered.
constexpr builtin_table_t (*builtin_tables[])() = {
    // clang-format off
    alias_builtins,
    candidate_builtins,
    config_show_builtins,
    debug_builtins,
    grammar_builtins,
    launcher_builtins,
    message_builtins,
    mode_builtins,
    privilege_builtins,
    range_builtins,
    remote_login_builtins,
    restart_builtins,
    rollback_builtins,
    saving_builtins,
    session_request_builtins,
    ssh_name_builtins,
    terminal_builtins,
    tool_builtins,
    transfer_builtins,
    where_builtins,
    // clang-format on
};

/// Noted as the library is loaded, before any definitions are compiled.
[[maybe_unused]] const bool configuration_printers_noted = [] {
    for (const auto table : builtin_tables)
        for (const builtin_t& builtin : table())
            if (builtin.flags & BUILTIN_PRINTS_CONFIGURATION)
                cli_note_configuration_printer(builtin.name);
    return true;
}();

constexpr struct {
    const char* name;
    int* flag;
} debug_switches[] = {
    {"clic_debug_monitor", &cli_debug_monitor},
    {"clic_debug_error_codes", &clic_debug_error_codes},
    {"clic_debug_commit", &cli_debug_commit},
    {"clic_debug_parser", &cli_debug_parse_g},
    {"clic_debug_parser_vb", &cli_debug_parse_vb_g},
    {"clic_debug_idle_timeout", &cli_debug_idle_timeout},
};

clis_c& attached_server_state()
{
    auto* server = static_cast<clis_c*>(cli_get_fixed_data());
    if (!server) {
        std::printf("Error, tamber components are not running.\n");
        cli_debug_history("sys: Couldn't start clic without the tamber stack %s", "");
        std::exit(-1);
    }
    // Checked before other members are used, since with another layout they would be read from the
    // wrong offsets.
    if (server->version != CLIS_LAYOUT_VERSION) {
        std::printf("%% Version mismatch, clis version %d clic version %d\n",
                    static_cast<int>(server->version), static_cast<int>(CLIS_LAYOUT_VERSION));
        std::exit(-1);
    }
    return *server;
}

void register_builtins(clic_c& session)
{
    for (const auto table : builtin_tables) {
        for (const auto& [name, handler, flags] : table()) {
            // The session's address is handed over as the context, so the session must outlive the
            // registrations.
            if (handler)
                cli_register_cmd(name, handler, flags & BUILTIN_NO_SESSION ? nullptr : &session);
            if (flags & BUILTIN_FILTERED)
                cli_register_cmd_hook(name);
        }
    }
    for (const auto& [name, flag] : debug_switches)
        cli_register_debug_boolean(name, flag);
    clic_register_test();
    cli_register_pre_hook(clic_pre_command_hook, &session);
    cli_register_post_hook(clic_post_command_hook, &session);
}

} // namespace

void clic_register_test() {}

int builtin_without_session(const _cli_data_t* data)
{
    cli_debug_history("dxc: Invalid clic in cli handler %s", data->args.string_or(field::command));
    return CLI_ERROR;
}

void clic_c::init_ui()
{
    const std::string instance = std::to_string(getpid());
    cli_init(CLIC_COMPONENT, instance.c_str(), 0);
    cli_ready(CLIC_COMPONENT, instance.c_str());

    // The dispatchers take the server pointer, so attaching has to come first.
    m_server = &attached_server_state();
    m_server->create_lock(0, &m_lock);
    m_send_dispatcher->init(m_server);
    m_send_dispatcher->build_clis_iib_cache();
    m_edit_dispatcher->init(m_server);

    register_builtins(*this);
    pager.init(this);
    set_text_field(g_xml_bld_version, cmd_get_sw_version());
    set_text_field(g_xml_set_version, get_text_field(g_xml_old_version));
    // Set last, when everything above has been done.
    m_initialised = true;
}
