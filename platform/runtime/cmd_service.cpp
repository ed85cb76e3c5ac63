#include "platform/runtime/cmd_service.h"

#include "platform/aaa/role_check.h"
#include "platform/values/fq.h"
#include "platform/values/msg.h"

namespace {

std::optional<cmd_request_t> parse_request(zeq_ref_t message)
{
    tlv_ptrs_c fields;
    if (zeq_opc_get(message) != CMD_REQUEST_OPCODE ||
        !fields.deserialize(zeq_payload_get(message), zeq_payload_size(message)))
        return std::nullopt;
    const tlv_c* head = fields.find(cmd_wire::request);
    if (!head || !head->as<cmd_wire::request_t>())
        return std::nullopt;

    cmd_request_t request{*head->as<cmd_wire::request_t>(),
                          zeq_sender_uid(message),
                          fields.string_or(cmd_wire::line),
                          {}};
    for (const tlv_c* tlv : fields) {
        const auto* kind = tlv->as<cmd_wire::argument_t>();
        if (kind && tlv->label_view() == cmd_wire::argument)
            request.arguments.push_back(
                {*kind, {tlv->text() + sizeof *kind, tlv->length() - sizeof *kind}});
    }
    return request;
}

/// The sender wrote the line, so it counts only when it is a form of the command that will run.
bool is_permitted(const cmd_request_t& request, const std::string& keywords)
{
    const std::string form = request.no_form ? "no " + keywords : keywords;
    std::string fq;
    cli_fq_append_cmd(keywords.starts_with("show ") ? CLI_FQ_EXEC_ROOT : CLI_FQ_CONFIG_ROOT,
                      request.line.starts_with(form) ? request.line : form, fq);
    return aaa_uid_may_run(request.sender, fq);
}

std::string image_of(int status, const cmd_reply_t& reply)
{
    msg_c fields;
    fields.add(cmd_wire::status, status);
    fields.add(cmd_wire::output, reply.output);
    fields.add(tlv_type::opaque, cmd_wire::data, reply.data.data(), reply.data.size());
    if (reply.mode_data)
        fields.add(cmd_wire::mode_data, static_cast<int32_t>(*reply.mode_data));
    for (const failed_ranges_& record : reply.failed)
        cmd_failed_ranges_put(fields, record);

    std::string image;
    if (!fields.serialize(image))
        return image_of(CMD_STATUS_ERROR, {"% The output is too large\n", {}, {}, {}});
    return image;
}

} // namespace

const cmd_argument_t* cmd_request_t::find(uint32_t tid) const
{
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument)
        if (argument->kind.tid == tid)
            return &*argument;
    return nullptr;
}

std::optional<int32_t> cmd_request_t::integer(uint32_t tid) const
{
    const cmd_argument_t* argument = find(tid);
    int32_t number = 0;
    if (!argument || argument->value.size() != sizeof number)
        return std::nullopt;
    std::memcpy(&number, argument->value.data(), sizeof number);
    return number;
}

const char* cmd_request_t::text(uint32_t tid) const
{
    const cmd_argument_t* argument = find(tid);
    return argument ? argument->value.c_str() : "";
}

void cmd_service_c::on(uint32_t command_id, std::string keywords, handler_t handler)
{
    m_commands[command_id] = {std::move(keywords), std::move(handler)};
}

void cmd_service_c::serve_pending()
{
    while (const zeq_message_ptr message = zeq_receive(handle(), {.timeout = cli_duration_t{}})) {
        cmd_reply_t reply;
        const int status = run(message.get(), reply);
        const std::string image = image_of(status, reply);
        zeq_reply(handle(), message.get(), image.data(), image.size());
    }
}

int cmd_service_c::run(zeq_ref_t message, cmd_reply_t& reply) const
{
    const auto refuse = [&](const char* why) {
        reply.output = why;
        return CMD_STATUS_ERROR;
    };
    const std::optional<cmd_request_t> request = parse_request(message);
    if (!request)
        return refuse("% Malformed request\n");
    const auto command = m_commands.find(request->command_id);
    if (command == m_commands.end())
        return refuse("% The service does not know this command\n");
    if (!is_permitted(*request, command->second.keywords))
        return refuse("% Permission denied\n");
    return command->second.handler(*request, reply);
}
