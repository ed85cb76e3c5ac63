// The stages that decide whether a parsed line runs, and where.
#include "cli_private/dispatch/line_handler.h"

#include "cli_private/common/switches.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/legacy_handlers.h"
#include "cli_private/dispatch/match.h"
#include "cli_private/dispatch/mode_operations.h"
#include "cli_private/dispatch/service_requests.h"
#include "cli_private/dispatch/xml_input.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_tirel/session/session.h"
#include "platform/aaa/static_role.h"
#include "platform/log/syslog.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/service_records.h"
#include "platform/system/syserr.h"
#include "platform/values/filter.h"
#include "platform/values/text.h"

namespace {

// Recognized by two stages: add_to_xml_document closes the document on it, and verify_only lets it
// run so that the session can leave this mode.
constexpr std::string_view leave_xml_input = "terminal no xml-input";

/// Why configuration is locked, by g_cli_user_mode.
constexpr const char* lock_texts[] = {
    "",
    "Normal user mode",
    "Configuration locked. Upgrade in progress",
    "Configuration locked. Ascii config in progress.",
    "Configuration locked. Bios upgrade in progress.",
    "Configuration locked. System upgrade in progress.",
    "Configuration locked. Line card upgrade in progress.",
    "Configuration locked. Loader upgrade in progress.",
    "Configuration locked. Epld upgrade in progress.",
    "Configuration locked. Peer upgrade in progress.",
    "Configuration locked. Interface config rollback in progress.",
    "Configuration locked. Feature-set operation in progress.",
    "Configuration locked. Firmware upgrade in progress.",
    "Configuration locked. Config update in progress.",
};

struct configuration_listing_t {
    std::string_view command;
    int kind; ///< for g_show_config_in_xml
};

// The commands are matched as prefixes, so a listing with further arguments counts as well.
// Entries that share a kind are not told apart once g_show_config_in_xml is set.
constexpr configuration_listing_t configuration_listings[] = {
    {"show running-config", 1},   {"show startup-config", 2},         {"show ntp pending peers", 3},
    {"show callhome pending", 3}, {"show callhome user-def-cmds", 3},
};

/// The execution filter of the start-up pass that only switches SNMP traps on.
constexpr uint32_t snmp_trap_pass = attribute_set_t::mask(attribute::active_card_only) |
                                    attribute_set_t::mask(attribute::always_crypt);

constexpr char time_stamp_line[] = "show processes cpu | head lines 2 ; show clock";

/// While roles are verified: the current mode was entered by a command that they deny.
bool in_denied_mode = false;

// The mode is checked against the table before it is used as an index. Mode 2 prints
// "Configuration locked. Upgrade in progress"; -1 or 14 falls outside the 14 texts, goes to syslog
// with the supervisor state, and shows the user the general text.
void print_lock_text()
{
    if (g_cli_user_mode >= 0 && g_cli_user_mode < static_cast<int>(std::size(lock_texts))) {
        std::printf("%s\n", lock_texts[g_cli_user_mode]);
        return;
    }
    cli_syslog(LOG_ERR, "Unknown user mode=%d sup state=%d", g_cli_user_mode, g_cli_sup_state);
    std::printf("Config mode locked.\n");
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != text.npos;
}

} // namespace

// Non-zero means that the line asks for XML which its command can't give. Both are needed: the
// xml_invisible attribute and one of the four XML pipes. A line without a filter passes.
int filter_out_pipe_xml_cmd(filter_c* filter, const command_token_data_c& command)
{
    if (!filter || !command.has(attribute::xml_invisible))
        return 0;
    const string_array_c& pipes = filter->get_filter_cmd_list();
    return pipes.has_string("xml") || pipes.has_string("xml-validate") ||
           pipes.has_string("validate-xml") || pipes.has_string("xmlout");
}

