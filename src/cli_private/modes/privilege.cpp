// Changing the privilege level of commands and aliases that are already loaded.
#include "cli_private/grammar/cli_alias_map.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/cli_mode_tree.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"

namespace {

// "no X" for "X", and the reverse.
std::string opposite_form(const char* line)
{
    if (!simple_lexer_c::starts_with(line, pnode_name::negation))
        return text_format("no %s", line);
    simple_lexer_c lexer(line);
    lex_token_c first_word;
    lexer.get_next(&first_word);
    return std::string(text_trim(lexer.cursor));
}

} // namespace

int mode_c::set_command_privilege(parse_context_c& context, const char* line, int level)
{
    // The search reports "incomplete" only by setting it, so an earlier result must not linger.
    context.result = CLI_OK;
    context.hide_hidden = true;
    if (!m_parse_tree.get_command(context, line) && context.result != CLI_ERROR_INCOMPLETE_COMMAND)
        return 0;

    parse_context_c walk(false, false, true);
    m_parse_tree.set_command_privilege(walk, line, level);
    static_cast<tlv_ptrs_c&>(context) = walk;

    const std::string opposite = opposite_form(line);
    walk.reset(opposite.c_str());
    m_parse_tree.set_command_privilege(walk, opposite.c_str(), level);
    return 1;
}

int mode_tree_c::set_command_privilege(parse_context_c& context, const char* mode_text,
                                       const char* line, int level)
{
    context.allow_shell = true;
    mode_c* configure = find_mode(mode_path::configure);
    mode_c* named = find_mode(mode_text);
    if (named && (named == configure || named == find_mode(mode_path::exec)))
        return named->set_command_privilege(context, line, level);

    mode_ptrs_c candidates;
    get_all_sub(configure, candidates);
    bool accepted = false;
    tlv_ptrs_c longest;
    for (mode_c* mode : candidates) {
        if (!std::strstr(mode->get_fullname(), mode_text))
            continue;
        accepted |= mode->set_command_privilege(context, line, level) != 0;
        if (accepted && context.count() > longest.count())
            longest = context;
    }
    static_cast<tlv_ptrs_c&>(context) = longest;
    return accepted;
}

int set_alias_privilege(alias_map_ptrs_c* aliases, const char* line, int level)
{
    if (!aliases || simple_lexer_c::starts_with(line, pnode_name::negation))
        return 0;
    simple_lexer_c lexer(line);
    lex_token_c name;
    lex_token_c rest;
    if (!lexer.get_next(&name) || name.kind != lex_kind::string || !lexer.get_next(&rest) ||
        rest.kind != lex_kind::end)
        return 0;

    alias_map_c* alias = nullptr;
    if (!aliases->find_map(name.text, alias))
        return 0;
    if (level != privilege_keep)
        alias->privilege = level == privilege_restore ? parse_context_c::full_privilege : level;
    return 1;
}
