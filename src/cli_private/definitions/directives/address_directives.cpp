// The token types of addresses, identifiers, interfaces and files.
#include "cli_private/definitions/directives/token_processor.h"
#include "platform/interfaces/if_mask.h"
#include "platform/system/capabilities.h"
#include "qel/uri.h"

#include <limits>

namespace {

// Each directive's syntax has only some of these.
constexpr option_bits_t address_options[] = {
    {"allow-hostname", address_option::hostname},
    {"allow-unicast", address_option::unicast},
    {"allow-broadcast", address_option::broadcast},
    {"allow-multicast", address_option::multicast},
    {"allow-loopback", address_option::loopback},
    {"allow-experimental", address_option::experimental},
    {"allow-martian", address_option::martian},
    {"allow-user-hostname", address_option::user_hostname},
    {"contiguous-netmask", address_option::contiguous_netmask},
    {"contiguous-hostmask", address_option::contiguous_hostmask},
    {"allow-netaddr", address_option::netaddr},
    {"allow-multicast-rsvd", address_option::multicast_rsvd},
};

// Unless an option narrows the classes of address, everything is allowed but what is `on_request`.
void read_address_options(ipaddr_token_data_c& data, const tlv_ptrs_c& args, uint32_t on_request)
{
    data.allowed = bits_given(args, address_options);
    if ((data.allowed & ~on_request) == 0)
        data.allowed |= ~on_request;
}

bool read_ipv4(ipaddr_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    read_address_options(data, args,
                         address_option::hostname | address_option::contiguous_netmask |
                             address_option::contiguous_hostmask);
    data.anti_pattern = args.string_or("<anti-pattern>");
    data.allow_uinteger = args.has_keyword("allow-uinteger");
    return true;
}

bool read_ipv4_prefix(ipaddr_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    read_address_options(data, args, address_option::hostname | address_option::netaddr);
    return true;
}

bool read_ipv6(ipaddr_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    read_address_options(data, args, address_option::hostname | address_option::user_hostname);
    return true;
}

bool read_host(nameorip_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c& command)
{
    data.allow_ipv6 = args.has_keyword("allow-ipv6");
    return read_ipv4(data, args, command);
}

bool read_community(community_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    constexpr uint32_t max_short = std::numeric_limits<uint16_t>::max();
    constexpr uint32_t max_long = std::numeric_limits<uint32_t>::max();
    data.as_allow_wild = args.has_keyword("as-allow-wild");
    data.value_allow_wild = args.has_keyword("value-allow-wild");
    data.allow_asn4 = args.has_keyword("allow-asn4");
    data.allow_ipv4 = args.has_keyword("allow-ipv4");
    data.disallow_uint = args.has_keyword("disallow-uint");
    data.as_min = number_or<uint32_t>(args, "<as-min>", 0);
    data.as_max =
        number_or(args, "<as-max>", data.allow_asn4 || data.allow_ipv4 ? max_long : max_short);
    data.value_min = number_or<uint32_t>(args, "<value-min>", 0);
    data.value_max = number_or(args, "<value-max>", max_short);
    return true;
}

bool read_lid(lid_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.allow_wild = args.has_keyword("allow-wild");
    return true;
}

// "port-channel" stands for the platform's own kind of port channel too; listings name only it.
uint64_t with_port_channel_alias(uint64_t mask)
{
    const uint64_t alias =
        cli_is_platform_tarn() ? if_mask::ethernet_port_channel : if_mask::san_port_channel;
    if (g_xmlify_context)
        return mask & alias ? (mask & ~alias) | if_mask::port_channel : mask;
    return mask & if_mask::port_channel ? mask | alias : mask;
}

// A <media-type> belongs to the option before it: "media-type" or "media-list".
void read_media(interface_token_data_c& data, const tlv_ptrs_c& args)
{
    uint64_t listed = 0;
    bool in_list = false;
    for (const tlv_c* arg : args) {
        if (arg->label_view() != "<media-type>")
            in_list = arg->label_view() == "media-list";
        else if (in_list)
            listed |= media_to_mask(*arg->as<uint32_t>());
        else
            data.media_type = *arg->as<int32_t>();
    }
    if (args.has_keyword("media-list"))
        data.media_mask = with_port_channel_alias(listed);
}

struct media_option_t {
    std::string_view word;
    uint64_t mask;
    bool allows;
};

constexpr media_option_t media_options[] = {
    {"allow-null", if_mask::null, true},
    {"allow-mgmt-ether", if_mask::mgmt, true},
    {"allow-rp2rp", media_to_mask(28), true},
    {"allow-auto-tunnel", media_to_mask(29), true},
    {"disallow-loopback", if_mask::loopback, false},
    {"disallow-tunnel", if_mask::tunnel, false},
    {"disallow-mti", if_mask::mti, false},
};

bool read_interface(interface_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c& command)
{
    for (const uint32_t cast_type : all_numbers(args, "<interface-type>"))
        data.interface_types |= cast_type;

    read_media(data, args);
    if (args.has_keyword("allow-all")) // the first 32 media
        data.media_mask = std::numeric_limits<uint32_t>::max();
    for (const auto& option : media_options)
        if (args.has_keyword(option.word))
            data.media_mask =
                option.allows ? data.media_mask | option.mask : data.media_mask & ~option.mask;

    data.must_exist = command.interface_forward_reference ? args.has_keyword("must-exist")
                                                          : !args.has_keyword("can-miss");
    if (args.has_keyword("cond-must-exist")) {
        data.flags = token_flag::cond_must_exist;
        data.must_exist = false;
    }
    return true;
}

constexpr option_bits_t uri_schemes[] = {
    {"allow-ftp", URI_FTP},
    {"allow-tftp", URI_TFTP},
    {"allow-nvram", URI_NVRAM},
    {"allow-bootflash", URI_BOOTFLASH},
    {"allow-slot0", URI_SLOT0, if_platform_has_slot0},
    {"allow-system", URI_SYSTEM},
    {"allow-core", URI_CORE},
    {"allow-scp", URI_SCP},
    {"allow-volatile", URI_VOLATILE},
    {"allow-sftp", URI_SFTP},
    {"allow-quilex", URI_QUILEX},
    {"allow-log", URI_LOG},
    {"allow-modflash", URI_MODFLASH, if_modflash_available},
    {"allow-image", URI_IMAGE},
    {"allow-debug", URI_DEBUG},
    {"allow-usb1", URI_USB1, if_platform_has_usb},
    {"allow-usb2", URI_USB2, if_platform_has_usb},
    {"allow-logflash", URI_LOGFLASH, if_platform_has_slot1},
    {"allow-http", URI_HTTP},
    {"allow-bootflash-local", URI_BOOTFLASH_LOCAL},
    {"allow-all-local", URI_ALL_LOCAL},
    {"allow-all-remote", URI_ALL_REMOTE},
    {"allow-all", URI_ALL},
};

bool read_uri(uri_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.allowed_schemes = bits_given(args, uri_schemes);
    return true;
}

constexpr option_bits_t file_directories[] = {
    {"allow-sw", file_directory::sw},
    {"allow-config", file_directory::config},
    {"allow-log", file_directory::log},
    {"allow-userdata", file_directory::userdata},
};

bool read_filename(filename_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.must_exist = args.has_keyword("must-exist");
    const auto given = static_cast<uint8_t>(bits_given(args, file_directories));
    data.directories = given ? given : file_directory::all;
    return true;
}

using type = token_type_t;

template <token_type_t Type>
constexpr directive_processor_t& interface_param_processor = token_processor<Type, read_interface>;

} // namespace

