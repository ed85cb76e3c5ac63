/*
 * Builds the parameter block for a command's handler and tears it down again. create_legacy_param
 * starts from zeroed memory and adds session data, the arguments, the command's own fields and the
 * session options, in that order; it then names the handler in the shared g_eol_node and opens the
 * transport endpoint last. Until release() a legacy_param_ptr owns the block, so an early return
 * frees what was gathered; afterwards the caller owes it to delete_legacy_param.
 */
#include "cli_tirel/params/cli_tirel_params.h"

#include "cli_private/grammar/cli_lexer.h"
#include "cli_private/grammar/command_token_data.h"
#include "cli_tirel/session/memory.h"
#include "cli_tirel/session/session.h"
#include "platform/log/debug.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/param_values.h"
#include "platform/transport/zeq.h"
#include "platform/values/text.h"
#include "platform/values/tlv.h"

#include <cstdlib>

eol_node_t g_eol_node;
int qel_zeq_q_handle;

namespace {

// `index` counts from the start of the list, so entries before `first` never match.
bool is_keyword(const tlv_ptrs_c& args, uint32_t index, int first, std::string_view word)
{
    return index >= uint32_t(first) && index < args.count() &&
           args[index]->type == tlv_type::keyword &&
           equals_ignoring_case(args[index]->to_string(), word);
}

// An exec command typed in configuration mode has the entries of the mode stack in front of it.
int first_own_argument(const tlv_ptrs_c& args, const char* line, const char* mode)
{
    if (!line || !mode || std::strcmp(mode, "/exec") != 0 || !args.has_keyword("/exec:configure"))
        return 0;
    lexer_c lexer(line);
    lex_token_c word;
    uint32_t index = 0;
    // The first word of the typed line marks where the command begins: for the entries
    // `/exec:configure`, `show`, `clock` and the line `show clock` the result is 1. Without a
    // match, 0 keeps the whole list.
    if (!lexer.get_next(&word) || !args.has_tlv(tlv_type::keyword, word.view(), &index))
        return 0;
    return static_cast<int>(index);
}

void name_handler(const command_token_data_c& command)
{
    // The word that holds dont_fork is the one kept, so the mask test below reads the right bit.
    g_eol_node.flags = command.attributes.words[attribute_set_t::word(attribute::dont_fork)];
    g_eol_node.msg_type = static_cast<uint16_t>(command.legacy_cmi_msg_type);
    robust_strncpy(g_eol_node.lib, command.handler_library.c_str());
    robust_strncpy(g_eol_node.funcid, command.handler_function.c_str());
    cmd_dont_fork = g_eol_node.flags & attribute_set_t::mask(attribute::dont_fork);
}

void describe_command(param_info_cpp_& block, const command_token_data_c& command, const char* line)
{
    // Runs after the arguments: a nonzero id here replaces the one taken from the tokens, and zero
    // leaves that in place.
    if (command.command_id != 0)
        block.command_id = command.command_id;
    block.msg_type = command.legacy_cmi_msg_type;
    block.show_feature_sap = command.show_feature_sap;
    block.show_feature_index = command.show_feature_index;
    if (line)
        robust_strncpy(block.command_line, line);
}

void add_session_options(param_info_cpp_& block)
{
    block.show_config_in_xml = static_cast<uint8_t>(g_show_config_in_xml);
    block.script_mode = g_cli_execution_mode != 0;
    block.auth_type = g_cli_auth_type;
    // Just these two options reach the handler; other bits are masked off.
    block.generic_options =
        g_cli_generic_option & (QEL_OPTION_NO_CONFIG_NOTIFICATION | QEL_OPTION_FOR_HANDLERS);
    block.debug_filter = cli_eol_debug_filter;
    if (g_cli_lib_debug_filter & trace_bit::general)
        block.debug = 1;
}

} // namespace

int add_param_args_to_pinfo(tlv_ptrs_c& args, command_token_data_c&, param_info_cpp_* block,
                            int first)
{
    block->no_form = args.has_keyword("no");
    block->mode = QEL_MODE_OTHER;
    if (is_keyword(args, 0, first, "show"))
        block->mode = QEL_MODE_SHOW;
    if (block->no_form && is_keyword(args, 1, first, "debug"))
        block->mode = QEL_MODE_NO_DEBUG;

    for (uint32_t i = first; i < args.count(); ++i) {
        tlv_c* tlv = args[i];
        // The last token with an id wins.
        if (tlv->command_id != 0)
            block->command_id = tlv->command_id;
        // Keywords without a token id are dropped and do not count towards the limit.
        if (tlv->type == tlv_type::keyword && tlv->token_id == 0)
            continue;
        // Arguments stored so far stay in the block when this fails; its owner frees them.
        if (block->arg_count == QEL_MAX_ARGS)
            return -1;
        auto* arg = static_cast<param_arg_*>(std::malloc(sizeof(param_arg_)));
        if (!arg)
            break;
        tlv_to_param_arg(arg, tlv);
        // The count grows along with the array, so that delete_legacy_param visits filled slots
        // alone.
        block->args[block->arg_count++] = arg;
    }
    return 0;
}

param_info_cpp_* create_legacy_param(tlv_ptrs_c& args, command_token_data_c& command,
                                     const char* line, const char* mode)
{
    legacy_param_ptr block(static_cast<param_info_cpp_*>(std::calloc(1, sizeof *block)));
    if (!block)
        return nullptr;
    // Set before the block can be dropped, since the deleter would unbind a handle of 0.
    block->zeq_handle = -1;
    tirel_populate_session_info(block.get());
    if (add_param_args_to_pinfo(args, command, block.get(), first_own_argument(args, line, mode))) {
        std::printf("%% Too many arguments: a command may have at most %d\n", QEL_MAX_ARGS);
        return nullptr;
    }
    describe_command(*block, command, line);
    add_session_options(*block);
    name_handler(command);
    if (g_cli_lib_debug_filter & trace_bit::parameter_block) {
        std::printf("funcid %s lib %s\n", g_eol_node.funcid, g_eol_node.lib);
        print_pinfo(block.get());
    }
    block->zeq_handle = open_cli_zeq_handle();
    return block.release();
}

void delete_legacy_param(param_info_cpp_* block)
{
    if (!block)
        return;
    close_cli_zeq_handle(block->zeq_handle);
    for (param_arg_* arg : std::span(block->args, block->arg_count)) {
        // Needs the argument itself, so it comes before the frees.
        param_arg_forget_value_size(arg);
        std::free(arg->value);
        std::free(arg);
    }
    std::free(block);
}

int open_cli_zeq_handle()
{
    return zeq_bind(ZEQ_SAP_ANY, "cli_eols");
}

void close_cli_zeq_handle(int handle)
{
    if (handle >= 0)
        zeq_unbind(handle);
}

void tamber_parser_set_q(int handle)
{
    qel_zeq_q_handle = handle;
}