// A stage returns go_on to hand the line to what follows, or a status that becomes its result.
// Here a command meant for another target is not run, yet it still moves the mode, so that the
// lines after it are met in the mode they were written for.
line_handler_c::outcome_t line_handler_c::skip_other_target()
{
    if (!m_command->is_target(m_dispatcher.m_matcher.get_name())) {
        apply_mode_change();
        return CLI_OK;
    }
    if (m_command->has(attribute::dont_paginate))
        g_cli_paginate_mode = 0;
    return go_on;
}

line_handler_c::outcome_t line_handler_c::identify_terminal()
{
    const char* replayed_terminal = std::getenv("ACFG_REPLAY_TTYNAME");
    // The replayed name has to be in place before the terminal is classified, since the class is
    // read from g_cli_vty_name: "ttyS0" gives "console", a name without "ttyS" gives "default".
    if (replayed_terminal)
        set_text_field(g_cli_vty_name, replayed_terminal);
    set_text_field(g_cli_tacacs_terminal, contains(g_cli_vty_name, "ttyS") ? "console" : "default");
    // Turns authorization on only from 0, for replayed lines and those given by a user. authorize
    // compares with 1, so another non-zero value stays and asks nothing.
    if (!g_cli_perform_tacacs_authorization && (replayed_terminal || g_cli_cmd_by_user))
        g_cli_perform_tacacs_authorization = 1;
    return go_on;
}

line_handler_c::outcome_t line_handler_c::authorize()
{
    // An earlier line may have left this false after AAA passed it. Starting from true keeps the
    // local roles in force on the early exits below, where AAA is not asked.
    use_cli_roles = true;
    if (m_command->has(attribute::aaa_auth_bypass) || g_cli_perform_tacacs_authorization != 1 ||
        g_cli_bypass_tacacs_authorization)
        return go_on;
    const bool configures = is_config_command(*m_command);
    // Two separate grounds for asking: any command in exec mode when exec authorization is on, or
    // a configuration command when config authorization is on. With only author_exec set, a
    // configuration command given outside exec mode is therefore not sent to AAA.
    if (!(m_dispatcher.m_exec_mode && (g_cli_tacacs_authorization & author_exec)) &&
        !(configures && (g_cli_tacacs_authorization & author_config)))
        return go_on;

    // AAA receives the line with its secrets masked, which qel_cmd_authorize expects of its
    // caller.
    std::string masked;
    cli_expand_command_line_log(masked, m_context, true);
    if (qel_cmd_authorize(masked.c_str(),
                          configures ? AAA_AUTHOR_CONFIG_COMMAND : AAA_AUTHOR_EXEC_COMMAND) < 0) {
        if (g_cli_verify_mode)
            std::printf("%% Command authorization failed\n");
        return CLI_ERROR;
    }
    // What the command prints is asked about as well: where authorization passed the line the
    // roles have no word on it, and where it left the line to them it still has its own.
    const bool asks = prints_configuration(*m_command) &&
                      (!use_cli_roles || (g_cli_tacacs_authorization & author_exec));
    // May ask AAA a second time, now about "show running-config". use_cli_roles comes back as the
    // first answer left it, so check_roles still acts on the answer for the line itself.
    const char* refusal = asks ? qel_configuration_refusal() : nullptr;
    if (!refusal)
        return go_on;
    m_dispatcher.error_print("%% %s\n", refusal);
    return CLI_ERROR;
}

