// From the TLV of a parsed word to the argument record of a handler.
#include "cli_tirel/params/cli_tirel_params.h"
#include "platform/interfaces/if_index.h"
#include "platform/runtime/param_values.h"
#include "platform/values/address_values.h"
#include "platform/values/range_records.h"
#include "platform/values/text.h"
#include "platform/values/tlv.h"

#include <cstddef>
#include <cstdlib>

namespace {

// Token flags with which a definition asks for another form.
constexpr uint32_t text_is_host = 0x1;
constexpr uint32_t address_as_record = 0x80000000;

// The token whose single interface is handed over as a range.
constexpr uint32_t interface_as_range_tid = 0x0D030001;

constexpr size_t host_text_size = 254;

// Values are followed by a zero byte, so that no text lacks its terminator.
void set_value(param_arg_& arg, const void* bytes, size_t length)
{
    std::free(arg.value);
    arg.value = std::calloc(length + 1, 1);
    if (arg.value)
        std::memcpy(arg.value, bytes, length);
    // The type does not always tell the size: a value of no code of its own, an AS number's
    // entries, a list of interfaces without a type mask.
    if (arg.value)
        param_arg_note_value_size(&arg, length);
    else
        param_arg_forget_value_size(&arg);
}

// Also an address without a prefix gets the whole record, with a length of 0, since its code is
// that of a prefix; it is sent and copied as the 20 bytes before the length.
template <size_t Size>
void set_address(param_arg_& arg, uint32_t family, const uint8_t (&bytes)[Size],
                 uint32_t prefix_length)
{
    qel_address_t record{family, {}, prefix_length};
    std::memcpy(record.address, bytes, Size);
    set_value(arg, &record, sizeof record);
}

uint64_t range_mask(uint32_t first_ifindex, uint64_t mask)
{
    const bool remote = if_index_get_type(first_ifindex) == if_type::remote_ethernet;
    return remote ? if_mask::remote_ethernet : mask;
}

void reshape_text(param_arg_& arg, const tlv_c& tlv)
{
    if (tlv.flags & text_is_host) {
        arg.type = QEL_ARG_HOST;
        arg.subtype = is_digit(tlv.text()[0]) ? QEL_ARG_IPV4 : QEL_ARG_HOST_NAME;
    }
}

void reshape_ipv4_address(param_arg_& arg, const tlv_c& tlv)
{
    const auto* address = tlv.as<ipv4_address_t>();
    if (address && (tlv.flags & address_as_record)) {
        arg.type = arg.subtype = QEL_ARG_IPV4;
        set_address(arg, QEL_FAMILY_IPV4, address->bytes, 0);
        if (arg.value)
            param_arg_note_value_size(&arg, offsetof(qel_address_t, prefix_length));
    }
}

void reshape_ipv4_prefix(param_arg_& arg, const tlv_c& tlv)
{
    if (const auto* prefix = tlv.as<ipv4_prefix_t>())
        set_address(arg, QEL_FAMILY_IPV4, prefix->address.bytes, prefix->length);
}

void reshape_ipv6_address(param_arg_& arg, const tlv_c& tlv)
{
    if (const auto* address = tlv.as<ipv6_address_t>())
        set_address(arg, QEL_FAMILY_IPV6, address->bytes, 0);
}

void reshape_ipv6_prefix(param_arg_& arg, const tlv_c& tlv)
{
    if (const auto* prefix = tlv.as<ipv6_prefix_t>())
        set_address(arg, QEL_FAMILY_IPV6, prefix->address.bytes, prefix->length);
}

void reshape_interface(param_arg_& arg, const tlv_c& tlv)
{
    const auto* interface = tlv.as<qel_intf_t_>();
    if (!interface)
        return;
    if (arg.tid != interface_as_range_tid) {
        std::memcpy(arg.value, &interface->ifindex, sizeof interface->ifindex);
        arg.if_mask = interface->type_mask;
        return;
    }
    qel_intf_range_t_ range{};
    std::memcpy(&range.flags, interface, sizeof range.flags);
    range.count = 1;
    range.type_mask = arg.if_mask = range_mask(interface->ifindex, interface->type_mask);
    range.pairs[0] = {interface->ifindex, interface->ifindex};
    arg.type = arg.subtype = QEL_ARG_INTERFACE_RANGE;
    set_value(arg, &range, sizeof range);
}

void reshape_interface_range(param_arg_& arg, const tlv_c& tlv)
{
    if (const auto* range = tlv.as<qel_intf_range_t_>())
        arg.if_mask = range_mask(range->pairs[0].low, range->type_mask);
}

void reshape_community(param_arg_& arg, const tlv_c& tlv)
{
    if (const auto* community = tlv.as<community_value_t>()) {
        const uint32_t words[] = {community->as_number, community->value, community->as_kind,
                                  community->value_kind};
        set_value(arg, words, sizeof words);
    }
}

void reshape_host(param_arg_& arg, const tlv_c& tlv)
{
    const auto* host = tlv.as<host_value_t>();
    if (!host)
        return;
    std::string text;
    if (host->kind == host_value_t::kind_ipv4) {
        ipv4_address_t address;
        std::memcpy(address.bytes, host->data, sizeof address.bytes);
        append_ipv4_text(text, address);
    } else {
        text = get_text_field(host->data);
    }
    char field[host_text_size];
    set_text_field(field, text);
    set_value(arg, field, sizeof field);
    arg.subtype = host->kind;
}

struct conversion_t {
    tlv_type from;
    uint32_t type;
    void (*reshape)(param_arg_&, const tlv_c&) = nullptr; // null: the value as it is
};

constexpr conversion_t conversions[] = {
    {tlv_type::text, QEL_ARG_STRING, reshape_text},
    {tlv_type::integer, QEL_ARG_INTEGER},
    {tlv_type::ipv4_address, QEL_ARG_IPV4_ADDRESS, reshape_ipv4_address},
    {tlv_type::ipv4_prefix, QEL_ARG_IPV4, reshape_ipv4_prefix},
    {tlv_type::interface, QEL_ARG_INTERFACE, reshape_interface},
    {tlv_type::uinteger, QEL_ARG_UNSIGNED},
    {tlv_type::community, QEL_ARG_COMMUNITY, reshape_community},
    {tlv_type::longlong, QEL_ARG_INTEGER64},
    {tlv_type::interface_name_range, QEL_ARG_INTERFACE_RANGE},
    {tlv_type::ipv6_address, QEL_ARG_IPV6, reshape_ipv6_address},
    {tlv_type::ipv6_prefix, QEL_ARG_IPV6, reshape_ipv6_prefix},
    {tlv_type::hex, QEL_ARG_HEX},
    {tlv_type::legacy_text, QEL_ARG_STRING},
    {tlv_type::vsan, QEL_ARG_VSAN},
    {tlv_type::vsan_range, QEL_ARG_VSAN_RANGE},
    {tlv_type::vsan_list, QEL_ARG_VSAN_LIST},
    {tlv_type::fcid, QEL_ARG_FCID},
    {tlv_type::wwn, QEL_ARG_WWN},
    {tlv_type::lun, QEL_ARG_LUN},
    {tlv_type::uri, QEL_ARG_URI},
    {tlv_type::interface_range, QEL_ARG_INTERFACE_RANGE, reshape_interface_range},
    {tlv_type::hex_range, QEL_ARG_HEX_RANGE},
    {tlv_type::hex_list, QEL_ARG_HEX_LIST},
    {tlv_type::integer_range, QEL_ARG_INTEGER_RANGE},
    {tlv_type::integer_list, QEL_ARG_INTEGER_LIST},
    {tlv_type::uinteger_range, QEL_ARG_UNSIGNED_RANGE},
    {tlv_type::userdef, QEL_ARG_USER_DEFINED},
    {tlv_type::asn, QEL_ARG_COMMAND_NUMBER},
    {tlv_type::floating, QEL_ARG_FLOAT},
    {tlv_type::name_or_address, QEL_ARG_STRING, reshape_host},
    {tlv_type::bridge_domain, QEL_ARG_BRIDGE_DOMAIN},
    {tlv_type::bridge_domain_list, QEL_ARG_BRIDGE_DOMAIN_LIST},
};

} // namespace

void tlv_to_param_arg(param_arg_* arg, tlv_c* tlv)
{
    *arg = {};
    arg->tid = tlv->token_id;
    if (tlv->type == tlv_type::keyword) {
        param_arg_forget_value_size(arg);
        return;
    }
    set_value(*arg, tlv->value(), tlv->length());
    const auto* conversion = std::ranges::find(conversions, tlv->type, &conversion_t::from);
    if (!arg->value || conversion == std::end(conversions))
        return;
    arg->type = arg->subtype = conversion->type;
    if (conversion->reshape)
        conversion->reshape(*arg, *tlv);
}
