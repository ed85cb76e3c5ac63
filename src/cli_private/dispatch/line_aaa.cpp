/*
 * Puts a line to AAA before it runs and turns a finished line into the text of an accounting
 * record. Authorization answers twice: the return value says whether the line may go on, and
 * use_cli_roles tells later stages whether the local roles still have a say. Accounting works from
 * g_accounting_info, which must be set before a record is asked for; a record is built from the
 * mode stack and the command's arguments, then handed to the installed handler. Failed range
 * members are fetched while the text is built, so they must not be reset before that.
 */
#include "cli_private/dispatch/line_aaa.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/cli_mode_stack.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/output_pipes.h"
#include "cli_private/dispatch/redirection.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_tirel/session/session.h"
#include "platform/aaa/role_check.h"
#include "platform/aaa/static_role.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/failed_ranges.h"
#include "platform/runtime/ssnmgr.h"
#include "platform/system/saved_config.h"
#include "platform/values/ranges.h"

accounting_info_t g_accounting_info;
config_cmd_done_handler_t config_cmd_done_handler = nullptr;
std::vector<uint32_t> g_dyn_failed_if_list;
std::vector<uint32_t> g_dyn_success_if_list;

namespace {

constexpr size_t max_listed_interfaces = 256;
constexpr std::string_view separator = " ; ";

// Returns 0 in every case, so callers can't tell a stored index from a dropped one. The search for
// a repeat comes before the size test: with 256 entries listed, a repeated index is ignored
// silently, while a new one prints the error and is lost.
int add_interface(std::vector<uint32_t>& list, uint32_t ifindex)
{
    if (std::ranges::count(list, ifindex) > 0)
        return 0;
    if (list.size() < max_listed_interfaces)
        list.push_back(ifindex);
    else
        std::printf("Error: too many interfaces\n");
    return 0;
}

// The exclusions win over everything else, so "end" leaves no record even when g_cli_log_all is
// set or the command carries the account attribute. For the remainder, "show clock" is recorded
// only through that attribute or g_cli_log_all, while a line that doesn't start with "show" is
// recorded unless it has dont_account.
bool wants_record(const command_token_data_c& command, std::string_view line)
{
    if (line == "configure terminal" || line == "end" || line.starts_with("configure session") ||
        is_global_command(command))
        return false;
    return command.has(attribute::account) || g_cli_log_all ||
           (!command.has(attribute::dont_account) && !line.starts_with("show"));
}

// Names the way in which configuration was entered. The order of the tests is the precedence: a
// configuration session hides both profile modes, and a configuration profile hides a maintenance
// profile.
void append_configuration_entry(std::string& out)
{
    if (cli_permission_config_session())
        out.append("configure session ").append(ssnmgr_gl_session_name);
    else if (g_config_profile_mode)
        out.append("configure profile ").append(g_config_profile_name);
    else if (g_maintenance_profile_mode)
        out.append("configure maintenance profile ").append(g_maintenance_profile_name);
    else
        out.append("configure terminal");
}

// Null is an ordinary answer: each failed range is tried against the command of each configuration
// mode as well as the line's own, and most of those may not hold the argument. A non-zero tid
// identifies the argument by token; otherwise its type and its name below the configure path do.
tlv_c* find_argument(tlv_ptrs_c& args, const failed_ranges_& record)
{
    if (record.tid != 0) {
        const auto arg = std::ranges::find(args, record.tid, &tlv_c::token_id);
        return arg == args.end() ? nullptr : *arg;
    }
    return args.find(record.kind == failed_range_kind_t::interfaces ? tlv_type::interface_range
                                                                    : tlv_type::integer_list,
                     std::string(mode_path::configure) + ":" + record.name);
}

/// Takes the failed members out of `list` and makes what remains the argument's value.
template <typename list_t>
int subtract(tlv_c& arg, list_t list, const failed_ranges_& failed,
             int (*subtract_list)(list_t*, const list_t*))
{
    using member_t = decltype(list.pairs[0].low);
    // The subtraction works on two lists, so each failed range is wrapped in a list of one pair.
    // Taking 3-4 out of 1-10 leaves 1-2 and 5-10.
    for (const cmd_range_t& range : failed.members) {
        list_t removed{};
        append_pair(removed, static_cast<member_t>(range.low), static_cast<member_t>(range.high));
        subtract_list(&list, &removed);
    }
    // Tested before the value is replaced, so an argument that would lose all its members keeps
    // its old value.
    if (list.count == 0)
        return CLI_ERROR;
    arg.replace_val(&list, sizeof list);
    return CLI_OK;
}

} // namespace

