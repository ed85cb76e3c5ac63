/*
 * Adapts the range formatters to argument values: each function reads the value as one record type
 * and hands it to the matching overload of append_range_text. When the value cannot be read as
 * that record, nothing is appended.
 */
#include "platform/values/range_text.h"

#include "platform/values/ranges.h"
#include "platform/values/tlv.h"

std::string integer_range_text(const tlv_c& tlv)
{
    std::string text;
    if (const auto* value = tlv.as<qel_int_mono_range_>())
        append_range_text(text, std::span(value, 1));
    return text;
}

std::string integer_list_text(const tlv_c& tlv)
{
    std::string text;
    if (const auto* value = tlv.as<qel_int_multi_range_>())
        append_range_text(text, pairs_of(*value));
    return text;
}

std::string uinteger_range_text(const tlv_c& tlv)
{
    std::string text;
    // Decimal and hexadecimal ranges share one record type; only this flag tells them apart, so 16
    // to 31 gives "16-31" here and "0x10-0x1f" in hex_range_text.
    if (const auto* value = tlv.as<qel_uint_mono_range_>())
        append_range_text(text, std::span(value, 1), false);
    return text;
}

std::string hex_range_text(const tlv_c& tlv)
{
    std::string text;
    if (const auto* value = tlv.as<qel_uint_mono_range_>())
        append_range_text(text, std::span(value, 1), true);
    return text;
}

std::string hex_list_text(const tlv_c& tlv)
{
    std::string text;
    if (const auto* value = tlv.as<qel_hex_multi_range_>())
        append_range_text(text, pairs_of(*value), true);
    return text;
}

std::string interface_range_text(const tlv_c& tlv)
{
    std::string text;
    if (const auto* value = tlv.as<qel_intf_range_t_>())
        append_range_text(text, *value);
    return text;
}

std::string interface_name_range_text(const tlv_c& tlv)
{
    std::string text;
    if (const auto* value = tlv.as<if_range_t>())
        append_range_text(text, *value);
    return text;
}
