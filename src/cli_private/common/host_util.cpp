/*
 * Answers questions about the host, its route context and its processes, and forwards
 * configuration lines to the CLI server as messages. Some answers are constants here: the route
 * context is fixed, the processor is never standby, and every line passes as a parse condition.
 */
#include "cli_private/common/host_util.h"

#include "platform/log/debug.h"
#include "platform/memory/segment.h"
#include "platform/runtime/msg_que.h"
#include "platform/system/process_ids.h"
#include "platform/values/fq.h"

#include <cstring>
#include <netdb.h>
#include <netinet/in.h>

namespace {

constexpr struct {
    const char* short_name;
    const char* full_name;
} route_contexts[] = {
    {"[u]", "Undefined"},
    {"", "Default"},
    {"[m]", "Management"},
    {"[rp]", "RP-to-RP"},
};
// Index into the table above: entry 1 gives an empty short name and "Default" in full.
constexpr int ROUTE_CONTEXT = 1;

// `offset` is where the address lies within the socket address of `family`, so the two must match.
// The size of `address` sets how many bytes are copied, 4 or 16.
int resolve(const char* name, int family, size_t offset, std::span<uint8_t> address)
{
    addrinfo hints{};
    hints.ai_family = family;
    addrinfo* found = nullptr;
    if (!name || getaddrinfo(name, nullptr, &hints, &found) != 0)
        return 0;
    // Only the first result is used. The bytes are copied as they stand, already in network order,
    // and must be taken before the list is freed.
    std::memcpy(address.data(), reinterpret_cast<char*>(found->ai_addr) + offset, address.size());
    freeaddrinfo(found);
    return 1;
}

} // namespace

int clip_resolve_hostname(const char* name, uint8_t (&address)[4])
{
    return resolve(name, AF_INET, offsetof(sockaddr_in, sin_addr), address);
}

int clip_resolve_hostname6(const char* name, uint8_t (&address)[16])
{
    return resolve(name, AF_INET6, offsetof(sockaddr_in6, sin6_addr), address);
}

const char* cli_get_route_context_str()
{
    return route_contexts[ROUTE_CONTEXT].short_name;
}

const char* cli_get_full_route_context_str()
{
    return route_contexts[ROUTE_CONTEXT].full_name;
}

int cli_is_rp_standby()
{
    return 0;
}

int cli_is_parse_condition(const char*)
{
    return 1;
}

int cli_is_proc_dead(unsigned endpoint)
{
    return dreft_get_pid_from_epid(endpoint) == -1;
}

clis_c* cli_get_server()
{
    return static_cast<clis_c*>(cli_get_fixed_data());
}

void cli_db_add_command(const char* fq_command, const char* comment)
{
    if (!fq_command)
        return cli_debug_history("api: fq_command is null %s", __func__);
    msg_c msg;
    msg.set(field::fq_command, fq_command);
    if (comment)
        msg.set(field::comment, comment);
    // The caller gets no result; a failure shows only in the debug history.
    if (cli_send_command(CLI_SERVER_COMPONENT, "_cli_db_add_command", CLI_REASON_EXECUTE, msg, 0,
                         nullptr) != CLI_OK) {
        // Its arguments may be passwords.
        const char* line = cli_fq_get_command(fq_command);
        // Prints up to the first blank: "username bob password x" is logged as "username".
        cli_debug_history("ser: Failed to add command: %.*s",
                          static_cast<int>(std::strcspn(line, " ")), line);
    }
}