int qel_cmd_authorize(const char* line, author_type_ type)
{
    // Without a queue AAA can't be asked, and the line is denied. use_cli_roles is left as it was,
    // as on the other path that returns -1.
    if (qel_internal_q_handle < 1 && cmd_get_zeq_q() < 1) {
        std::printf("Error: AAA authorization failed, queue not initialized\n");
        return -1;
    }
    const std::string masked = cli_mask_password_words(line);
    // In verify mode with a user name set, the question is about that user's rights, not those of
    // the session's user.
    const bool for_another = g_cli_verify_mode && !g_cli_verify_mode_username.empty();
    const int answer = aaa_cmd_authorize(
        for_another ? g_cli_verify_mode_username.c_str() : g_cli_user_name, masked, type);

    // AAA has the last word here: clearing use_cli_roles makes check_roles let the line through
    // without consulting the local roles.
    if (answer == AAA_AUTHOR_PASS || answer == AAA_AUTHOR_PASS_REPLACE ||
        answer == AAA_AUTHOR_IGNORE_ROLES) {
        use_cli_roles = false;
        return 0;
    }
    // With g_cli_author_fallback set, whatever answer did not pass above is left to the local
    // roles.
    if (answer == AAA_AUTHOR_USE_LOCAL_ROLES || answer == AAA_AUTHOR_UNKNOWN_USER ||
        g_cli_author_fallback) {
        use_cli_roles = true;
        return 0;
    }
    std::printf("Error: AAA authorization failed for command:%s, %s(0x%x)\n", masked.c_str(),
                aaa_qel_author_error_to_str(answer), static_cast<unsigned>(answer));
    return -1;
}

const char* qel_configuration_refusal()
{
    if (g_cli_perform_tacacs_authorization != 1 || g_cli_bypass_tacacs_authorization ||
        !(g_cli_tacacs_authorization & author_exec))
        return check_configuration_permission();
    // The authorization below overwrites use_cli_roles, which still holds the answer for the
    // caller's own line. The guard restores it on each way out.
    const scoped_value_c roles(use_cli_roles);
    if (qel_cmd_authorize("show running-config", AAA_AUTHOR_EXEC_COMMAND) < 0)
        return "Command authorization failed";
    // The return value is computed before the guard is destroyed, so this reads the answer just
    // given for "show running-config", not the restored one.
    return use_cli_roles ? check_configuration_permission() : nullptr;
}

const char* qel_file_read_refusal(const std::string& host_path)
{
    return cli_is_kept_configuration(host_path) ? qel_configuration_refusal() : nullptr;
}

void set_config_cmd_done_handler(config_cmd_done_handler_t handler)
{
    config_cmd_done_handler = handler;
}

void accounting_log_set_info(parse_context_c* context, mode_stack_c* mode_stack,
                             const command_token_data_c* command, const char* line)
{
    // Null becomes empty text because wants_record views the line as a string_view, which can't be
    // made from null.
    g_accounting_info = {context, mode_stack, command, line ? line : ""};
}

int accounting_log_command(int result, int redirected)
{
    const accounting_info_t& info = g_accounting_info;
    // Where no record is due the result goes back unchanged. Past this point it may be reduced to
    // CLI_OK or CLI_ERROR.
    if (!info.command || !wants_record(*info.command, info.line))
        return result;
    if (g_cli_bypass_tacacs_authorization)
        return is_success(result) ? CLI_OK : CLI_ERROR;
    if (!config_cmd_done_handler)
        return result;

    std::string record =
        cli_get_kvu_id() != 1 && std::getenv("QEL_IS_SWITCHTO") ? "switchto ; " : "";
    const int built = accounting_log_get_fq_cmd(record);
    // A text that could not be built in full counts as failure: a successful command whose range
    // argument lost all its members is recorded as " (FAILURE)" and returns CLI_ERROR.
    const bool succeeded = built == CLI_OK && is_success(result);
    record += redirected ? " (REDIRECT)" : succeeded ? " (SUCCESS)" : " (FAILURE)";
    config_cmd_done_handler(record.c_str());
    // A redirected command has not finished yet, so its result says nothing here; only the
    // building of the text is reported.
    if (redirected)
        return built;
    return succeeded ? CLI_OK : CLI_ERROR;
}

