// The token types of keywords and texts.
#include "cli_private/definitions/directives/token_processor.h"
#include "cli_private/definitions/reader_state.h"

namespace {

constexpr int max_password_length = 128;

// Some keywords say something about their command, or about the platforms that have it.
void apply_special_keyword(std::string_view label, token_data_c& data, cmd_data_c& command)
{
    if (label == "show" || label == "ishow")
        command.attributes.set(attribute::can_filter);
    if (label == "show")
        command.scope |= static_role::all;
    if (label == "vrf" || label == "use-vrf" || label == "kvu" || label == "kvu-all")
        data.flags = token_flag::multi_context;
}

bool read_keyword(keyword_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c& command)
{
    const char* label = args.string_or("<label>");
    data.keyword = args.string_or("<echo>", label);
    data.alias = args.string_or("<alias>", label);
    data.replacement = args.string_or("<str-rep>", data.keyword.c_str());
    if (const char* tiebreaker = args.string_or("<tiebreaker>", nullptr)) {
        if (!std::string_view(label).starts_with(tiebreaker)) {
            cmdfile_error("%s isn't a substring of %s", tiebreaker, label);
            return false;
        }
        data.tiebreaker = static_cast<int>(std::strlen(tiebreaker));
    }
    data.allow_shell = args.has_keyword("allow-shell");
    data.must_match_completely = args.has_keyword("must-match-completely");
    data.dynamic_function = args.string_or("<function>");
    apply_special_keyword(label, data, command);
    return true;
}

constexpr option_bits_t string_options[] = {
    {"dynamic", string_flag::dynamic},           {"per-process", string_flag::per_process},
    {"alias-map", string_flag::alias_map},       {"must-exist", string_flag::must_exist},
    {"can-miss", string_flag::can_miss},         {"grep-exp", string_flag::grep_exp},
    {"snmp-implied", string_flag::snmp_implied}, {"secure", string_flag::secure},
};

template <int Subtype>
bool read_string(string_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    if (args.has_keyword("must-quote"))
        data.set_quoted(true);
    else if (args.has_keyword("no-quote"))
        data.set_quoted(false);
    else if (args.has_keyword("can-quote"))
        data.set_quote_check(false);

    data.pattern = args.string_or("<pattern>");
    data.anti_pattern = args.string_or("<anti-pattern>");
    data.separator_pattern = args.string_or("<separator-pattern>");
    data.dynamic_source = args.string_or("<dynamic-str>");
    args.get_integer("<length>", &data.max_length);
    data.string_flags |= bits_given(args, string_options);
    if (args.has_keyword("unsecure"))
        data.set(string_flag::secure, false);

    data.subtype = Subtype;
    if (Subtype == token_subtype::vrf)
        data.flags = token_flag::multi_context;
    return true;
}

bool read_password(password_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c& command)
{
    // First of all: even a refused definition must keep its password out of the logs.
    command.attributes.set(attribute::has_password);
    if (args.has_keyword("reversible")) {
        data.options |= password_option::reversible;
        command.attributes.set(attribute::reversible_password);
    }
    if (args.has_keyword("space-delim"))
        data.options |= password_option::space_delim;
    const int length = args.integer_or("<length>", data.max_length);
    if (length > max_password_length)
        return false;
    data.max_length = length;
    return true;
}

bool read_remainder(remainder_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.pattern = args.string_or("<pattern>");
    data.anti_pattern = args.string_or("<anti-pattern>");
    args.get_integer("<length>", &data.max_length);
    return true;
}

bool read_userdef(userdef_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.function = args.string_or("<func>");
    data.library = args.string_or("<lib>");
    if (data.function.empty() || data.library.empty()) {
        cmdfile_error(data.function.empty() ? "Missing parse function name"
                                            : "Missing library name of parse function");
        return false;
    }
    data.weak_string = args.has_keyword("string-weak");
    args.get_integer("<length>", &data.max_length);
    data.xsd_name = args.string_or("<xsd-name>");
    data.xsd_pattern = args.string_or("<xsd-regexp>");
    return true;
}

bool read_cmd(cmd_token_data_c& data, const tlv_ptrs_c& args, cmd_data_c&)
{
    data.local = args.has_keyword("local");
    return true;
}

template <int Source>
bool read_source(dynamic_str_token_data_c& data, const tlv_ptrs_c&, cmd_data_c&)
{
    data.source = Source;
    return true;
}

template <int Subtype>
constexpr directive_processor_t& strings_processor =
    token_processor<token_type_t::string, &read_string<Subtype>>;

// `Source` names the shell service layer's list of the values.
template <token_type_t Type, int Source>
constexpr directive_processor_t& tirel_dynamic_str_processor =
    token_processor<Type, &read_source<Source>>;

using type = token_type_t;

} // namespace

directive_processor_t& keyword_processor = token_processor<type::keyword, read_keyword>;
directive_processor_t& string_processor = strings_processor<token_subtype::none>;
directive_processor_t& vrf_processor = strings_processor<token_subtype::vrf>;
directive_processor_t& password_processor = token_processor<type::password, read_password>;
directive_processor_t& remainder_processor = token_processor<type::remainder, read_remainder>;
directive_processor_t& userdef_processor = token_processor<type::userdef, read_userdef>;
directive_processor_t& cmd_processor = token_processor<type::cmd, read_cmd>;
directive_processor_t& pcl_exp_processor = simple_token_processor<type::pcl_exp>;
directive_processor_t& qos_exp_processor = simple_token_processor<type::qos_exp>;

directive_processor_t& bootvar_processor = tirel_dynamic_str_processor<type::bootvar, -3>;
directive_processor_t& bootvar_ks_sys_processor =
    tirel_dynamic_str_processor<type::bootvar_ks_sys, -4>;
directive_processor_t& lc_partner_processor = tirel_dynamic_str_processor<type::lc_partner, -10>;
directive_processor_t& lc_partner_clear_processor =
    tirel_dynamic_str_processor<type::lc_partner_clear, -11>;
directive_processor_t& lc_partner_debug_processor =
    tirel_dynamic_str_processor<type::lc_partner_debug, -12>;
directive_processor_t& lc_partner_appid_processor =
    tirel_dynamic_str_processor<type::lc_partner_appid, -13>;
directive_processor_t& lc_dev_name_processor = tirel_dynamic_str_processor<type::lc_dev_name, -14>;
directive_processor_t& ilc_appl_name_processor =
    tirel_dynamic_str_processor<type::ilc_appl_name, -15>;
directive_processor_t& ilc_appl_name_ext_processor =
    tirel_dynamic_str_processor<type::ilc_appl_name_ext, -16>;
directive_processor_t& ilc_appl_name_all_processor =
    tirel_dynamic_str_processor<type::ilc_appl_name_all, -17>;
directive_processor_t& wyn_appl_name_processor =
    tirel_dynamic_str_processor<type::wyn_appl_name, -18>;
directive_processor_t& xbar_str_processor = tirel_dynamic_str_processor<type::xbar_str, -19>;
directive_processor_t& xbar_drv_processor = tirel_dynamic_str_processor<type::xbar_drv, -20>;
directive_processor_t& lc_partner_system_processor =
    tirel_dynamic_str_processor<type::lc_partner_system, -21>;
