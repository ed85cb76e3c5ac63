// The token types of numbers, ranges and times.
#include "cli_private/definitions/directives/token_processor.h"

namespace {

constexpr int32_t max_vlan = 4094;
constexpr int32_t max_vsan = 4094;
constexpr int32_t default_max_vsan = 4093;
constexpr int32_t max_fcid = 0xffffff;
constexpr int default_bits = 4096;
constexpr int default_octets = 128;

template <typename Number>
void read_bounds(bounded_token_data_c<Number>& data, const tlv_ptrs_c& args)
{
    if (args.find("<lower>"))
        data.set_range(number_or<Number>(args, "<lower>", 0),
                       number_or<Number>(args, "<upper>", 0));
    data.dynamic = args.has_keyword("dynamic");
}

constexpr option_bits_t integer_flags[] = {
    {"allow-reserved", token_flag::allow_reserved},
    {"dont-sort", token_flag::dont_sort},
};

// Of integers and VLANs, alone and in ranges. Each directive's syntax has only some of the options.
template <int Subtype>
bool read_integer(integer_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.subtype = Subtype;
    if (Subtype == token_subtype::vlan)
        data.set_range(1, max_vlan);
    read_bounds(data, args);
    data.reverse_range_help = args.has_keyword("reverse-range-help");
    data.flags |= bits_given(args, integer_flags);
    data.dynamic_function = args.string_or("<function>");
    return true;
}

bool read_vsan(integer_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.subtype = token_subtype::vsan;
    data.set_range(1, default_max_vsan);
    if (args.find("<lower>"))
        data.set_range(std::max(args.integer_or("<lower>"), 1),
                       std::min(args.integer_or("<upper>"), max_vsan));
    return true;
}

bool read_fcid(integer_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.set_range(0, max_fcid);
    data.dynamic = args.has_keyword("dynamic");
    return true;
}

bool read_unsigned(uinteger_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    read_bounds(data, args);
    data.pconfig_help = args.has_keyword("pconfig-help");
    data.optional_prefix = args.has_keyword("optional-prefix");
    return true;
}

bool read_longlong(longlong_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    read_bounds(data, args);
    return true;
}

bool read_float(float_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.minimum = args.integer_or("<min>", 0);
    args.get_integer("<max>", &data.maximum);
    args.get_integer("<nb-decimals>", &data.decimals);
    return true;
}

bool read_bit_count(size_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.size = args.integer_or("<nb-bits>", default_bits);
    return true;
}

bool read_octet_count(size_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.size = args.integer_or("<nb-octets>", default_octets);
    return true;
}

bool read_date(date_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.year = args.has_keyword("year");
    data.month = args.has_keyword("month");
    data.day = args.has_keyword("day");
    data.hour = args.has_keyword("hour");
    data.minute = args.has_keyword("minute");
    data.second = args.has_keyword("second");
    return true;
}

bool read_long_date(ldate_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c& command)
{
    data.millisecond = args.has_keyword("millisec");
    data.microsecond = args.has_keyword("microsec");
    return read_date(data, args, command);
}

bool read_duration(duration_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.microseconds = args.has_keyword("microsec");
    data.xsd_duration = args.has_keyword("xsd-duration");
    return true;
}

using type = token_type_t;

template <int Subtype>
constexpr directive_processor_t& integers_processor =
    token_processor<type::integer, &read_integer<Subtype>>;
template <int Subtype>
constexpr directive_processor_t& integers_mrange_processor =
    token_processor<type::integer_mrange, &read_integer<Subtype>>;

} // namespace

directive_processor_t& integer_processor = integers_processor<token_subtype::none>;
directive_processor_t& vlan_processor = integers_processor<token_subtype::vlan>;
directive_processor_t& integer_mrange_processor = integers_mrange_processor<token_subtype::none>;
directive_processor_t& vlan_mrange_processor = integers_mrange_processor<token_subtype::vlan>;
directive_processor_t& integer_range_processor =
    token_processor<type::integer_range, &read_integer<token_subtype::none>>;
directive_processor_t& uinteger_processor = token_processor<type::uinteger, read_unsigned>;
directive_processor_t& uinteger_range_processor =
    token_processor<type::uinteger_range, read_unsigned>;
directive_processor_t& hex_processor = token_processor<type::hex, read_unsigned>;
directive_processor_t& hex_range_processor = token_processor<type::hex_range, read_unsigned>;
directive_processor_t& hex_mrange_processor = token_processor<type::hex_mrange, read_unsigned>;
directive_processor_t& longlong_processor = token_processor<type::longlong, read_longlong>;
directive_processor_t& vsan_processor = token_processor<type::vsan, read_vsan>;
directive_processor_t& vsan_range_processor = token_processor<type::vsan_range, read_vsan>;
directive_processor_t& vsan_mrange_processor = token_processor<type::vsan_mrange, read_vsan>;
directive_processor_t& fcid_processor = token_processor<type::fcid, read_fcid>;
directive_processor_t& bd_processor = simple_token_processor<type::bd>;
directive_processor_t& bd_mrange_processor = simple_token_processor<type::bd_mrange>;
directive_processor_t& float_processor = token_processor<type::floating, read_float>;
directive_processor_t& asn_processor = simple_token_processor<type::asn, asn_token_data_c>;
directive_processor_t& asn_range_processor = simple_token_processor<type::asn, asn_token_data_c>;
directive_processor_t& bitmap_processor = token_processor<type::bitmap, read_bit_count>;
directive_processor_t& binary_processor = token_processor<type::binary, read_octet_count>;
directive_processor_t& integer_list_processor =
    token_processor<type::integer_list, read_octet_count>;
directive_processor_t& date_processor = token_processor<type::date, read_date>;
directive_processor_t& ldate_processor = token_processor<type::ldate, read_long_date>;
directive_processor_t& time_processor = simple_token_processor<type::time, date_token_data_c>;
directive_processor_t& duration_processor = token_processor<type::duration, read_duration>;
directive_processor_t& lduration_processor = simple_token_processor<type::lduration>;