line_handler_c::outcome_t line_handler_c::add_to_xml_document()
{
    if (g_xmlin_mode != 1 && !m_verify_for_xml)
        return go_on;
    // The line that ends XML input closes the document instead of being added to it. It then goes
    // on, because it still has to run to switch the mode off.
    if (!m_verify_for_xml && m_expanded.starts_with(leave_xml_input)) {
        output_xmlin_doc();
        return go_on;
    }
    std::string line;
    cli_expand_command_line(line, m_context);
    std::string mode;
    process_cmd_mode_name(m_command->mode_name.c_str(), mode);

    // The configuration listings belong to no one component.
    const bool has_component = component_index_of(*m_command) != 0 &&
                               !line.starts_with("show running-config") &&
                               !line.starts_with("show startup-config");
    // Needs to be a named variable: the component passed below is only a view of it and must stay
    // valid for the whole call.
    const std::string component = select_component_of(*m_command);
    // The status is kept rather than returned, because verify_only has to apply the mode change
    // before it reports a failure.
    m_xml_input_status =
        xmlin_main(m_context, {.line = line,
                               .component = has_component ? component : std::string_view(),
                               .mode = mode,
                               .target_mode = m_command->chmode_mode,
                               .depth = m_stack.get_size(),
                               .current_mode = m_stack.get_mode_name(),
                               .shows = has_component && m_command->has(attribute::can_filter),
                               .xml_invisible = m_command->has(attribute::xml_invisible)});
    return go_on;
}

// Ends the line without running it while commands are being verified or gathered as XML. The mode
// change is still applied, since later lines depend on it.
line_handler_c::outcome_t line_handler_c::verify_only()
{
    if (!g_cli_verify_mode && !g_xmlin_mode)
        return go_on;
    // Without these the session could neither move between modes nor stop verifying.
    const bool always_runs = m_expanded.starts_with("terminal no verify-only") ||
                             m_expanded.starts_with(leave_xml_input) ||
                             m_expanded.starts_with("configur") || is_global_command(*m_command);
    // While m_verify_for_xml is set even these lines are only verified, not run.
    if (always_runs && !m_verify_for_xml)
        return go_on;
    m_verify_for_xml.reset();

    // On a denial verify_roles has already applied the mode change, so returning here keeps it
    // from being applied twice. The status is CLI_OK because the denial has been listed as the
    // outcome of the verification.
    if (g_cli_role_bypass_global && verify_roles() != 0)
        return CLI_OK;
    g_mode_change_outcome = apply_mode_change();
    // Comes after the mode change on purpose: a line that could not be added to the document still
    // moves the session.
    if (m_xml_input_status != 0) {
        std::printf("%% Command not successful\n");
        return m_xml_input_status;
    }
    if (!g_cli_role_bypass_global && !g_send_to_yelt && !g_xmlin_get_config_mode)
        std::fputs("% Success\n", stdout);
    return CLI_OK;
}

/// Non-zero when the line has been listed as denied: by itself, or by the mode that it is in.
int line_handler_c::verify_roles()
{
    // g_mode_change_outcome still describes the preceding verified line here. It must be read
    // before the change below overwrites it.
    if (g_mode_change_outcome == MODE_POPPED)
        in_denied_mode = false;
    const bool refused = role_refusal() != nullptr;
    if (!refused && !in_denied_mode)
        return 0;
    g_mode_change_outcome = apply_mode_change();
    // Only a line that is itself refused and opens a mode marks that mode. If a role denies an
    // "interface" line, the lines inside that mode are listed as denied too, even those the role
    // would allow by themselves.
    if (refused && g_mode_change_outcome == MODE_PUSHED)
        in_denied_mode = true;
    std::printf(" %% Denied\n");
    return 1;
}

line_handler_c::outcome_t line_handler_c::check_xml_output()
{
    if (!filter_out_pipe_xml_cmd(m_filter, *m_command))
        return go_on;
    remove_pipe("xml");
    remove_pipe("xmlout");
    std::printf("Error: This command does not support XML output.\n");
    return CLI_ERROR;
}

line_handler_c::outcome_t line_handler_c::select_config_in_xml()
{
    // Cleared for each line, so that a kind chosen for an earlier listing can't affect this one.
    g_show_config_in_xml = 0;
    if (m_dispatcher.m_filter_commands.count() == 0)
        return go_on;
    for (const configuration_listing_t& listing : configuration_listings) {
        if (!m_expanded.starts_with(listing.command))
            continue;
        if (remove_pipe("validate-xml")) {
            std::printf("Error: This command does not support XML validation.\n");
            return CLI_ERROR;
        }
        // The request moves from the pipe to g_show_config_in_xml: "show startup-config | xml"
        // loses its pipe and sets kind 2.
        if (remove_pipe("xml"))
            g_show_config_in_xml = listing.kind;
    }
    return go_on;
}

