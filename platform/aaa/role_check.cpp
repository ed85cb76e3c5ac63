#include "platform/aaa/role_check.h"

#include <algorithm>

#include "platform/aaa/aaa_rules.h"
#include "platform/aaa/authorization.h"
#include "platform/aaa/identity.h"
#include "platform/interfaces/if_index.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"

namespace {

constexpr char command_denied[] = "Permission denied for the role";
constexpr char vlan_denied[] = "VLAN permission denied";
constexpr char interface_denied[] = "Interface permission denied";

std::optional<aaa_user_t> g_session_user;

const aaa_user_t& session_user()
{
    if (!g_session_user)
        qel_init_user_role_info("");
    return *g_session_user;
}

unsigned static_roles_of(const aaa_user_t& user)
{
    unsigned bits = 0;
    for (const auto& role : user.roles)
        bits |= role->static_roles;
    return bits;
}

// The configuration holds secrets, which an operator has no need to see.
bool shows_configuration(const command_words_t& words)
{
    return words.size() > 1 && words[0] == "show" &&
           (words[1] == "running-config" || words[1] == "startup-config");
}

bool operator_may_run(const command_path_t& path, unsigned scope)
{
    if (path.size() != 1 || path[0][0] == "configure" || shows_configuration(path[0]))
        return false;
    if (!(scope & static_role::user_bits))
        return path[0][0] == "show";
    return (scope & static_role::user_bits) == static_role::all;
}

bool role_permits_command(const aaa_role_t& role, const command_path_t& path, unsigned scope)
{
    for (const aaa_command_rule_t& rule : role.rules) {
        const auto relation = rule.pattern.relate(path);
        if (relation == command_pattern_c::covers ||
            (rule.permit && relation == command_pattern_c::leads_to))
            return rule.permit;
    }
    return role.static_roles == static_role::network_admin ||
           (role.static_roles == static_role::network_operator && operator_may_run(path, scope));
}

bool role_offers_candidate(const aaa_role_t& role, const command_path_t& path,
                           command_pattern_c::ending_t ending, unsigned scope)
{
    for (const aaa_command_rule_t& rule : role.rules) {
        const auto relation = rule.pattern.relate_beginning(path, ending);
        if (relation == command_pattern_c::covers ||
            (rule.permit && relation == command_pattern_c::leads_to))
            return rule.permit;
    }
    if (role.static_roles != static_role::network_operator)
        return role.static_roles == static_role::network_admin;
    // A word shared by several commands carries the bits of them all.
    return path.size() == 1 && !shows_configuration(path[0]) &&
           (!(scope & static_role::user_bits) || (scope & static_role::all));
}

// A sub-interface goes with the interface that carries it.
bool has_interface(const role_id_set_c& ifindexes, uint32_t ifindex)
{
    return ifindexes.contains(ifindex) || ifindexes.contains(if_index_get_parent(ifindex));
}

bool has_interfaces(const role_id_set_c& ifindexes, role_id_set_c::run_t range)
{
    const uint32_t count = if_index_get_num_ports_in_if_index_range(range.low, range.high);
    for (uint32_t i = 0; i < count; i++)
        if (!has_interface(ifindexes, if_index_get_if_index_in_range(range.low, range.high, i)))
            return false;
    return count > 0;
}

// Why the role's lists refuse what the command's arguments name; null when they don't.
const char* check_arguments(const aaa_role_t& role, const role_attribute_table_& touched)
{
    if (role.vlans && !role.vlans->contains(touched.vlans))
        return vlan_denied;
    if (role.vsans && !role.vsans->contains(touched.vsans))
        return "VSAN permission denied";
    for (const std::string& vrf : touched.vrfs)
        if (role.vrfs && std::ranges::find(*role.vrfs, vrf) == role.vrfs->end())
            return "VRF permission denied";
    for (const role_id_set_c::run_t& range : touched.interfaces)
        if (role.interfaces && !has_interfaces(*role.interfaces, range))
            return interface_denied;
    return nullptr;
}

// The same for the modes that the command is typed in: a sender need not have entered them.
const char* check_modes(const aaa_role_t& role, const command_path_t& path)
{
    role_attribute_table_ touched;
    for (size_t i = 1; i + 1 < path.size(); i++) {
        const std::span<const std::string> words = path[i];
        if (words.size() < 2)
            continue;
        std::optional<role_id_set_c> named;
        if (words[0] == "vlan" && is_digit(words[1][0])) {
            if (role.vlans &&
                !(aaa_read_ids(words.subspan(1), named) && role.vlans->contains(*named)))
                return vlan_denied;
        } else if (words[0] == "interface" && role.interfaces) {
            if (!aaa_read_interfaces(words.subspan(1), named))
                return interface_denied;
            for (const role_id_set_c::run_t& run : named->runs())
                for (uint32_t ifindex = run.low; ifindex <= run.high; ifindex++)
                    if (!has_interface(*role.interfaces, ifindex))
                        return interface_denied;
        } else if (words.size() == 3 && words[0] == "vrf" && words[1] == "context") {
            role_vrf_entry_union(&touched, words[2]);
        }
    }
    return check_arguments(role, touched);
}

// Why none of the user's roles permits the command; null when one does.
const char* check_roles(const aaa_user_t& user, std::string_view fq, unsigned scope,
                        const role_attribute_table_* touched)
{
    if (user.is_admin())
        return nullptr;

    const command_path_t path = command_path_of(fq);
    const char* refusal = command_denied;
    for (const auto& role : user.roles) {
        if (!role_permits_command(*role, path, scope))
            continue;
        refusal = touched ? check_arguments(*role, *touched) : nullptr;
        if (!refusal && role->has_lists())
            refusal = check_modes(*role, path);
        if (!refusal)
            break;
    }
    return refusal;
}

// Whatever command prints the configuration, it shows what "show running-config" shows.
const char* check_configuration(const aaa_user_t& user)
{
    std::string fq;
    cli_fq_append_cmd(CLI_FQ_EXEC_ROOT, "show running-config", fq);
    return check_roles(user, fq, 0, nullptr);
}

// The words before the one being completed, then the candidate unless it ends the command.
command_words_t words_with_candidate(std::string_view line, std::string_view candidate,
                                     unsigned follows)
{
    const size_t last_blank = line.rfind(' ');
    std::string text(line.substr(0, last_blank == line.npos ? 0 : last_blank));
    if (follows != help_follows::nothing)
        text.append(" ").append(candidate);
    return split_command_words(text);
}

} // namespace

