#include "platform/values/address_values.h"

#include <charconv>

namespace {

constexpr size_t ipv6_groups = 8;

void append_number(std::string& out, unsigned number, int base)
{
    char digits[8];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, number, base).ptr);
}

unsigned group_of(const ipv6_address_t& address, size_t index)
{
    return unsigned{address.bytes[2 * index]} << 8 | address.bytes[2 * index + 1];
}

struct zero_run_t {
    size_t start = ipv6_groups;
    size_t length = 0;
};

/// The first of the longest runs of two or more zero groups.
zero_run_t longest_zero_run(const ipv6_address_t& address)
{
    zero_run_t best;
    size_t length = 0;
    for (size_t i = 0; i < ipv6_groups; ++i) {
        length = group_of(address, i) == 0 ? length + 1 : 0;
        if (length >= 2 && length > best.length)
            best = {i + 1 - length, length};
    }
    return best;
}

} // namespace

void append_ipv4_text(std::string& out, const ipv4_address_t& address)
{
    for (size_t i = 0; i < sizeof address.bytes; ++i) {
        if (i > 0)
            out += '.';
        append_number(out, address.bytes[i], 10);
    }
}

void append_ipv6_text(std::string& out, const ipv6_address_t& address)
{
    const zero_run_t run = longest_zero_run(address);
    if (run.length == ipv6_groups) {
        out += "0::";
        return;
    }
    for (size_t i = 0; i < ipv6_groups; ++i) {
        if (i == run.start) {
            out += "::";
            i += run.length - 1;
            continue;
        }
        if (i > 0 && i != run.start + run.length)
            out += ':';
        append_number(out, group_of(address, i), 16);
    }
}
