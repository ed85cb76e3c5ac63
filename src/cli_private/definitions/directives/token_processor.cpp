#include "cli_private/definitions/directives/token_processor.h"

#include "cli_private/definitions/reader_state.h"

namespace {

void read_common_options(token_data_c& data, const tlv_ptrs_c& args)
{
    data.sort_help = !args.has_keyword("dont-sort-help");
    if (const char* value = args.string_or("<default>", nullptr)) {
        data.default_value = value;
        data.has_default = true;
    }
    data.xml_name = args.string_or("<xml-name>");
    args.get_uinteger("<tid>", &data.tid);
    args.get_uinteger("<cid>", &data.cid);
    args.get_uinteger("<flags>", &data.flags);
    if (args.has_keyword("no-terminal"))
        data.flags |= token_flag::no_terminal;
}

} // namespace

bool define_token_from_tlvs(parse_tree_c& graph, token_type_t type, token_data_c* data,
                            const tlv_ptrs_c& args)
{
    command_file_error_is_warning = 0;
    if (!data) {
        cli_out_of_shmem_msg();
        return false;
    }
    const char* label = nullptr;
    if (!args.get_string("<label>", &label)) {
        cmdfile_error("Missing label");
        return false;
    }
    if (!g_merge_only_cfgmode_cmds) {
        const char* help = nullptr;
        if (!args.get_string("<help>", &help)) {
            cmdfile_error("Missing help string");
            return false;
        }
        data->help = help;
        data->help.compress_white_spaces();
    }
    read_common_options(*data, args);
    return graph.define_token_data(label, type, data);
}
