// How a value is written as command text.

#include "platform/values/tlv.h"

#include "platform/values/range_text.h"
#include "platform/values/text.h"
#include "platform/values/token_text.h"

namespace {

// The string is built from a character pointer, so it ends at the first NUL byte, whatever
// length() says.
std::string plain_text(const tlv_c& tlv)
{
    return tlv.text();
}

// A keyword with an empty value is written as its label.
std::string keyword_text(const tlv_c& tlv)
{
    return *tlv.text() ? tlv.text() : tlv.label();
}

// Number must match how the value is stored, since it decides the sign: the bytes of an int32_t -1
// would print as 4294967295 through uint32_t. A null from as() gives the empty text.
template <typename Number>
std::string decimal_text(const tlv_c& tlv)
{
    const Number* number = tlv.as<Number>();
    return number ? std::to_string(*number) : "";
}

// The fallback for types without a renderer. The bytes appear in stored order, so 0a ff becomes
// "0x0aff", and an empty value gives no text rather than a bare "0x".
std::string byte_text(const tlv_c& tlv)
{
    std::string text = tlv.length() > 0 ? "0x" : "";
    // Without the cast, a byte from 0x80 up is sign-extended where char is signed, and ff would
    // print as "ffffffff".
    for (uint32_t i = 0; i < tlv.length(); ++i)
        text += text_format("%02x", static_cast<uint8_t>(tlv.text()[i]));
    return text;
}

// Types whose values share a layout share a function. A type without a row is written by
// byte_text.
constexpr struct {
    tlv_type type;
    std::string (*render)(const tlv_c&);
} renderers[] = {
    {tlv_type::keyword, keyword_text},
    {tlv_type::text, plain_text},
    {tlv_type::implied_text, plain_text},
    {tlv_type::legacy_text, plain_text},
    {tlv_type::integer, decimal_text<int32_t>},
    {tlv_type::uinteger, decimal_text<uint32_t>},
    {tlv_type::longlong, decimal_text<int64_t>},
    {tlv_type::vsan, decimal_text<int32_t>},
    {tlv_type::bridge_domain, decimal_text<int32_t>},
    {tlv_type::hex, hex_text},
    {tlv_type::time, time_text},
    {tlv_type::floating, float_text},
    {tlv_type::asn, asn_text},
    {tlv_type::binary, octets_text},
    {tlv_type::password, password_text},
    {tlv_type::uri, uri_text},
    {tlv_type::ipv4_address, ipv4_address_text},
    {tlv_type::ipv4_prefix, ipv4_prefix_text},
    {tlv_type::mask_or_length, ipv4_prefix_text},
    {tlv_type::ipv6_address, ipv6_address_text},
    {tlv_type::ipv6_prefix, ipv6_prefix_text},
    {tlv_type::name_or_address, host_text},
    {tlv_type::ethernet, mac_address_text},
    {tlv_type::fcid, fcid_text},
    {tlv_type::wwn, wwn_text},
    {tlv_type::lun, lun_text},
    {tlv_type::sid, system_id_text},
    {tlv_type::nid, system_id_text},
    {tlv_type::lid, system_id_text},
    {tlv_type::net, system_id_text},
    {tlv_type::community, community_text},
    {tlv_type::integer_range, integer_range_text},
    {tlv_type::integer_list, integer_list_text},
    {tlv_type::uinteger_range, uinteger_range_text},
    {tlv_type::hex_range, hex_range_text},
    {tlv_type::hex_list, hex_list_text},
    {tlv_type::interface, interface_text},
    {tlv_type::interface_range, interface_range_text},
    {tlv_type::interface_name_range, interface_name_range_text},
    {tlv_type::vsan_range, integer_range_text},
    {tlv_type::vsan_list, integer_list_text},
    {tlv_type::bridge_domain_list, integer_list_text},
};

} // namespace

// The spelling wins over any renderer, so a value that has one is written in those words and its
// bytes are not looked at.
std::string tlv_c::to_string() const
{
    if (*spelling())
        return spelling();
    for (const auto& renderer : renderers)
        if (renderer.type == type)
            return renderer.render(*this);
    return byte_text(*this);
}
