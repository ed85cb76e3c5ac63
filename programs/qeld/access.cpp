/*
 * Answers whether a user may give a command and whether the event policy blocks one. Permission is
 * asked for the fully qualified form of mode and command, and service users pass whatever their
 * roles say. The policy file is read again at each call, so an edit takes effect at once.
 */
#include "programs/qeld/access.h"

#include "platform/aaa/role_check.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"

namespace {

constexpr char event_policy_path[] = "/orva/etc/event-policy";

bool may_run(uid_t user, std::string_view mode, std::string_view command)
{
    std::string fq;
    cli_fq_append_cmd(mode, command, fq);
    return cli_is_service_user(user) || aaa_uid_may_run(user, fq);
}

} // namespace

bool may_run_exec_command(uid_t user, std::string_view command)
{
    return may_run(user, CLI_FQ_EXEC_ROOT, command);
}

bool may_run_config_command(uid_t user, std::string_view command)
{
    return may_run(user, CLI_FQ_CONFIG_ROOT, command);
}

bool is_blocked_by_event_policy(std::string_view fq)
{
    const std::string policy = cli_read_file(cli_host_path(event_policy_path)).value_or("");
    const auto command = text_split(cli_fq_get_command(fq), " ");
    return std::ranges::any_of(text_split(policy, "\n"), [&](std::string_view line) {
        const auto rule = text_split(line, " \t\r");
        // The rule must run out before the command does: "clear log" blocks "clear log all", but
        // not "clear".
        return !rule.empty() && !rule.front().starts_with('#') &&
               std::ranges::mismatch(rule, command, equals_ignoring_case).in1 == rule.end();
    });
}
