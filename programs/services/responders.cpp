#include "programs/services/responders.h"

#include "platform/aaa/role_check.h"
#include "platform/runtime/named_lines.h"
#include "platform/runtime/service_records.h"
#include "platform/system/settings.h"
#include "platform/transport/cmi.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"

#include <cerrno>

namespace {

int store(const char* directory, std::string_view profile, std::string_view fq, uid_t sender)
{
    const std::optional<std::string_view> command = cli_fq_get_conf(fq);
    if (!command || command->empty())
        return service_status::not_for_profiles;
    if (!aaa_uid_may_run(sender, fq))
        return service_status::not_permitted;
    return named_lines_append(directory, profile, *command) ? 0 : service_status::not_stored;
}

int store_in_config_profile(const profile_request_t& record, uid_t sender)
{
    const std::string_view profile = get_text_field(record.config_profile);
    if (profile.empty())
        return service_status::run_locally;
    return store(CONFIG_PROFILE_DIR, profile, get_text_field(record.fq_command), sender);
}

int store_in_maintenance_profile(const profile_request_t& record, uid_t sender)
{
    const int status = store(MAINTENANCE_PROFILE_DIR, get_text_field(record.maintenance_profile),
                             get_text_field(record.fq_command), sender);
    return status == service_status::not_stored ? service_status::maintenance_failed : status;
}

void answer_profile(zeq_handle_t handle, zeq_ref_t message,
                    int (*apply)(const profile_request_t&, uid_t))
{
    const std::optional<cmi_request_t> request = cmi_parse_request(message);
    profile_request_t record;
    if (!request || request->opcode != PROFILE_COMMAND_OPCODE ||
        request->record.size() != sizeof record) {
        cmi_send_response(handle, message, zeq_error_status(EBADMSG));
        return;
    }
    std::memcpy(&record, request->record.data(), sizeof record);
    const int status = apply(record, zeq_sender_uid(message));
    cmi_send_response(handle, message, 0, zeq_bytes(profile_reply_t{status, 0, status}));
}

bool is_blocked(std::string_view line)
{
    const auto commands = text_split(cli_setting("fabric_blocked_commands", "reload, run"), ",");
    return std::ranges::any_of(commands, [line](std::string_view entry) {
        const std::string_view command = text_trim(entry);
        return line.starts_with(command) &&
               (line.size() == command.size() || line[command.size()] == ' ');
    });
}

} // namespace

void answer_config_profile(zeq_handle_t handle, zeq_ref_t request)
{
    answer_profile(handle, request, store_in_config_profile);
}

void answer_maintenance_profile(zeq_handle_t handle, zeq_ref_t request)
{
    answer_profile(handle, request, store_in_maintenance_profile);
}

void answer_fabric_access(zeq_handle_t handle, zeq_ref_t request)
{
    const std::string_view payload = zeq_payload(request);
    const bool blocked = zeq_opc_get(request) == FABRIC_IS_BLOCKED_OPCODE &&
                         is_blocked(payload.substr(0, payload.find('\0')));
    const std::string_view answer = blocked ? "TRUE" : "FALSE";
    zeq_reply(handle, request, answer.data(), answer.size());
}
