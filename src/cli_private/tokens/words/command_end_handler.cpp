#include "cli_private/common/switches.h"
#include "cli_private/grammar/command_search.h"
#include "cli_private/tokens/word_match.h"
#include "cli_private/tokens/words/text_handlers.h"
#include "platform/aaa/role_check.h"

namespace {

/// The one kind of scripted execution that still has a user to answer questions.
constexpr int attended_execution_mode = 4;

bool starts_filter(const command_token_data_c& command, std::string_view word)
{
    if (word == "!!")
        return command.mode_name.view().starts_with("/exec/configure");
    return command.has(attribute::can_filter) && (word == "|" || word == ">" || word == ">>");
}

} // namespace

int command_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                   tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    const auto& command = *node.data_as<command_token_data_c>();
    if (command.has(attribute::interactive)) {
        if (!ctx.interactive)
            return 0;
        if (g_cli_execution_mode != 0 && g_cli_execution_mode != attended_execution_mode)
            return match.refuse(0, "%% Command not allowed in interactive mode");
    }

    if (!word.text[0])
        return 1;
    if (word.text[0] == ';') {
        // The next command may be glued to the ";".
        match.resume_after(1);
        g_semi_matched_cr = 1;
        ctx.result = CLI_SEMICOLON_COMMAND;
        return 1;
    }
    if (!starts_filter(command, word.view()))
        return match.refuse(0);
    ctx.result = CLI_FILTER_COMMAND;
    return 1;
}

void command_token_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    const auto& command = static_cast<const command_token_data_c&>(*data);
    if (command.handler_function == "cli_perl_source_cmd")
        return;
    const auto add = [&](const char* help, const char* name) {
        labels.add(help, name, false, command.sort_help);
    };
    add(command.help.c_str(), label());
    if (!command.has(attribute::can_filter))
        return;
    add("Pipe command output to filter", "|");
    if (role_user_has_write_perm()) {
        add("Redirect it to a file", ">");
        add("Redirect it to a file in append mode", ">>");
    }
}
