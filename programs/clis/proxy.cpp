#include "programs/clis/proxy.h"

#include "platform/runtime/msg_que.h"
#include "platform/transport/command_wire.h"
#include "platform/values/fq.h"

namespace {

/// The list among the arguments of the command itself, or of a mode around it.
const tlv_c* find_list(const msg_c& msg, bool of_mode)
{
    for (const tlv_c* arg : msg)
        if (arg->label_view().starts_with("/exec/configure:") == of_mode && is_list(*arg))
            return arg;
    return nullptr;
}

int reason_of(const request_t& request)
{
    return request.msg.integer_or(field::reason, CLI_REASON_EXECUTE);
}

} // namespace

void proxy_c::configure(request_t request)
{
    const msg_c& msg = request.msg;
    const char* fq = msg.string_or(field::fq_command);
    const command_token_data_c* definition =
        m_server.parser.definition_of(msg.string_or(field::mode), cli_fq_get_command(fq));
    if (parsed_command_t command; !definition && m_server.parser.parse(fq, command))
        definition = command.definition;
    if (!definition)
        return request.finish(CLI_ERROR_INVALID_COMMAND);

    // In the mode of a list the command goes to each member. In an interface or VLAN range the
    // shell leaves telling the notifiees to us, even for one member.
    const bool executes = reason_of(request) == CLI_REASON_EXECUTE;
    const tlv_c* list = executes ? find_list(msg, true) : nullptr;
    if (list && (!is_single(*list) || (is_inside_range(msg) && !definition->notifiees.empty())))
        return start_job(m_server, std::move(request), configure_members);

    std::vector<zeq_sap_t> saps;
    for (const receiver_t& receiver : m_server.parser.receivers_of(*definition, msg))
        saps.insert(saps.begin(), receiver.sap);
    const tlv_c* own_list = definition->chmode_mode.empty() ? nullptr : find_list(msg, false);
    advance(
        std::make_unique<forward_t>(forward_t{std::move(request), definition->command_name.c_str(),
                                              std::move(saps), executes, own_list != nullptr}));
}

void proxy_c::relay(request_t request)
{
    std::string handler = request.msg.string_or(field::original_command);
    const std::vector saps{request.msg.integer_or(field::target_sap)};
    if (saps[0] <= 0 || saps[0] == ZEQ_SAP_CLI_SERVER)
        return request.finish(CLI_ERROR_MSG_QUE);
    advance(std::make_unique<forward_t>(forward_t{std::move(request), std::move(handler), saps}));
}

void proxy_c::advance(std::unique_ptr<forward_t> forward)
{
    // A step that finds no memory, such as recording what a component has carried out, fails the
    // command alone: the sender is told, and the server goes on.
    try {
        step(forward);
    } catch (const std::bad_alloc&) {
        if (forward)
            refuse_for_want_of_memory(forward->request);
    }
}

void proxy_c::step(std::unique_ptr<forward_t>& forward)
{
    request_t& request = forward->request;
    const int reason = reason_of(request);
    while (!forward->waiting.empty()) {
        const zeq_sap_t sap = forward->waiting.back();
        forward->waiting.pop_back();
        forward->reply.reset();
        if (sap == ZEQ_SAP_CLI_SERVER) {
            request.msg.set(field::command, forward->handler);
            forward->result = cli_run_handler(request.message.get(), request.msg, forward->reply);
            continue;
        }
        uint32_t token = 0;
        forward->result = cli_wire_send(cli_component_g.handle, sap, forward->handler.c_str(),
                                        reason, request.msg, &token, {.never_block = true});
        if (forward->result == CLI_OK) {
            m_forwards[token] = std::move(forward);
            return;
        }
    }
    if (forward->records && forward->result >= 0 && forward->result != CLI_OK_DONT_RECORD)
        record(*forward);
    request.finish(forward->result, forward->reply);
}

void proxy_c::on_response(zeq_ref_t response)
{
    const auto found = m_forwards.find(zeq_rr_token_get(response));
    if (found == m_forwards.end())
        return;
    if (zeq_has_more(response))
        return found->second->request.print(zeq_payload(response));

    std::unique_ptr<forward_t> forward = std::move(m_forwards.extract(found).mapped());
    try {
        forward->result = cli_wire_read_reply(response, forward->reply);
    } catch (const std::bad_alloc&) {
        forward->waiting.clear();
        forward->records = false;
        forward->result = CLI_ERROR_NO_MEMORY;
    }
    advance(std::move(forward));
}

void proxy_c::record(const forward_t& forward)
{
    // A component may answer with another wording of the line, to be kept in its place.
    const msg_c& msg = forward.request.msg;
    std::string fq = msg.string_or(field::fq_command);
    if (const char* line = forward.reply.string_or(field::command_line, nullptr))
        fq.replace(fq.rfind(CLI_FQ_SEPARATOR) + 1, std::string::npos, line);

    const char* comment = msg.string_or(field::comment, nullptr);
    const auto members =
        forward.enters_list ? m_server.parser.members_of(fq) : std::vector<std::string>();
    if (members.empty())
        m_server.db.record(fq, comment);
    for (const std::string& member : members)
        m_server.db.record(member, comment);
}
