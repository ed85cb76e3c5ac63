// The directive that says who carries a command out.
#include "cli_private/definitions/cmd_data.h"
#include "cli_private/definitions/directives/command_directives.h"
#include "cli_private/definitions/directives/statement_words.h"
#include "cli_private/definitions/reader_state.h"

namespace {

void read_show_function(const tlv_ptrs_c& args, cmd_data_c& command, const char* library = "")
{
    command.show_function = args.string_or("<show-function>");
    command.show_function_library = args.string_or("<show-function-lib>", library);
}

void read_show_feature(const tlv_ptrs_c& args, cmd_data_c& command)
{
    args.get_integer("<show-feature-sap>", &command.show_feature_sap);
    args.get_integer("<show-feature-index>", &command.show_feature_index);
}

bool read_nothing(const tlv_ptrs_c&, cmd_data_c&)
{
    return true;
}

bool read_auto(const tlv_ptrs_c& args, cmd_data_c& command)
{
    if (!args.get_integer("<sap>", &command.handler_sap)) {
        cmdfile_error("Missing SAP number");
        return false;
    }
    read_show_function(args, command);
    command.slot_token = args.string_or("<slot-token>");
    command.slot_parser = args.string_or("<slot-parser>");
    return true;
}

bool read_sap_list(const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.sap_list = all_numbers(args, "<sap-nos>");
    const uint32_t first = number_or<uint32_t>(args, "<sap-nos>", 0);
    command.sap_list.insert(command.sap_list.begin(), number_or(args, "<owner-sap>", first));
    read_show_function(args, command);
    return true;
}

bool read_function(const tlv_ptrs_c& args, cmd_data_c& command)
{
    if (!args.find("<function>")) {
        cmdfile_error("Missing handler function name");
        return false;
    }
    command.handler_function = args.string_or("<function>");
    command.handler_library = args.string_or("<library>");
    command.args_legacy |= args.has_keyword("args-legacy");
    read_show_function(args, command, command.handler_library.c_str());
    read_show_feature(args, command);
    return true;
}

bool read_show_run(const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.handler_function = "acfg_cli_run_cfg_gen_feature";
    command.handler_library = command.show_function_library = "acfgcli";
    read_show_feature(args, command);
    return true;
}

bool read_dynamic_sap(const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.handler_sap = 0;
    read_show_function(args, command);
    command.slot_token.clear();
    command.slot_parser = args.string_or("<library-slash-function>");
    return true;
}

bool read_script(const tlv_ptrs_c& args, cmd_data_c& command)
{
    command.show_function = args.string_or("<script-name>");
    return true;
}

struct handler_form_t {
    std::string_view word;
    handler_kind_t kind;
    bool (*read)(const tlv_ptrs_c&, cmd_data_c&);
};

constexpr handler_form_t handler_forms[] = {
    {"tamber", handler_kind_t::component, read_nothing},
    {"auto", handler_kind_t::sap, read_auto},
    {"sap-list", handler_kind_t::sap, read_sap_list},
    {"function", handler_kind_t::function, read_function},
    {"show-run", handler_kind_t::show_run, read_show_run},
    {"dynamic-sap", handler_kind_t::sap, read_dynamic_sap},
    {"script", handler_kind_t::script, read_script},
};

} // namespace

int handler_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    for (const auto& form : handler_forms) {
        if (args.has_keyword(form.word)) {
            command.handler_kind = form.kind;
            return form.read(args, command);
        }
    }
    return 1;
}
