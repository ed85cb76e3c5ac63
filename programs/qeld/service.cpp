/*
 * Takes each message sent to the daemon and sees that it is answered. serve() handles three
 * opcodes directly and treats the rest as configuration requests, which are parsed first and then
 * dispatched by an opcode of their own. Reads are answered from the shared state, while stores go
 * through a change_request_c that acts with the sender's uid. Fast writes are the one kind whose
 * answer may come later, after serve() has returned.
 */
#include "programs/qeld/service.h"

#include "platform/interfaces/table_entry.h"
#include "platform/runtime/system_manager.h"
#include "platform/system/syserr.h"
#include "platform/transport/cmi.h"
#include "platform/values/text.h"
#include "programs/qeld/access.h"
#include "programs/qeld/changes.h"
#include "qel/params.h"

#include <cerrno>
#include <memory>

namespace {

constexpr uint32_t entries_per_reply = 32;

constexpr qeld_integer_subtype_t integer_subtypes[] = {
    {QEL_ARG_INTEGER, "integer"},
    {QEL_ARG_INTEGER_RANGE, "integer-range"},
    {QEL_ARG_INTEGER_LIST, "integer-mrange"},
    {QEL_ARG_UNSIGNED, "uinteger"},
    {QEL_ARG_UNSIGNED_RANGE, "uinteger-range"},
    {QEL_ARG_HEX, "hex"},
    {QEL_ARG_HEX_RANGE, "hex-range"},
    {QEL_ARG_HEX_LIST, "hex-mrange"},
};

// Puts the header in front of the packed entries; `more` tells the receiver that further replies
// to the same request follow.
std::string list_record(size_t count, bool more, std::string_view entries)
{
    return std::string(zeq_bytes(qeld_list_header_t{static_cast<uint32_t>(count), more}))
        .append(entries);
}

} // namespace

void shell_service_c::serve(zeq_message_ptr request)
{
    // A response gets no answer, as nobody is waiting for one.
    if (zeq_is_response(request.get()))
        return;
    switch (zeq_opc_get(request.get())) {
    case QELD_GET_INTERFACE_TABLE:
        return send_interface_table(request.get());
    case QELD_CHECK_EVENT_POLICY:
        return send_policy_verdict(request.get());
    case SYSMGR_FAST_WRITE_OPCODE:
        // Ownership moves to the writer, which may keep the request until its shell ends. The
        // other branches only borrow it, and it is released when serve() returns.
        return m_fast_writer.start(std::move(request));
    default:
        return serve_configuration_request(request.get());
    }
}

void shell_service_c::serve_configuration_request(zeq_ref_t message)
{
    const auto request = cmi_parse_request(message);
    if (!request)
        return send_status(message, EINVAL);
    switch (request->opcode) {
    case QELD_GET_CONFIGURATION:
        cmi_send_response(m_handle, message, 0, zeq_bytes(m_state.settings()));
        break;
    case QELD_GET_INTEGER_SUBTYPES:
        cmi_send_response(
            m_handle, message, 0,
            list_record(std::size(integer_subtypes), false, zeq_bytes(integer_subtypes)));
        break;
    case QELD_FETCH:
        send_stored(message, request->record);
        break;
    case QELD_STORE:
        // The request object lives for this one call, and its result, 0 or an errno value, becomes
        // the status sent back.
        send_status(
            message,
            change_request_c(m_handle, m_state, zeq_sender_uid(message)).apply(request->record));
        break;
    default:
        send_status(message, EOPNOTSUPP);
    }
}

void shell_service_c::send_interface_table(zeq_ref_t request) const
{
    // Too large for the stack, which may be small.
    const auto reply = std::make_unique<interface_table_reply_t>();
    im_get_interface_table(reply.get());
    zeq_reply(m_handle, request, reply.get(), sizeof *reply);
}

void shell_service_c::send_policy_verdict(zeq_ref_t request) const
{
    // The reply starts zeroed, so a request with an unfitting payload reports an error status and
    // `blocked` unset.
    qeld_policy_reply_t reply{};
    if (const auto* asked = zeq_payload_as<qeld_policy_request_t>(request))
        reply.blocked = is_blocked_by_event_policy(get_text_field(asked->command));
    else
        reply.status = syserr_status(EINVAL);
    zeq_reply(m_handle, request, &reply, sizeof reply);
}

// Sends a table as a series of replies with at most entries_per_reply entries each. Entries have a
// fixed size, so the batch's length in bytes also gives their count.
template <typename Entry>
void shell_service_c::send_list(zeq_ref_t request, daemon_state_c::table_t table)
{
    std::string batch;
    const auto flush = [&](bool more) {
        cmi_send_response(m_handle, request, 0,
                          list_record(batch.size() / sizeof(Entry), more, batch), more);
        batch.clear();
    };
    for (const auto& [key, stored] : m_state.entries(table)) {
        // A full batch is sent only when another entry is waiting, so the last reply is the one
        // without `more`. 70 entries go out as 32, 32 and 6, and exactly 32 as a single reply.
        if (batch.size() == entries_per_reply * sizeof(Entry))
            flush(true);
        Entry entry;
        set_text_field(entry.name, stored.name);
        set_text_field(entry.text, stored.text);
        batch += zeq_bytes(entry);
    }
    // This also runs for an empty table, so the session gets a list of 0 entries and is not left
    // waiting.
    flush(false);
}

void shell_service_c::send_stored(zeq_ref_t request, std::string_view record)
{
    switch (qeld_take<qeld_request_header_t>(record).value_or(qeld_request_header_t{}).item) {
    case qeld_item_t::fetch_aliases:
        return send_list<qeld_alias_entry_t>(request, daemon_state_c::table_t::aliases);
    case qeld_item_t::fetch_variables:
        return send_list<qeld_variable_entry_t>(request, daemon_state_c::table_t::variables);
    case qeld_item_t::fetch_privilege:
        cmi_send_response(m_handle, request, 0, zeq_bytes(int32_t{m_state.privilege()}));
        return;
    default:
        return send_status(request, EINVAL);
    }
}

void shell_service_c::send_status(zeq_ref_t request, int error) const
{
    // Internally errors are errno values; they are translated to system status codes only here,
    // with 0 kept as success.
    cmi_send_response(m_handle, request, error != 0 ? syserr_status(error) : 0);
}