// In a configuration profile the profile service takes the line in place of its component. Any
// non-zero answer is a failure here; on 0 the mode change is applied at this point, because the
// line goes no further.
line_handler_c::outcome_t line_handler_c::store_in_config_profile()
{
    if (!g_config_profile_mode || !m_command->has(attribute::config_profile_aware))
        return go_on;
    if (const int status = ask_profile_service()) {
        m_dispatcher.error_print("ERROR: %s\n", syserr2str(status));
        return account_as(status, CLI_ERROR);
    }
    apply_mode_change();
    return account_as(CLI_OK, CLI_OK);
}

line_handler_c::outcome_t line_handler_c::store_in_maintenance_profile()
{
    if (!g_maintenance_profile_mode || filter_unreal_commands(m_expanded.c_str()))
        return go_on;
    // Leaves the maintenance profile and drops back to exec mode, without applying the mode change
    // of the line itself.
    if (m_expanded.starts_with("configure session")) {
        g_maintenance_profile_mode = 0;
        m_stack.pop_to(mode_path::exec);
        return account_as(CLI_OK, CLI_OK);
    }
    // Unlike the session case above, the line's own mode change is applied, so the user moves
    // straight from the profile to normal configuration.
    if (m_expanded.starts_with("configure terminal") || m_expanded == "configure") {
        g_maintenance_profile_mode = 0;
        apply_mode_change();
        return account_as(CLI_OK, CLI_OK);
    }

    // The arguments are checked before the service is asked, so a line with bad arguments is never
    // offered to the profile. Lines that start with "interface " or "no interface " skip this
    // check.
    if (!m_command->validate_handler.empty() && !m_expanded.starts_with("interface ") &&
        !m_expanded.starts_with("no interface ")) {
        msg_c message;
        m_dispatcher.build_dispatch_msg(m_context, *m_command, message, m_stack.get_fq(),
                                        m_fq.c_str(), m_expanded.c_str());
        if (!check_command_arguments(message, *m_command, m_expanded.c_str(), m_context.mode_name))
            return account_as(CLI_ERROR, CLI_ERROR);
    }
    if (const int status = ask_profile_service()) {
        m_dispatcher.error_print("ERROR: %s\n", status == service_status::maintenance_failed
                                                    ? "Maintenance Mode failed"
                                                    : "command not supported under this mode");
        return account_as(status, CLI_ERROR);
    }
    apply_mode_change();
    return account_as(CLI_OK, CLI_OK);
}

line_handler_c::outcome_t line_handler_c::echo_command()
{
    // "configure terminal" is left out of the verbose echo of files. The other condition, for the
    // echoed file mode, has no such exception.
    const bool verbose_file =
        (g_cli_execution_mode == QEL_EXEC_FILE || g_cli_execution_mode == QEL_EXEC_FILE_STARTUP) &&
        g_cli_debug_exec_verbose_mode && m_expanded != "configure terminal";
    if (verbose_file ||
        (g_cli_execution_mode == QEL_EXEC_FILE_ECHOED && cli_is_vlan_command_run())) {
        std::printf("`%s`\n", m_text);
        // Flushed at once so that the echo comes out ahead of what the command writes.
        std::fflush(stdout);
        std::fflush(stderr);
    }
    return go_on;
}

line_handler_c::outcome_t line_handler_c::check_roles()
{
    // The exemption is good for one line: it is read and cleared together, before it is known
    // whether the roles are consulted at all, so it can't carry over to the next line.
    const bool exempt = std::exchange(g_cli_role_master_key_mode, 0);
    // Relies on authorize having run first for this line, since that is where use_cli_roles gets
    // its value.
    const char* refusal =
        use_cli_roles && g_cli_role_security_mode && !exempt ? role_refusal() : nullptr;
    if (!refusal)
        return go_on;
    // The option silences only the message; the line is refused all the same.
    if (!(g_cli_generic_option & QEL_OPTION_QUIET_ROLE_CHECK))
        m_dispatcher.error_print("%% %s\n", refusal);
    return CLI_ERROR_PERMISSION;
}

