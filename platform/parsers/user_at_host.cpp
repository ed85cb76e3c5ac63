#include "platform/parsers/user_at_host.h"

#include "platform/parsers/addresses.h"
#include "platform/values/help_label.h"

void user_at_host_c::get_help(const char* prefix, help_label_ptrs_c& labels)
{
    const char* const at = std::strchr(prefix, '@');
    const char* const host = at ? at + 1 : prefix;
    if (ipv4_address_t address; !str_parse_ip(host, address).invalid())
        labels.add("Address of the host", "A.B.C.D", false, true);
    if (!str_parse_hostname(host).invalid())
        labels.add("Name of the host", "WORD", false, true);
    if (!at)
        labels.add("Name of a user, followed by the host", "WORD@", false, true);
}