bool aaa_uid_may_run(uid_t uid, std::string_view fq, unsigned scope,
                     const role_attribute_table_* touched)
{
    const auto rules = aaa_current_rules();
    const std::string name = aaa_user_name(uid);
    const bool is_config = cli_fq_get_conf(fq).has_value();
    if (is_config ? rules->authorize_config : rules->authorize_exec) {
        const int answer =
            aaa_cmd_authorize(name, cli_fq_get_command(fq),
                              is_config ? AAA_AUTHOR_CONFIG_COMMAND : AAA_AUTHOR_EXEC_COMMAND);
        if (answer == AAA_AUTHOR_PASS)
            return true;
        if (answer == AAA_AUTHOR_DENIED && !rules->fallback)
            return false;
    }
    return !check_roles(rules->user(name), fq, scope, touched);
}

bool aaa_uid_is_admin(uid_t uid)
{
    return aaa_current_rules()->user(aaa_user_name(uid)).is_admin();
}

unsigned qel_init_user_role_info(const char* user)
{
    g_session_user = aaa_current_rules()->session_user(user ? user : "");
    return static_roles_of(*g_session_user);
}

void qel_set_user_session_permission(unsigned static_roles)
{
    cli_user_static_role_rem(static_role::network_admin);
    cli_user_static_role_add(static_roles);
}

void cleanup_cli_role_list()
{
    g_session_user.reset();
}

bool role_user_has_write_perm()
{
    return std::ranges::any_of(session_user().roles, &aaa_role_t::write_files);
}

bool role_user_is_admin()
{
    return session_user().is_admin();
}

int check_user_permission(cli_role_parse_info_t& info)
{
    const std::string_view command = info.fq.empty() ? info.line : info.fq;
    const char* refusal = check_roles(session_user(), command, info.scope, info.touched);
    if (!refusal && info.shows_configuration)
        refusal = check_configuration(session_user());
    if (refusal)
        info.error = refusal;
    return refusal ? 0 : 1;
}

const char* check_configuration_permission()
{
    return check_configuration(session_user());
}

int check_help_entry_permission(const cli_role_parse_info_t& info)
{
    if (!check_state_dep_static_role(info.scope))
        return 0;

    const aaa_user_t& user = session_user();
    const auto has_admin_bits = [](unsigned bits) {
        return (bits & static_role::network_admin) == static_role::network_admin;
    };
    const bool raised =
        has_admin_bits(cli_user_static_role) && !has_admin_bits(static_roles_of(user));
    if (raised || user.is_admin())
        return 1;

    // Help names the end of a command so.
    const std::string_view name = text_trim(info.help_name);
    const unsigned follows = name == "<CR>" || name == "|" ? help_follows::nothing : info.follows;
    command_path_t path = command_path_of(info.fq);
    path.push_back(words_with_candidate(info.line, name, follows));
    const auto offered = [&](command_pattern_c::ending_t ending) {
        return std::ranges::any_of(user.roles, [&](const auto& role) {
            return role_offers_candidate(*role, path, ending, info.scope);
        });
    };
    return ((follows == help_follows::nothing || (follows & help_follows::end)) &&
            offered(command_pattern_c::ends_here)) ||
           ((follows & help_follows::words) && offered(command_pattern_c::goes_on));
}