// While the lock holds it stops both configuration commands and those that enter configuration.
// Either g_cli_config_mode or g_cli_term_lock lifts it.
line_handler_c::outcome_t line_handler_c::check_config_lock()
{
    if (g_cli_config_mode || g_cli_term_lock ||
        !(is_config_command(*m_command) || enters_configuration(*m_command)))
        return go_on;
    // The reason is shown only to an interactive session; other execution modes learn of the lock
    // from the status.
    if (g_cli_execution_mode == QEL_EXEC_INTERACTIVE)
        print_lock_text();
    return keep_or_drop(CLI_ERROR_PERMISSION);
}

line_handler_c::outcome_t line_handler_c::check_supervisor()
{
    // Only entering configuration is tested. A configuration command given in a mode that is
    // already open passes this stage.
    if (g_cli_sup_state == SUP_STATE_ACTIVE || !enters_configuration(*m_command))
        return go_on;
    std::printf("configuration is only allowed on active supervisor\n");
    return CLI_ERROR;
}

line_handler_c::outcome_t line_handler_c::check_bootstrap()
{
    if (!g_cli_bootstrap_command_mode)
        return go_on;
    // A skipped line returns CLI_OK, so it does not count as a failed one.
    if (!m_command->has(attribute::bootstrap_cmd)) {
        std::printf("Bootstrap command skipped: [%s]\n", m_expanded.c_str());
        return CLI_OK;
    }
    const bool enables_traps = contains(m_expanded, "snmp-server") &&
                               contains(m_expanded, "enable") && contains(m_expanded, "traps");
    // Both bits must be set for this to be the trap pass; one alone is not enough. In that pass
    // "snmp-server enable traps" goes on, and so does "configure terminal", which is needed to
    // reach it, while "snmp-server community" is skipped.
    if ((static_cast<uint32_t>(g_cli_execution_filter) & snmp_trap_pass) == snmp_trap_pass &&
        !enables_traps && !contains(m_expanded, "configure terminal")) {
        std::printf("Bootstrap SNMP command skipped: [%s]\n", m_expanded.c_str());
        return CLI_OK;
    }
    return go_on;
}

line_handler_c::outcome_t line_handler_c::print_time_stamp()
{
    if (g_cli_print_timestamp) {
        // Held at 0 while the stamp's own commands run; otherwise each of them would print a stamp
        // in turn.
        const scoped_value_c once(g_cli_print_timestamp, 0);
        // Those commands pass through select_config_in_xml, which resets the kind. The guard
        // brings back the one chosen for the user's line.
        const scoped_value_c as_xml(g_show_config_in_xml);
        qel_tamber_exec_cmd(time_stamp_line);
    }
    return go_on;
}

line_handler_c::outcome_t line_handler_c::collect_if_virtual()
{
    if (!m_stack.is_virtual())
        return go_on;
    // The answer of the virtual mode handler is the outcome of this stage, so it decides whether
    // the line goes any further.
    return m_dispatcher.virtual_mode_handle_command(m_context, m_filter, *m_command,
                                                    m_expanded.c_str(), m_fq.c_str());
}

line_handler_c::outcome_t line_handler_c::check_remote_shell()
{
    if (!g_remote_qel)
        return go_on;
    std::string masked;
    // The blocking check sees the masked line, so it can't depend on the value of a password.
    cli_expand_command_line_log(masked, m_context, true);
    if (qel_fmgr_is_cli_blocked(masked.c_str()) != 1)
        return go_on;
    std::printf("Fabric Access does not handle this CLI\n");
    return CLI_ERROR;
}
