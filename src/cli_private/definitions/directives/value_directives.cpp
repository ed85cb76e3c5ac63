// The directives that record a value for the command or its file.
#include "cli_private/definitions/cmd_data.h"
#include "cli_private/definitions/directives/command_directives.h"
#include "cli_private/definitions/directives/statement_words.h"
#include "cli_private/definitions/reader_state.h"
#include "cli_private/modes/cli_mode_tree.h"

namespace {

constexpr option_bits_t scope_words[] = {
    {"global", static_role::global},
    {"local", static_role::local},
    {"default-kvu", static_role::default_kvu},
};

// "admin" is what a command gets when it has none of these.
constexpr option_bits_t permission_words[] = {
    {"admin-only", static_role::admin_only},
    {"all", static_role::all},
    {"obr-permit", static_role::obr_permit},
    {"obr-deny", static_role::obr_deny},
};

constexpr option_bits_t roles_excluded_by[] = {
    {"active-only", static_role::standby},
    {"standby-only", static_role::active},
    {"neither", static_role::redundancy_bits},
};

awareness_t awareness_given(const tlv_ptrs_c& args)
{
    if (args.has_keyword("only"))
        return awareness_t::only;
    return args.has_keyword("no") ? awareness_t::unaware : awareness_t::aware;
}

} // namespace

int ignoring_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c&, cmd_data_c&)
{
    return 1;
}

int scope_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    unsigned& scope = command.is_open ? command.scope : command.file_scope;
    scope = (scope & ~static_role::scope_bits) | bits_given(args, scope_words);
    return 1;
}

int permission_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    if (command.is_open)
        command.scope =
            (command.scope & ~static_role::permission_bits) | bits_given(args, permission_words);
    return 1;
}

int redundancy_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.current_values().redundancy =
        static_role::redundancy_bits & ~bits_given(args, roles_excluded_by);
    return 1;
}

int session_aware_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args,
                            cmd_data_c& command)
{
    command.current_values().session_aware = awareness_given(args);
    return 1;
}

int config_profile_aware_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args,
                                   cmd_data_c& command)
{
    command.current_values().config_profile_aware = awareness_given(args);
    return 1;
}

int pp_aware_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.current_values().pp_aware = !args.has_keyword("no");
    return 1;
}

int pp_redirect_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.current_values().pp_redirect = !args.has_keyword("no");
    return 1;
}

int sync_feature_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.current_values().sync_feature = true;
    args.get_integer("<feature-id>", &command.sync_feature_id);
    args.get_integer("<feature-id1>", &command.sync_dep_feature_ids[0]);
    args.get_integer("<feature-id2>", &command.sync_dep_feature_ids[1]);
    args.get_integer("<feature-id3>", &command.sync_dep_feature_ids[2]);
    return 1;
}

int nvgen_index_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    (command.is_open ? command.nvgen_index : file_nv_gen_index) = args.integer_or("<index>");
    return 1;
}

int component_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.component = args.string_or("<component-name>");
    command.feature_id = args.integer_or("<feature-id>");
    command.show_run_ids = all_numbers(args, "<show-run-id>");
    return 1;
}

int interface_forward_reference_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args,
                                          cmd_data_c& command)
{
    command.interface_forward_reference = args.has_keyword("allow");
    return 1;
}

int cmd_info_processor(mode_tree_c& modes, parse_tree_c&, const tlv_ptrs_c& args,
                       cmd_data_c& command)
{
    command_info_c* info = modes.make_command_info();
    if (!info) {
        cli_out_of_shmem_msg();
        return 0;
    }
    info->email = args.string_or("<email>");
    info->issue_tracker = args.string_or("<issuetrk>");
    info->notes = args.string_or("<note>");
    info->file_name = command.file_name;
    command.cmd_info = info;
    return 1;
}

int xsd_format_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c&)
{
    if (args.has_keyword("if-v2"))
        g_xsd_format |= XSD_FORMAT_IF_V2;
    return 1;
}

int file_index_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.file_index = args.integer_or("<index>");
    return 1;
}

int group_index_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.group_index = args.integer_or("<index>");
    return 1;
}

int privilege_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.privilege = args.integer_or("<level>");
    return 1;
}

int command_id_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.command_id = args.integer_or("<command-id>");
    return 1;
}

int zeq_opcode_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.command_id = args.integer_or("<opcode>");
    if (args.has_keyword("default-on"))
        command.legacy_action = 1;
    return 1;
}

int verifymode_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.verify_mode = args.string_or("<mode>");
    return 1;
}

int cmd_data_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.cmd_data_text = args.string_or("<data>");
    return 1;
}

int validate_handler_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args,
                               cmd_data_c& command)
{
    command.validate_handler = args.string_or("<function-at-library>");
    return 1;
}

int xml_suffix_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.xml_suffix = args.string_or("<suffix>");
    return 1;
}

int notifiee_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    for (const char* component : all_texts(args, "<component>"))
        command.notifiees.emplace_back(component);
    return 1;
}

int timeout_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.timeout = args.integer_or("<seconds>");
    return 1;
}

int legacy_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    args.get_integer("<action>", &command.legacy_action);
    args.get_integer("<cmi-msg-type>", &command.legacy_cmi_msg_type);
    args.get_integer("<internal-func-id>", &command.legacy_internal_func_id);
    return 1;
}

int proceed_on_yes_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args,
                             cmd_data_c& command)
{
    command.proceed_question = args.string_or("<question>");
    if (args.has_keyword("default-to-no"))
        command.attributes.set(attribute::default_to_no);
    if (args.has_keyword("yes-form-only"))
        command.attributes.set(attribute::yes_form_only);
    if (args.has_keyword("no-form-only"))
        command.attributes.set(attribute::no_form_only);
    return 1;
}