int accounting_log_get_fq_cmd(std::string& out)
{
    const accounting_info_t& info = g_accounting_info;
    if (!info.context || !info.mode_stack)
        return CLI_OK;
    failed_ranges_* ranges = nullptr;
    int count = 0;
    qel_get_failed_ranges(&ranges, &count);

    const mode_stack_c& stack = *info.mode_stack;
    // The walk ends at the mode that the command belongs to, so deeper modes on the stack add
    // nothing to the record.
    const int last = stack.find(info.context->mode_name ? info.context->mode_name : "");
    int result = CLI_OK;
    for (int i = 0; i <= last && result == CLI_OK; ++i) {
        mode_fq_c& entry = *stack[i];
        if (!entry.mode_name.starts_with(mode_path::configure))
            continue;
        if (entry.mode_name == mode_path::configure)
            append_configuration_entry(out);
        else
            result = accounting_log_append_fq_cmd(entry.args, out, ranges, count);
        out += separator;
    }
    // The command itself is appended even when a mode before it failed, so the record still names
    // it. The first error is the one returned.
    const int own = accounting_log_append_fq_cmd(*info.context, out, ranges, count);
    out += filter_redir_log_str;
    return result == CLI_OK ? own : result;
}

int accounting_log_append_fq_cmd(tlv_ptrs_c& args, std::string& out, const failed_ranges_* ranges,
                                 int count)
{
    if (count == 0) {
        cli_append_command_line_log(out, args);
        return CLI_OK;
    }
    tlv_ptrs_c applied = args;
    int result = CLI_OK;
    // A range without a matching argument is skipped, and the first argument to lose all its
    // members ends the loop. The text is appended in either case.
    for (int i = 0; i < count && result == CLI_OK; ++i)
        if (tlv_c* arg = find_argument(applied, ranges[i]))
            result = accounting_log_update_arg(arg, &ranges[i]);
    cli_append_command_line_log(out, applied);
    return result;
}

int accounting_log_update_arg(tlv_c* arg, const failed_ranges_* ranges)
{
    switch (arg->type) {
    case tlv_type::interface_name_range:
    case tlv_type::interface_range:
        if (const auto* list = arg->as<qel_intf_range_t_>())
            return subtract(*arg, *list, *ranges, cli_intf_range_subtract);
        break;
    case tlv_type::vsan_list:
    case tlv_type::integer_list:
        if (const auto* list = arg->as<qel_int_multi_range_>())
            return subtract(*arg, *list, *ranges, cli_int_range_subtract);
        break;
    case tlv_type::vsan_range:
    case tlv_type::integer_range:
    case tlv_type::uinteger_range:
        // What remains of one range may be several.
        if (const auto* range = arg->as<qel_int_mono_range_>();
            range && range->low <= range->high) {
            // The single range becomes a list of one pair, so 10-20 without 15 can be held as
            // 10-14 and 16-20.
            const int result = subtract(*arg, qel_int_multi_range_{0, 1, {*range}}, *ranges,
                                        cli_int_range_subtract);
            // The type must follow the value, which is now a list. On an error the value was not
            // replaced, so the old type still fits.
            if (result == CLI_OK)
                arg->type = tlv_type::integer_list;
            return result;
        }
        break;
    default:
        break;
    }
    return CLI_OK;
}

int add_to_failed_interface_list(uint32_t ifindex)
{
    return add_interface(g_dyn_failed_if_list, ifindex);
}

int add_to_success_interface_list(uint32_t ifindex)
{
    return add_interface(g_dyn_success_if_list, ifindex);
}
