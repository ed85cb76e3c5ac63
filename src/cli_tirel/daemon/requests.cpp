#include "cli_tirel/daemon/requests.h"

#include "cli_tirel/aliases/aliases.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/variables/variables.h"
#include "platform/aaa/static_role.h"
#include "platform/system/forced_mode.h"
#include "platform/system/syserr.h"
#include "platform/transport/cmi.h"
#include "platform/values/text.h"

#include <cerrno>
#include <cstdlib>

qel_cfg_info_t* g_qel_cfg_info;

namespace {

// A reply from malloc, or null.
void* fetch_copy(int handle, uint32_t opcode, size_t least_size)
{
    std::string reply;
    if (cmi_req_resp(handle, ZEQ_SAP_SHELL_DAEMON, {opcode, cmi_operation::get}, &reply) != 0 ||
        reply.size() < least_size)
        return nullptr;
    void* copy = std::malloc(reply.size());
    if (copy)
        reply.copy(static_cast<char*>(copy), reply.size());
    return copy;
}

enum class reply_t { last, more, malformed };

// Sends a fetch request, and gives each reply to `take`.
template <typename Take>
int fetch(int handle, qeld_item_t item, cmi_operation operation, const char* caller, Take take)
{
    const qeld_request_header_t header{item, 0};
    zeq_ref_t sent = nullptr;
    if (cmi_send_request(handle, ZEQ_SAP_SHELL_DAEMON, {QELD_FETCH, operation, zeq_bytes(header)},
                         &sent) != 0) {
        std::printf("%s:Cannot communicate with qeld\n", caller);
        return -1;
    }
    const uint32_t token = zeq_rr_token_get(zeq_message_ptr(sent).get());

    reply_t outcome = reply_t::more;
    while (outcome == reply_t::more) {
        const auto reply = zeq_receive(handle, {.timeout = CMI_DEFAULT_TIMEOUT, .token = token});
        std::string_view record;
        const bool sound = reply && cmi_parse_response(reply.get(), &record) == 0;
        outcome = sound ? take(record) : reply_t::malformed;
    }
    if (outcome == reply_t::last)
        return 0;
    zeq_forget(handle, token);
    std::puts("Error on recv");
    return -1;
}

template <typename Entry>
int fetch_list(int handle, qeld_item_t item, const char* caller, void (*add)(int, const Entry*))
{
    static_assert(alignof(Entry) == 1);
    if (g_cli_forced_mode)
        return 0;
    return fetch(handle, item, cmi_operation::get_all, caller, [&](std::string_view record) {
        const auto header = qeld_take<qeld_list_header_t>(record);
        if (!header || header->count > record.size() / sizeof(Entry))
            return reply_t::malformed;
        add(static_cast<int>(header->count), reinterpret_cast<const Entry*>(record.data()));
        return header->more ? reply_t::more : reply_t::last;
    });
}

int store(int handle, qeld_item_t item, std::string_view body)
{
    const qeld_request_header_t header{item, static_cast<uint32_t>(body.size())};
    const std::string record = std::string(zeq_bytes(header)).append(body);
    return cmi_req_resp(handle, ZEQ_SAP_SHELL_DAEMON,
                        {QELD_STORE, cmi_operation::set, record, g_cli_session_id}, nullptr);
}

template <typename Change>
int store_entry(int handle, qeld_item_t item, const char* name, const char* text)
{
    Change change{};
    change.count = 1;
    change.remove = !text;
    if (std::strlen(name) >= sizeof change.name ||
        (text && std::strlen(text) >= sizeof change.text))
        return syserr_status(EMSGSIZE);
    set_text_field(change.name, name);
    set_text_field(change.text, text ? text : "");
    return store(handle, item, zeq_bytes(change));
}

} // namespace

int tirel_cli_configuration_get(int handle, qel_cfg_info_t** record)
{
    if (g_cli_forced_mode)
        return 0;
    void* fresh = fetch_copy(handle, QELD_GET_CONFIGURATION, sizeof(qel_cfg_info_t));
    if (!fresh)
        return -1;
    std::free(*record);
    *record = static_cast<qel_cfg_info_t*>(fresh);
    return 0;
}

int tirel_integer_subtype_table_get(int handle, void** table)
{
    *table = fetch_copy(handle, QELD_GET_INTEGER_SUBTYPES, sizeof(qeld_list_header_t));
    return *table ? 0 : -1;
}

int tirel_priv_configuration_get(int handle)
{
    if (g_cli_forced_mode == 1 || !g_cli_role_security_mode)
        return 0;
    return fetch(handle, qeld_item_t::fetch_privilege, cmi_operation::get, __func__,
                 [](std::string_view record) {
                     const auto enabled = qeld_take<int32_t>(record);
                     if (!enabled)
                         return reply_t::malformed;
                     g_cli_feature_privilege = *enabled;
                     return reply_t::last;
                 });
}

int tirel_alias_configuration_get(int handle)
{
    return fetch_list(handle, qeld_item_t::fetch_aliases, __func__, tirel_add_alias_entries);
}

int tirel_variable_configuration_get(int handle)
{
    return fetch_list(handle, qeld_item_t::fetch_variables, __func__, tirel_var_add_entries);
}

int qeld_store_alias(int handle, const char* name, const char* expansion)
{
    return store_entry<qeld_alias_change_t>(handle, qeld_item_t::store_alias, name, expansion);
}

int qeld_store_variable(int handle, const char* name, const char* value)
{
    return store_entry<qeld_variable_change_t>(handle, qeld_item_t::store_variable, name, value);
}

int qeld_store_privilege(int handle, bool enabled)
{
    return store(handle, qeld_item_t::store_privilege,
                 zeq_bytes(qeld_privilege_change_t{!enabled}));
}

int qeld_store_hostname(int handle, const char* hostname)
{
    qeld_setting_change_t change{qeld_setting_t::hostname, 0, {}};
    if (std::strlen(hostname) >= sizeof change.text)
        return syserr_status(EMSGSIZE);
    set_text_field(change.text, hostname);
    return store(handle, qeld_item_t::store_setting, zeq_bytes(change));
}

int qeld_store_setting(int handle, qeld_setting_t setting, int value)
{
    return store(handle, qeld_item_t::store_setting,
                 zeq_bytes(qeld_setting_change_t{setting, value, {}}));
}

int qeld_raise_event(int handle, uint32_t opcode, const void* payload, size_t size)
{
    std::string body(zeq_bytes(opcode));
    body.append(std::string_view(static_cast<const char*>(payload), size));
    return store(handle, qeld_item_t::raise_event, body);
}