directive_processor_t& interface_processor = interface_param_processor<type::interface>;
directive_processor_t& interface_mrange_processor =
    interface_param_processor<type::interface_mrange>;
directive_processor_t& interface_range_processor =
    simple_token_processor<type::interface_range, interface_token_data_c>;
directive_processor_t& ipaddr_processor = token_processor<type::ipaddr, read_ipv4>;
directive_processor_t& ipprefix_processor = token_processor<type::ipprefix, read_ipv4_prefix>;
directive_processor_t& ipv6addr_processor = token_processor<type::ipv6addr, read_ipv6>;
directive_processor_t& ipv6prefix_processor = token_processor<type::ipv6prefix, read_ipv6>;
directive_processor_t& nameorip_processor = token_processor<type::nameorip, read_host>;
directive_processor_t& ipv46name_processor = token_processor<type::ipv46name, read_host>;
directive_processor_t& ipmaskorlen_processor =
    simple_token_processor<type::ipmaskorlen, ipmaskorlen_token_data_c>;
directive_processor_t& ethernet_processor = simple_token_processor<type::ethernet>;
directive_processor_t& user_at_host_processor = simple_token_processor<type::user_at_host>;
directive_processor_t& community_processor = token_processor<type::community, read_community>;
directive_processor_t& sid_processor = simple_token_processor<type::sid>;
directive_processor_t& nid_processor = simple_token_processor<type::nid>;
directive_processor_t& lid_processor = token_processor<type::lid, read_lid>;
directive_processor_t& net_processor = simple_token_processor<type::net>;
directive_processor_t& wwn_processor = simple_token_processor<type::wwn>;
directive_processor_t& lun_processor = simple_token_processor<type::lun>;
directive_processor_t& guid_processor = simple_token_processor<type::guid>;
directive_processor_t& uri_processor = token_processor<type::uri, read_uri>;
directive_processor_t& filename_processor = token_processor<type::filename, read_filename>;
