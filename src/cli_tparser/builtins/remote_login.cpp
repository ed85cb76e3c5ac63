#include "cli_tparser/builtins/remote_login.h"

#include "cli_private/common/host_util.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/program_template.h"
#include "platform/system/outbound_policy.h"
#include "platform/uri/remote_copy.h"
#include "platform/values/address_values.h"
#include "platform/values/text.h"

#include <netdb.h>
#include <sys/socket.h>

namespace {

constexpr int telnet_port = 23, ssh_port = 22;
constexpr std::string_view ssh_options_with_value = "BbcDEeFIiJLlmOoPpQRSWw";
constexpr std::string_view ssh_options_refused = "EFIJo";

int connect_if_allowed(_cli_data_t* data, clic_c& session, const uint8_t* address, int family,
                       int port)
{
    if (clic_remote_access_allowed(address, family, port))
        return clic_launch(data, session, data->args.string_or("<command>"));
    std::printf("Access denied\n");
    return CLI_ERROR;
}

template <typename Address, int Family>
int telnet(_cli_data_t* data, clic_c& session)
{
    const tlv_c* host = data->args.find("<host>");
    const Address* address = host ? host->as<Address>() : nullptr;
    if (!address)
        return CLI_ERROR;
    return connect_if_allowed(data, session, address->bytes, Family,
                              data->args.integer_or("<port>", telnet_port));
}

int ssh_to_address(_cli_data_t* data, clic_c& session, const uint8_t* address, int family)
{
    const auto words = clic_typed_words(data->args.string_or("<command>"));
    const auto port = words ? clic_ssh_port(*words) : std::nullopt;
    if (!port)
        return cli_cmd_error(data, "The ssh options -o, -E, -F, -I and -J are not allowed");
    return connect_if_allowed(data, session, address, family, *port);
}

int ssh_to_name(_cli_data_t* data, clic_c& session, std::string_view target, int family)
{
    const size_t start = target.rfind('@') + 1;
    const std::string host(target.substr(start));
    if (!uri_is_plain_name(host) || !uri_is_plain_name(target.substr(0, start ? start - 1 : 0)))
        return cli_cmd_error(data, "Invalid host or user name");

    ipv4_address_t address;
    ipv6_address_t address6;
    if (family == AF_INET && clip_resolve_hostname(host.c_str(), address.bytes))
        return ssh_to_address(data, session, address.bytes, family);
    if (family == AF_INET6 && clip_resolve_hostname6(host.c_str(), address6.bytes))
        return ssh_to_address(data, session, address6.bytes, family);
    std::printf("Failed to resolve hostname %s\n", host.c_str());
    return CLI_ERROR;
}

int clic_ssh(_cli_data_t* data, clic_c& session)
{
    return ssh_to_name(data, session, data->args.string_or("<uah>"), AF_INET);
}

int clic_ssh6(_cli_data_t* data, clic_c& session)
{
    if (const tlv_c* host = data->args.find(tlv_type::ipv6_address, "<host>"))
        return ssh_to_address(data, session, host->as<ipv6_address_t>()->bytes, AF_INET6);
    const std::string_view target = data->args.string_or("<host>");
    return target.find('@') == target.npos ? CLI_ERROR
                                           : ssh_to_name(data, session, target, AF_INET6);
}

constexpr builtin_t table[] = {
    {"clic_telnet", with_session<telnet<ipv4_address_t, AF_INET>>},
    {"clic_telnet6", with_session<telnet<ipv6_address_t, AF_INET6>>},
    {"clic_ssh", with_session<clic_ssh>},
    {"clic_ssh6", with_session<clic_ssh6>},
};

} // namespace

int clic_remote_access_allowed(const uint8_t* address, int family, int port)
{
    const size_t size = family == AF_INET ? sizeof(ipv4_address_t) : sizeof(ipv6_address_t);
    return outbound_policy_permits({address, size}, port);
}

// Reads the words as ssh will, or an option could hide behind another one's value.
std::optional<int> clic_ssh_port(const clic_argv_t& words)
{
    std::optional<int> port;
    for (size_t i = 0; i < words.size() && words[i].starts_with('-') && words[i] != "--"; ++i) {
        const size_t at = words[i].find_first_of(ssh_options_with_value);
        if (at == std::string::npos)
            continue;
        const char option = words[i][at];
        std::string value = words[i].substr(at + 1);
        if (value.empty() && i + 1 < words.size())
            value = words[++i];
        if (ssh_options_refused.find(option) != std::string_view::npos)
            return std::nullopt;
        if (option == 'p' && !port) {
            const servent* service = getservbyname(value.c_str(), "tcp");
            port = service ? ntohs(static_cast<uint16_t>(service->s_port))
                           : static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
        }
    }
    return port.value_or(0) > 0 ? *port : ssh_port;
}

builtin_table_t remote_login_builtins()
{
    return table;
}
