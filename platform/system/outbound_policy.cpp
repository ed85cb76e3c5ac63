#include "platform/system/outbound_policy.h"

#include "platform/system/settings.h"
#include "platform/values/text.h"

#include <arpa/inet.h>

namespace {

constexpr size_t ipv4_size = 4, ipv6_size = 16;
constexpr uint8_t ipv4_mapped_prefix[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

/// Nothing for a malformed prefix.
std::optional<bool> covers(std::string_view prefix, std::span<const uint8_t> address)
{
    if (prefix == "any")
        return true;
    const size_t slash = prefix.find('/');
    const std::string text(prefix.substr(0, slash));
    const size_t size = text.find(':') == text.npos ? ipv4_size : ipv6_size;
    const auto bits =
        slash == prefix.npos ? size * 8 : text_to_number<size_t>(prefix.substr(slash + 1));
    uint8_t network[ipv6_size];
    if (!bits || *bits > size * 8 ||
        inet_pton(size == ipv4_size ? AF_INET : AF_INET6, text.c_str(), network) != 1)
        return std::nullopt;
    if (size != address.size())
        return false;
    for (size_t bit = 0; bit < *bits; ++bit)
        if ((network[bit / 8] ^ address[bit / 8]) & (0x80 >> bit % 8))
            return false;
    return true;
}

} // namespace

bool outbound_policy_permits(std::span<const uint8_t> address, int port)
{
    // Such an address reaches the IPv4 host.
    if (address.size() == ipv6_size &&
        std::ranges::equal(address.first(sizeof ipv4_mapped_prefix), ipv4_mapped_prefix))
        address = address.last(ipv4_size);

    const auto rules = text_split(cli_setting("outbound_policy"), ",");
    for (const std::string_view rule : rules) {
        const auto words = text_split(rule, " \t");
        if (words.size() < 2 || words.size() > 3 || (words[0] != "permit" && words[0] != "deny"))
            return false;
        const auto covered = covers(words[1], address);
        const auto rule_port = words.size() == 3 ? text_to_number<int>(words[2]) : port;
        if (!covered || !rule_port)
            return false;
        if (*covered && *rule_port == port)
            return words[0] == "permit";
    }
    return rules.empty();
}
