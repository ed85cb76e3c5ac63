// How a value is written as command text.

#include "platform/values/tlv.h"

#include "platform/values/range_text.h"
#include "platform/values/text.h"

namespace {

std::string plain_text(const tlv_c& tlv)
{
    return tlv.text();
}

std::string keyword_text(const tlv_c& tlv)
{
    return *tlv.text() ? tlv.text() : tlv.label();
}

template <typename Number>
std::string decimal_text(const tlv_c& tlv)
{
    const Number* number = tlv.as<Number>();
    return number ? std::to_string(*number) : "";
}

std::string byte_text(const tlv_c& tlv)
{
    std::string text = tlv.length() > 0 ? "0x" : "";
    for (uint32_t i = 0; i < tlv.length(); ++i)
        text += text_format("%02x", static_cast<uint8_t>(tlv.text()[i]));
    return text;
}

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

std::string tlv_c::to_string() const
{
    if (*spelling())
        return spelling();
    for (const auto& renderer : renderers)
        if (renderer.type == type)
            return renderer.render(*this);
    return byte_text(*this);
}
